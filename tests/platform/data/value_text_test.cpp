/*
 * Checks the two texts made from a QVariant: valueText for display and oracleValueText in Oracle's
 * own style. The cases cover doubles, an integer, a date-time, a null and bytes.
 */
#include "platform/data/value_text.h"

#include "../../support/case_name.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace korva::data {
namespace {

struct ValueCase {
    const char *label;
    QVariant value;
    const char *shown;
    const char *oracle;
};

// The two columns differ only by the leading zero of fractions between -1 and 1: 0.1 is "0.1" on
// screen but ".1" in the Oracle form. Doubles never take an exponent, 0.1 + 0.2 prints as "0.3"
// rather than its binary tail, and negative zero prints as "0". A null gives an empty string, and
// bytes give uppercase hex pairs.
const ValueCase kValueCases[] = {
    {"fraction", QVariant(2.5), "2.5", "2.5"},
    {"leading_zero", QVariant(0.1), "0.1", ".1"},
    {"negative_fraction", QVariant(-0.25), "-0.25", "-.25"},
    {"inexact_sum", QVariant(0.1 + 0.2), "0.3", ".3"},
    {"whole_double", QVariant(100.0), "100", "100"},
    {"large_without_exponent", QVariant(1e20), "100000000000000000000", "100000000000000000000"},
    {"small_without_exponent", QVariant(1.5e-7), "0.00000015", ".00000015"},
    {"negative_zero", QVariant(-0.0), "0", "0"},
    {"integer", QVariant(qint64(-42)), "-42", "-42"},
    {"date_time", QVariant(QDateTime(QDate(2024, 2, 29), QTime(7, 8, 9))), "2024-02-29 07:08:09",
     "2024-02-29 07:08:09"},
    {"null", QVariant(), "", ""},
    {"bytes", QVariant(QByteArray("\x01\xab", 2)), "01AB", "01AB"},
};

class ValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueText, NumbersDatesAndNulls)
{
    const ValueCase &c = GetParam();
    EXPECT_EQ(valueText(c.value), QString::fromLatin1(c.shown));
    EXPECT_EQ(oracleValueText(c.value), QString::fromLatin1(c.oracle));
}

INSTANTIATE_TEST_SUITE_P(Values, ValueText, ::testing::ValuesIn(kValueCases),
                         korva::testing::ByLabel());

}  // namespace
}  // namespace korva::data
