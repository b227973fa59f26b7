/*
 * Checks the conversions from text that follow a format: textToDate against a table of texts,
 * formats and either the stored date text or the error code expected, and textToNumber on integer,
 * fractional and malformed inputs.
 */
#include "erpdb/erp_error.h"
#include "erpdb/internal/nls_conversion.h"

#include "../support/case_name.h"

#include <gtest/gtest.h>

namespace korva::erpdb {
namespace {

struct DateCase {
    const char *label;
    const char *text;
    const char *format;
    const char *result;  // or the Oracle code expected
};

// The table shows where the conversion is lenient: dots stand in for slashes, a one-digit hour and
// missing seconds are accepted with seconds set to zero, and a two-digit RR year 24 reads as 2024.
// A text already in the stored YYYY-MM-DD HH:MM:SS form comes back as is, whatever the format.
const DateCase kDateCases[] = {
    {"day_month_year", "05/03/2024", "DD/MM/YYYY", "2024-03-05 00:00:00"},
    {"dots_and_short_time", "05.03.2024 7:05", "DD/MM/YYYY HH24:MI:SS", "2024-03-05 07:05:00"},
    {"month_abbreviation", "5-mar-24", "DD-MON-RR", "2024-03-05 00:00:00"},
    {"month_full_name", "05-MARCH-1999", "DD-MON-YYYY", "1999-03-05 00:00:00"},
    {"stored_form_kept", "2024-03-05 23:59:59", "DD/MM/YYYY",
     "2024-03-05 23:59:59"},  // the stored form is a date already
    {"no_29_february_2023", "29/02/2023", "DD/MM/YYYY", "ORA-01847"},
    {"time_beyond_the_format", "05/03/2024 10:00", "DD/MM/YYYY", "ORA-01830"},
    {"month_not_a_number", "05/XX/2024", "DD/MM/YYYY", "ORA-01858"},
    {"unknown_month_name", "05-XYZ-24", "DD-MON-RR", "ORA-01843"},
    {"minute_61", "05/03/2024 10:61", "DD/MM/YYYY HH24:MI", "ORA-01851"},
    {"year_zero", "05/03/0000", "DD/MM/YYYY", "ORA-01841"},
};

class TextToDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(TextToDate, FollowsTheFormat)
{
    const DateCase &c = GetParam();
    // A result starting with ORA- marks a case that must throw; the first nine characters of the
    // message, ORA- and five digits, must equal that code.
    if (std::string(c.result).rfind("ORA-", 0) == 0) {
        try {
            textToDate(c.text, c.format);
            ADD_FAILURE() << "accepted";
        } catch (const ErpError &e) {
            EXPECT_EQ(std::string(e.what()).substr(0, 9), c.result);
        }
    } else {
        EXPECT_EQ(textToDate(c.text, c.format), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextToDate, ::testing::ValuesIn(kDateCases),
                         korva::testing::ByLabel());

TEST(NlsConversion, TextToNumberKeepsIntegersAndFractions)
{
    // std::get throws when the other alternative is held, so each line also checks which type
    // comes back: 1,0e3 is integral and stays long long, while ,5 becomes a double.
    EXPECT_EQ(std::get<long long>(textToNumber("+7", ',')), 7);
    EXPECT_EQ(std::get<long long>(textToNumber("1,0e3", ',')), 1000);
    EXPECT_DOUBLE_EQ(std::get<double>(textToNumber(",5", ',')), 0.5);
    // A bare exponent or a lone sign has no digits, and with '.' as the separator a comma is not
    // accepted.
    EXPECT_THROW(textToNumber("1e", '.'), ErpError);
    EXPECT_THROW(textToNumber("-", '.'), ErpError);
    EXPECT_THROW(textToNumber("1,5", '.'), ErpError);
}

}  // namespace
}  // namespace korva::erpdb
