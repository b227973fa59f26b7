// ANSI date and timestamp literals and EXTRACT on both backends, over the
// tables of translator_semantics_test.cpp, with Oracle's answers ("Datetime
// Literals" and "EXTRACT (datetime)" in the SQL Language Reference). A DATE
// literal has no time part; its text is 'YYYY-MM-DD' and nothing else.
#include "semantics_cases.h"

namespace korva::oracle::testing {
namespace {

// PESSOA.NASCIMENTO: 1980-01-15, 1990-06-30 10:30:00, NULL, 1985-03-01.
const Case kDateCases[] = {
    {"ExtractYearMonthDay",
     "SELECT EXTRACT(YEAR FROM NASCIMENTO), EXTRACT(MONTH FROM NASCIMENTO), "
     "EXTRACT(DAY FROM NASCIMENTO) FROM KORVA_T.PESSOA ORDER BY ID",
     "1980|1|15;1990|6|30;NULL|NULL|NULL;1985|3|1"},
    {"ExtractIsANumber",
     "SELECT ID FROM KORVA_T.PESSOA WHERE EXTRACT(MONTH FROM NASCIMENTO) + 1 > 3 ORDER BY ID",
     "2;4"},
    {"DateLiterals", "SELECT DATE '2024-01-31', DATE '2024-2-29' + 1 FROM DUAL",
     "2024-01-31 00:00:00|2024-03-01 00:00:00"},
    {"DateLiteralHasNoTimePart",
     "SELECT COUNT(*) FROM KORVA_T.PESSOA WHERE NASCIMENTO = DATE '1990-06-30'", "0"},
    {"DateLiteralAgainstColumns",
     "SELECT ID FROM KORVA_T.PESSOA WHERE NASCIMENTO >= DATE '1985-03-01' OR TRUNC(NASCIMENTO) = DATE '1980-01-15' ORDER BY ID",
     "1;2;4"},
    {"TimestampLiteralAndItsTimeOfDay",
     "SELECT TIMESTAMP '2024-01-31 10:05:09', EXTRACT(HOUR FROM TIMESTAMP '2024-01-31 10:05:09'), "
     "EXTRACT(MINUTE FROM TIMESTAMP '2024-01-31 10:05:09'), "
     "EXTRACT(SECOND FROM TIMESTAMP '2024-01-31 10:05:09.000') FROM DUAL",
     "2024-01-31 10:05:09|10|5|9"},
    {"TimestampLiteralAgainstAColumn",
     "SELECT ID FROM KORVA_T.PESSOA WHERE NASCIMENTO > TIMESTAMP '1990-06-30 10:29:59'", "2"},
    {"HourOfADateIsRefused", "SELECT EXTRACT(HOUR FROM NASCIMENTO) FROM KORVA_T.PESSOA",
     "error: ORA-30076: invalid extract field for extract source at line 1, column 8: EXTRACT"},
    {"ExtractOfATextIsRefused", "SELECT EXTRACT(YEAR FROM '2024-01-31') FROM DUAL",
     "error: EXTRACT needs a date or a timestamp at line 1, column 8: EXTRACT"},
    {"DayPastTheMonthIsRefused", "SELECT DATE '2023-02-29' FROM DUAL",
     "error: ORA-01847: day of month must be between 1 and last day of month at line 1, column 13: "
     "'2023-02-29'"},
    {"DateLiteralWithTimeIsRefused", "SELECT DATE '2024-01-31 10:00:00' FROM DUAL",
     "error: ORA-01861: literal does not match format string at line 1, column 13: "
     "'2024-01-31 10:00:00'"},
    {"MonthOutOfRangeIsRefused", "SELECT DATE '2024-13-01' FROM DUAL",
     "error: ORA-01843: not a valid month at line 1, column 13: '2024-13-01'"},
    {"HourOutOfRangeIsRefused", "SELECT TIMESTAMP '2024-01-31 24:00:00' FROM DUAL",
     "error: ORA-01850: hour must be between 0 and 23 at line 1, column 18: '2024-01-31 24:00:00'"},
    {"FractionOfASecondIsRefused", "SELECT TIMESTAMP '2024-01-31 10:00:00.5' FROM DUAL",
     "error: Fractions of a second are not supported at line 1, column 18: "
     "'2024-01-31 10:00:00.5'"},
};
// Each case runs on the NASCIMENTO values listed above. In ExtractIsANumber, months 1, 6, NULL and
// 3 plus 1 give 2, 7, NULL and 4, so only IDs 2 and 4 pass > 3. DateLiteralHasNoTimePart counts 0
// because row 2 holds 10:30:00, not midnight. DATE '2024-2-29' + 1 is 2024-03-01 because 2024 is a
// leap year, while 2023-02-29 is refused. A refused literal is placed at its quote: column 13
// after "SELECT DATE ", column 18 after "SELECT TIMESTAMP ".
INSTANTIATE_TEST_SUITE_P(Dates, TranslatorSemantics, onBothBackends(kDateCases), caseName);

}  // namespace
}  // namespace korva::oracle::testing
