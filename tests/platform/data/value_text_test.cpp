#include "platform/data/value_text.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace korva::data {
namespace {

TEST(ValueText, NumbersDatesAndNulls)
{
    const struct {
        QVariant value;
        const char *shown;
        const char *oracle;
    } cases[] = {
        {QVariant(2.5), "2.5", "2.5"},
        {QVariant(0.1), "0.1", ".1"},
        {QVariant(-0.25), "-0.25", "-.25"},
        {QVariant(0.1 + 0.2), "0.3", ".3"},
        {QVariant(100.0), "100", "100"},
        {QVariant(1e20), "100000000000000000000", "100000000000000000000"},
        {QVariant(1.5e-7), "0.00000015", ".00000015"},
        {QVariant(-0.0), "0", "0"},
        {QVariant(qint64(-42)), "-42", "-42"},
        {QVariant(QDateTime(QDate(2024, 2, 29), QTime(7, 8, 9))), "2024-02-29 07:08:09",
         "2024-02-29 07:08:09"},
        {QVariant(), "", ""},
        {QVariant(QByteArray("\x01\xab", 2)), "01AB", "01AB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(valueText(c.value), QString::fromLatin1(c.shown)) << c.shown;
        EXPECT_EQ(oracleValueText(c.value), QString::fromLatin1(c.oracle)) << c.oracle;
    }
}

}  // namespace
}  // namespace korva::data
