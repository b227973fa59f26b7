// Decimal and date-time holders.
#include "platform/soap/xs_holders.h"

#include <gtest/gtest.h>

#include <stdexcept>

using korva::soap::TXSDateTime;
using korva::soap::TXSDecimal;

TEST(TXSDecimal, AcceptsOnlyDecimalText)
{
    struct Case {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"0", true},    {"-12.50", true}, {"+3", true},   {".5", true},   {"7.", true},
        {"1e5", false}, {"", false},      {"1,5", false}, {"--1", false}, {"abc", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TXSDecimal::isValid(QString::fromLatin1(c.text)), c.valid);
        if (c.valid)
            EXPECT_EQ(TXSDecimal(QString::fromLatin1(c.text)).decimalString(),
                      QString::fromLatin1(c.text));
        else
            EXPECT_THROW(TXSDecimal(QString::fromLatin1(c.text)), std::invalid_argument);
    }
    TXSDecimal d(QStringLiteral("1234567890123456789.0123456789"));
    EXPECT_EQ(d.decimalString(),
              QStringLiteral("1234567890123456789.0123456789"));  // exact text kept
}

TEST(TXSDateTime, RoundTripsTextWithOffset)
{
    TXSDateTime dt;
    dt.XSToNative(QStringLiteral("2024-03-01T10:20:30.125-03:00"));
    EXPECT_EQ(dt.asDateTime().toUTC(),
              QDateTime(QDate(2024, 3, 1), QTime(13, 20, 30, 125), Qt::UTC));
    EXPECT_EQ(dt.nativeToXS(), QStringLiteral("2024-03-01T10:20:30.125-03:00"));
    EXPECT_THROW(dt.XSToNative(QStringLiteral("01/03/2024")), std::invalid_argument);
}
