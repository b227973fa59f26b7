/*
 * Tests how FormatSettings turns values into text: numbers through sectioned patterns, values of
 * each QVariant kind, and dates checked against Qt's own output. The number cases form one table
 * in a parameterized fixture. Each row is checked under both the comma-decimal and dot-decimal
 * settings, so one pattern pins both separator layouts. The value tests cover dispatch on the
 * variant's type, including null values, strings and dates with and without a time. The date test
 * uses QDate::toString and QDateTime::toString as the reference across many patterns and years.
 */
#include "platform/report/engine/value_format.h"

#include "../../support/case_name.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace korva::report {
namespace {

// One pattern and value, with the text expected under each separator convention; the two
// expectations come from the same pattern, so they differ only in the characters used for the
// decimal and thousands marks.
struct NumberCase {
    const char *label;
    const char *pattern;
    double value;
    const char *comma;  // decimal comma, thousands dot
    const char *dot;    // decimal dot, thousands comma
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, FormatsWithTheLocaleSeparators)
{
    // The pattern is converted from Latin-1, so patterns in the table must stay within that range.
    const NumberCase &c = GetParam();
    // Streaming the pattern and value makes a failing row identifiable, because many rows share a
    // pattern.
    EXPECT_EQ(FormatSettings::commaDecimal()
                  .formatNumber(c.value, QString::fromLatin1(c.pattern))
                  .toStdString(),
              c.comma)
        << c.pattern << " " << c.value;
    EXPECT_EQ(FormatSettings::dotDecimal()
                  .formatNumber(c.value, QString::fromLatin1(c.pattern))
                  .toStdString(),
              c.dot)
        << c.pattern << " " << c.value;
}

// Sections are separated by ';' in the order positive, negative, zero; a value that has its own
// negative section prints without a minus. Rounding to the pattern's decimals happens before the
// section is chosen: -0.004 at two places becomes 0,00 with no parentheses, and -0.001 picks the
// zero section. 999.995 rounds to 1000.00, which brings in a thousands group. 2.675 and 1.005 have
// no exact binary value, yet they are expected to round up as their decimal text reads.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormat,
    ::testing::Values(
        // money, negatives in parentheses
        NumberCase{"money_millions", "#,0.00;(#,0.00)", 1234567.891, "1.234.567,89",
                   "1,234,567.89"},
        NumberCase{"money_negative_in_parentheses", "#,0.00;(#,0.00)", -1234.5, "(1.234,50)",
                   "(1,234.50)"},
        NumberCase{"money_zero", "#,0.00;(#,0.00)", 0, "0,00", "0.00"},
        NumberCase{"money_half", "#,0.00;(#,0.00)", 0.5, "0,50", "0.50"},
        NumberCase{"money_rounding_up_to_a_thousand", "#,0.00;(#,0.00)", 999.995, "1.000,00",
                   "1,000.00"},
        // a negative that rounds to zero prints as zero, not "(0,00)"
        NumberCase{"money_negative_rounding_to_zero", "#,0.00;(#,0.00)", -0.004, "0,00", "0.00"},
        // weights
        NumberCase{"weight_thousands", "#,0.000;(#,0.000)", 12345.6785, "12.345,679", "12,345.679"},
        NumberCase{"weight_negative_fraction", "#,0.000;(#,0.000)", -0.25, "(0,250)", "(0.250)"},
        NumberCase{"weight_negative_without_separators", "0.000", -1.5, "-1,500", "-1.500"},
        NumberCase{"weight_large_without_separators", "0.000", 1234567.25, "1234567,250",
                   "1234567.250"},
        // pieces and totals with a minus sign
        NumberCase{"total_negative_with_minus", "#,0.00;-#,0.00", -98765.432, "-98.765,43",
                   "-98,765.43"},
        NumberCase{"total_positive", "#,0.00;-#,0.00", 100, "100,00", "100.00"},
        // halves round away from zero on the decimal form
        NumberCase{"half_cent_2_675", "0.00", 2.675, "2,68", "2.68"},
        NumberCase{"half_cent_1_005", "0.00", 1.005, "1,01", "1.01"},
        NumberCase{"half_up_away_from_zero", "0", 2.5, "3", "3"},
        NumberCase{"half_down_away_from_zero", "0", -2.5, "-3", "-3"},
        // optional digits, third section, literals
        NumberCase{"optional_digits_drop_the_leading_zero", "#.##", 0.5, ",5", ".5"},
        NumberCase{"optional_decimals_dropped", "0.##", 3, "3", "3"},
        NumberCase{"third_section_for_zero", "0.00;(0.00);zero", 0, "zero", "zero"},
        NumberCase{"literal_prefix", "R$ #,0.00", 1500, "R$ 1.500,00", "R$ 1,500.00"},
        NumberCase{"zero_section_for_a_negative_rounding_to_zero", "0.00;(0.00);zero", -0.001,
                   "zero", "zero"},
        // digits beyond the 15 significant ones, leading zeros, carries
        NumberCase{"beyond_fifteen_digits", "#,0.00", 1e20, "100.000.000.000.000.000.000,00",
                   "100,000,000,000,000,000,000.00"},
        NumberCase{"small_fraction", "0.00000", 0.000123, "0,00012", "0.00012"},
        NumberCase{"carry_into_the_integer_part", "0.00", 0.999, "1,00", "1.00"},
        NumberCase{"required_integer_digits", "000", 7, "007", "007"},
        // no pattern: general form
        NumberCase{"no_pattern", "", 1234.5, "1234,5", "1234.5"},
        NumberCase{"no_pattern_sum_of_fractions", "", 0.1 + 0.2, "0,3", "0.3"}),
    korva::testing::ByLabel());

// Uses 24 distinct patterns, twice each, so any layout kept from one pattern would show up when
// another pattern or the same pattern is used again.
TEST(NumberFormatPatterns, ManyPatternsInTurnEachKeepTheirOwnLayout)
{
    // More patterns than a report uses at once, twice round.
    const FormatSettings fs = FormatSettings::commaDecimal();
    for (int round = 0; round < 2; ++round) {
        for (int decimals = 0; decimals < 24; ++decimals) {
            // Pattern "0." followed by `decimals` zeros; with zero decimals it is "0.", which has
            // no decimal places.
            const QString pattern = QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
            // 1.5 with no decimals rounds half away from zero to "2"; with three decimals "0.000"
            // gives "1,5" plus two zeros, "1,500".
            const QString expected =
                decimals == 0 ? QStringLiteral("2")
                              : QStringLiteral("1,5") + QString(decimals - 1, QLatin1Char('0'));
            EXPECT_EQ(fs.formatNumber(1.5, pattern), expected) << pattern.toStdString();
        }
    }
}

TEST(ValueFormat, PrintsEachKindOfValue)
{
    const FormatSettings fs = FormatSettings::commaDecimal();
    // Both an invalid QVariant and a typed null double print as empty text, whatever the pattern.
    EXPECT_EQ(fs.formatValue(QVariant(), "#,0.00"), "");
    EXPECT_EQ(fs.formatValue(QVariant(QMetaType(QMetaType::Double)), "#,0.00"), "");
    // Integers go through the number path: no pattern gives the general form, and "0.00" adds the
    // decimals with the comma.
    EXPECT_EQ(fs.formatValue(QVariant(42), ""), "42");
    EXPECT_EQ(fs.formatValue(QVariant(42), "0.00"), "42,00");
    EXPECT_EQ(fs.formatValue(QVariant(-3.25), "#,0.00;(#,0.00)"), "(3,25)");
    // A string ignores a numeric pattern and prints as it is.
    EXPECT_EQ(fs.formatValue(QVariant(QStringLiteral("ACME")), "0.00"), "ACME");
    // With no pattern a date uses the comma settings' default day/month/year form; a date-time at
    // midnight prints only the date, and any other time adds hours, minutes and seconds.
    EXPECT_EQ(fs.formatValue(QVariant(QDate(2024, 3, 7)), ""), "07/03/2024");
    EXPECT_EQ(fs.formatValue(QVariant(QDateTime(QDate(2024, 3, 7), QTime(0, 0))), ""),
              "07/03/2024");
    EXPECT_EQ(fs.formatValue(QVariant(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9))), ""),
              "07/03/2024 14:05:09");
    // A date pattern prints the date alone, whatever the time.
    EXPECT_EQ(fs.formatValue(QVariant(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9))), "dd/MM/yyyy"),
              "07/03/2024");
    // An explicit pattern replaces the default date form.
    EXPECT_EQ(fs.formatValue(QVariant(QDate(2024, 3, 7)), "yyyy-MM-dd"), "2024-03-07");
    // Dates, like numbers, are never cut at their box.
    EXPECT_TRUE(fs.printValue(QVariant(QDate(2024, 3, 7)), "").number);
    EXPECT_FALSE(fs.printValue(QVariant(QStringLiteral("07/03/2024")), "").number);
}

// Short date formats are written without Qt's pattern parser; every
// pattern and year prints exactly as Qt writes it.
TEST(ValueFormat, DatesPrintAsQtWritesThemThroughAnyPattern)
{
    // Patterns include quoted literals, a doubled separator, day and month names, a time and five
    // y's. Years include ones outside four digits, a negative year and an invalid QDate, so each
    // edge case is compared with Qt.
    const FormatSettings fs = FormatSettings::commaDecimal();
    const QString patterns[] = {"dd/MM/yyyy", "yyyy-MM-dd", "dd.MM.yyyy",     "MM/dd/yyyy",
                                "d/M/yy",     "ddMMyyyy",   "ddd dd/MM/yyyy", "dd/MM/yyyy hh:mm",
                                "'dia' dd",   "dd//MM",     "dd/MMM/yyyy",    "yyyyy"};
    const QDate dates[] = {QDate(2024, 3, 7),
                           QDate(1000, 1, 1),
                           QDate(9999, 12, 31),
                           QDate(999, 12, 31),
                           QDate(10000, 1, 1),
                           QDate(-44, 3, 15),
                           QDate()};
    for (const QString &pattern : patterns) {
        for (const QDate &date : dates) {
            // Each date is also paired with a fixed time, so the date-time path is compared too;
            // an invalid date makes the QDateTime invalid as well.
            const QDateTime at(date, QTime(13, 45, 6));
            EXPECT_EQ(fs.formatValue(QVariant(date), pattern), date.toString(pattern))
                << pattern.toStdString() << " " << date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(fs.formatValue(QVariant(at), pattern), at.toString(pattern))
                << pattern.toStdString() << " " << date.toString(Qt::ISODate).toStdString();
        }
    }
    // A copy with its own shortDateFormat shows that formatDate reads that field rather than a
    // fixed layout.
    FormatSettings dotted = fs;
    dotted.shortDateFormat = "dd.MM.yyyy";
    EXPECT_EQ(dotted.formatDate(QDate(2024, 3, 7)), "07.03.2024");
}

}  // namespace
}  // namespace korva::report
