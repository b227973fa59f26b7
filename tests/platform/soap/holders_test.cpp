// Decimal and date-time holders.
#include "platform/soap/xs_holders.h"

#include "../../support/case_name.h"

#include <gtest/gtest.h>

#include <stdexcept>

using korva::soap::TXSDateTime;
using korva::soap::TXSDecimal;

namespace {

// One row of the decimal table: the label names the test instance, the text is parsed, and valid
// says whether TXSDecimal accepts it.
struct DecimalCase {
    const char *label;
    const char *text;
    bool valid;
};

// Accepted texts may have a leading sign and digits on either side of the point. Exponents,
// commas, empty text, doubled signs and letters are rejected.
const DecimalCase kDecimalCases[] = {
    {"zero", "0", true},
    {"negative_with_decimals", "-12.50", true},
    {"plus_sign", "+3", true},
    {"no_integer_digits", ".5", true},
    {"no_decimal_digits", "7.", true},
    {"exponent", "1e5", false},
    {"empty", "", false},
    {"decimal_comma", "1,5", false},
    {"two_signs", "--1", false},
    {"letters", "abc", false},
};

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, OnlyDecimalTextIsAccepted)
{
    const QString text = QString::fromLatin1(GetParam().text);
    EXPECT_EQ(TXSDecimal::isValid(text), GetParam().valid);
    // A valid text must come back unchanged, so "-12.50" keeps its trailing zero and "7." keeps
    // its point.
    if (GetParam().valid)
        EXPECT_EQ(TXSDecimal(text).decimalString(), text);
    else
        EXPECT_THROW(TXSDecimal{text}, std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalText, ::testing::ValuesIn(kDecimalCases),
                         korva::testing::ByLabel());

}  // namespace

// Twenty-nine significant digits cannot be held exactly by a double, so the holder has to keep the
// text itself.
TEST(TXSDecimal, KeepsTheExactText)
{
    TXSDecimal d(QStringLiteral("1234567890123456789.0123456789"));
    EXPECT_EQ(d.decimalString(), QStringLiteral("1234567890123456789.0123456789"));
}

TEST(TXSDateTime, RoundTripsTextWithOffset)
{
    TXSDateTime dt;
    dt.XSToNative(QStringLiteral("2024-03-01T10:20:30.125-03:00"));
    // 10:20:30.125 at offset -03:00 is 13:20:30.125 UTC.
    EXPECT_EQ(dt.asDateTime().toUTC(),
              QDateTime(QDate(2024, 3, 1), QTime(13, 20, 30, 125), Qt::UTC));
    // The offset is written back as it was given, not turned into UTC.
    EXPECT_EQ(dt.nativeToXS(), QStringLiteral("2024-03-01T10:20:30.125-03:00"));
    EXPECT_THROW(dt.XSToNative(QStringLiteral("01/03/2024")), std::invalid_argument);
}
