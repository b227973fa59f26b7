// TO_CHAR, TO_DATE, TO_NUMBER and || through real SQLite statements, in
// Oracle's American session and in the library's dd/mm/yyyy, comma-decimal
// session.
#include "functions_fixture.h"

namespace korva::oracle::testing {
namespace {

using FormatFunctions = OracleFunctionsTest;

const FunctionCase kNumberWithFormatModel[] = {
    {"ORA_TO_CHAR(5, '09')", "t: 05"},
    {"ORA_TO_CHAR(-5, '09')", "t:-05"},
    {"ORA_TO_CHAR(12, '00000000')", "t: 00000012"},
    {"ORA_TO_CHAR(-5, '999')", "t:  -5"},
    {"ORA_TO_CHAR(0, '999')", "t:   0"},
    {"ORA_TO_CHAR(0.5, '999.99')", "t:    .50"},
    {"ORA_TO_CHAR(0.5, '990.99')", "t:   0.50"},
    {"ORA_TO_CHAR(-0.5, '990.99')", "t:  -0.50"},
    {"ORA_TO_CHAR(2.675, '9.99')", "t: 2.68"},
    {"ORA_TO_CHAR(1234.5, '9,999.99')", "t: 1,234.50"},
    {"ORA_TO_CHAR(1234, '9,999,999')", "t:     1,234"},
    {"ORA_TO_CHAR(1234.5, '9G999D99')", "t: 1,234.50"},
    {"ORA_TO_CHAR(1234.5, '$9,999.99')", "t: $1,234.50"},
    {"ORA_TO_CHAR(0.004, '0.00')", "t: 0.00"},
    {"ORA_TO_CHAR('42', '999')", "t:  42"},
};
INSTANTIATE_TEST_SUITE_P(NumberWithFormatModel, FunctionValues,
                         ::testing::ValuesIn(kNumberWithFormatModel), functionCaseName);

// S puts + or - where it stands, MI writes a trailing minus or a blank, and PR wraps a negative in
// angle brackets. FM drops the padding and the trailing zeros of 9 places but keeps 0 places and
// the point ("1."). A value too wide for the model fills the width plus the sign place with '#':
// 123 in '99' gives three, and 99.99 in '99.9' rounds to 100.0 and gives five. B blanks a zero. An
// unknown character or a second point is ORA-01481.
const FunctionCase kNumberSignsFillModeAndOverflow[] = {
    {"ORA_TO_CHAR(5, 'S99')", "t: +5"},
    {"ORA_TO_CHAR(-5, 'S99')", "t: -5"},
    {"ORA_TO_CHAR(5, '99S')", "t: 5+"},
    {"ORA_TO_CHAR(-5, '99MI')", "t: 5-"},
    {"ORA_TO_CHAR(5, '99MI')", "t: 5 "},
    {"ORA_TO_CHAR(-5, '99PR')", "t: <5>"},
    {"ORA_TO_CHAR(1.5, 'FM999.99')", "t:1.5"},
    {"ORA_TO_CHAR(1, 'FM999.00')", "t:1.00"},
    {"ORA_TO_CHAR(1, 'FM999.99')", "t:1."},
    {"ORA_TO_CHAR(-1234.5, 'FM9,999.99')", "t:-1,234.5"},
    {"ORA_TO_CHAR(5, 'FM99MI')", "t:5"},
    {"ORA_TO_CHAR(123, '99')", "t:###"},
    {"ORA_TO_CHAR(99.99, '99.9')", "t:#####"},
    {"ORA_TO_CHAR(123, 'FM99')", "t:###"},
    {"ORA_TO_CHAR(0, 'B999')", "t:    "},
    {"ORA_TO_CHAR(5, 'X9')", "err:ORA-01481: invalid number format model"},
    {"ORA_TO_CHAR(5, '9.9.9')", "err:ORA-01481: invalid number format model"},
    {"ORA_TO_CHAR(5, NULL)", "NULL"},
    {"ORA_TO_CHAR('x', '99')", "err:ORA-01722: invalid number"},
};
INSTANTIATE_TEST_SUITE_P(NumberSignsFillModeAndOverflow, FunctionValues,
                         ::testing::ValuesIn(kNumberSignsFillModeAndOverflow), functionCaseName);

// Without a model, a number prints in its shortest form: no leading zero, no trailing zeros, no
// exponent. Text passes through unchanged.
const FunctionCase kNumberWithoutFormat[] = {
    {"ORA_TO_CHAR(0.1)", "t:.1"},       {"ORA_TO_CHAR(-0.5)", "t:-.5"},
    {"ORA_TO_CHAR(2.50)", "t:2.5"},     {"ORA_TO_CHAR(42)", "t:42"},
    {"ORA_TO_CHAR(0)", "t:0"},          {"ORA_TO_CHAR(1e20)", "t:100000000000000000000"},
    {"ORA_TO_CHAR(0.1 + 0.2)", "t:.3"}, {"ORA_TO_CHAR(NULL)", "NULL"},
    {"ORA_TO_CHAR('abc')", "t:abc"},
};
INSTANTIATE_TEST_SUITE_P(NumberWithoutFormat, FunctionValues,
                         ::testing::ValuesIn(kNumberWithoutFormat), functionCaseName);

// G, D and the model-less number text follow the session's separators, while a literal ',' or '.'
// in a model stays as written. TO_NUMBER without a model reads the session's decimal comma, so
// '12.5' is invalid there.
const FunctionCase kSessionSeparators[] = {
    {"ORA_TO_CHAR(1234.5, '9G999D99')", "t: 1.234,50", Session::Brazilian},
    {"ORA_TO_CHAR(1234.5, '9,999.99')", "t: 1,234.50", Session::Brazilian},
    {"ORA_TO_CHAR(0.1)", "t:,1", Session::Brazilian},
    {"ORA_TO_CHAR(-2.5)", "t:-2,5", Session::Brazilian},
    {"ORA_CONCAT('N', 2.5)", "t:N2,5", Session::Brazilian},
    {"ORA_TO_NUMBER('12,5')", "r:12.5", Session::Brazilian},
    {"ORA_TO_NUMBER('12.5')", "err:ORA-01722: invalid number", Session::Brazilian},
    {"ORA_TO_NUMBER('1.234,50', '9G999D99')", "r:1234.5", Session::Brazilian},
};
INSTANTIATE_TEST_SUITE_P(SessionSeparators, FunctionValues, ::testing::ValuesIn(kSessionSeparators),
                         functionCaseName);

// Month and day names are padded to the longest name ("January  ", "Friday   ") unless FM is on,
// and they follow the case of the format element. D counts Sunday as 1, so Friday 5 Jan is 6. DDD
// is the day of the year, so 5 Feb is 036. SSSSS is seconds past midnight, so 00:01:40 gives
// 00100. Quoted text is copied, and an unknown element or an unclosed quote is ORA-01821.
const FunctionCase kDateWithFormatModel[] = {
    {"ORA_TO_CHAR('2024-01-05 14:07:09', 'DD/MM/YYYY HH24:MI:SS')", "t:05/01/2024 14:07:09"},
    {"ORA_TO_CHAR('2024-01-05', 'DD-MON-RR')", "t:05-JAN-24"},
    {"ORA_TO_CHAR('2024-01-05', 'Mon YY')", "t:Jan 24"},
    {"ORA_TO_CHAR('2024-01-05', 'Month')", "t:January  "},
    {"ORA_TO_CHAR('2024-01-05', 'FMMonth DD, YYYY')", "t:January 5, 2024"},
    {"ORA_TO_CHAR('2024-01-05', 'month')", "t:january  "},
    {"ORA_TO_CHAR('2024-01-05', 'DY Day')", "t:FRI Friday   "},
    {"ORA_TO_CHAR('2024-01-05 14:07:09', 'HH:MI AM')", "t:02:07 PM"},
    {"ORA_TO_CHAR('2024-01-05 00:30:00', 'HH12:MI a.m.')", "t:12:30 a.m."},
    {"ORA_TO_CHAR('2024-01-05', 'D Q WW W')", "t:6 1 01 1"},
    {"ORA_TO_CHAR('2024-02-05', 'YYYY DDD')", "t:2024 036"},
    {"ORA_TO_CHAR('2024-01-05 00:01:40', 'SSSSS')", "t:00100"},
    {"ORA_TO_CHAR('2024-01-05', '\"Dia\" DD')", "t:Dia 05"},
    {"ORA_TO_CHAR('2024-01-05', 'J')", "t:2460315"},
    {"ORA_TO_CHAR('2024-01-05', 'XYZ')", "err:ORA-01821: date format not recognized"},
    {"ORA_TO_CHAR('2024-01-05', '\"open')", "err:ORA-01821: date format not recognized"},
};
INSTANTIATE_TEST_SUITE_P(DateWithFormatModel, FunctionValues,
                         ::testing::ValuesIn(kDateWithFormatModel), functionCaseName);

// A date turned into text without a model uses the session's date format, which shows no time:
// DD-MON-RR by default, DD/MM/YYYY in the Brazilian session. Concatenation converts dates the same
// way.
const FunctionCase kDateWithoutFormatFollowsTheSession[] = {
    {"ORA_TO_CHAR('2024-01-05 14:07:09')", "t:05-JAN-24"},
    {"ORA_CONCAT('d ', '2024-01-05 00:00:00')", "t:d 05-JAN-24"},
    {"ORA_TO_CHAR('2024-01-05 14:07:09')", "t:05/01/2024", Session::Brazilian},
    {"ORA_CONCAT('d ', '2024-01-05')", "t:d 05/01/2024", Session::Brazilian},
};
INSTANTIATE_TEST_SUITE_P(DateWithoutFormatFollowsTheSession, FunctionValues,
                         ::testing::ValuesIn(kDateWithoutFormatFollowsTheSession),
                         functionCaseName);

// Parsing is lenient: single-digit fields, no separators under a fixed-width model, other
// punctuation in place of a separator, and a model longer than the input all parse. 12:05 AM is
// 00:05, month names match in any case, RR reads 99 as 1999, and a missing model uses the session
// format. ISO text that does not fit the model is still read, and empty text gives NULL.
const FunctionCase kToDateParsesAsOracle[] = {
    {"ORA_TO_DATE('15/01/2024', 'DD/MM/YYYY')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('2024-01-15 13:45:00', 'YYYY-MM-DD HH24:MI:SS')", "t:2024-01-15 13:45:00"},
    {"ORA_TO_DATE('1/2/2024', 'DD/MM/YYYY')", "t:2024-02-01 00:00:00"},
    {"ORA_TO_DATE('20240115', 'YYYYMMDD')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE(20240115, 'YYYYMMDD')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('2024.01.15', 'YYYY-MM-DD')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('15/01/2024', 'DD/MM/YYYY HH24:MI:SS')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('15/01/2024 10:30 PM', 'DD/MM/YYYY HH:MI AM')", "t:2024-01-15 22:30:00"},
    {"ORA_TO_DATE('15/01/2024 12:05 AM', 'DD/MM/YYYY HH:MI AM')", "t:2024-01-15 00:05:00"},
    {"ORA_TO_DATE('15-jan-2024', 'DD-MON-YYYY')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('15 January 2024', 'DD MONTH YYYY')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('15-JAN-99', 'DD-MON-RR')", "t:1999-01-15 00:00:00"},
    {"ORA_TO_DATE('15-JAN-24')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE('2024-01-15 00:00:00', 'DD/MM/YYYY')", "t:2024-01-15 00:00:00"},
    {"ORA_TO_DATE(NULL, 'DD/MM/YYYY')", "NULL"},
    {"ORA_TO_DATE('', 'DD/MM/YYYY')", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(ToDateParsesAsOracle, FunctionValues,
                         ::testing::ValuesIn(kToDateParsesAsOracle), functionCaseName);

// Each failure raises the Oracle error for its field: a month out of range or an unknown name, a
// day beyond the month, letters where digits are due, input left after the model, hours outside
// 0-23 for HH24 or 1-12 for HH, minutes past 59, and year zero.
const FunctionCase kToDateErrors[] = {
    {"ORA_TO_DATE('15/13/2024', 'DD/MM/YYYY')", "err:ORA-01843: not a valid month"},
    {"ORA_TO_DATE('15-XYZ-2024', 'DD-MON-YYYY')", "err:ORA-01843: not a valid month"},
    {"ORA_TO_DATE('31/02/2024', 'DD/MM/YYYY')",
     "err:ORA-01839: date not valid for month specified"},
    {"ORA_TO_DATE('32/01/2024', 'DD/MM/YYYY')",
     "err:ORA-01847: day of month must be between 1 and last day of month"},
    {"ORA_TO_DATE('ab15', '\"xy\"DD')", "err:ORA-01861: literal does not match format string"},
    {"ORA_TO_DATE('15/01/2024 10', 'DD/MM/YYYY')",
     "err:ORA-01830: date format picture ends before converting entire input string"},
    {"ORA_TO_DATE('aa/01/2024', 'DD/MM/YYYY')",
     "err:ORA-01858: a non-numeric character was found where a numeric was expected"},
    {"ORA_TO_DATE('15/01/2024 25:00', 'DD/MM/YYYY HH24:MI')",
     "err:ORA-01850: hour must be between 0 and 23"},
    {"ORA_TO_DATE('15/01/2024 13:00', 'DD/MM/YYYY HH:MI')",
     "err:ORA-01849: hour must be between 1 and 12"},
    {"ORA_TO_DATE('15/01/2024 10:60', 'DD/MM/YYYY HH24:MI')",
     "err:ORA-01851: minutes must be between 0 and 59"},
    {"ORA_TO_DATE('15/01/0000', 'DD/MM/YYYY')",
     "err:ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    {"ORA_TO_DATE('15/01/2024', 'DD/MM/YYYY XX')", "err:ORA-01821: date format not recognized"},
    {"ORA_TO_DATE('15/01/2024')", "t:2024-01-15 00:00:00", Session::Brazilian},
    {"ORA_TO_DATE('15-JAN-24')",
     "err:ORA-01858: a non-numeric character was found where a numeric was expected",
     Session::Brazilian},
};
INSTANTIATE_TEST_SUITE_P(ToDateErrors, FunctionValues, ::testing::ValuesIn(kToDateErrors),
                         functionCaseName);

// Spaces around the digits are ignored. A whole result comes back as an SQLite integer and a
// fraction as a real, so '$12.00' gives i:12. Without a model a group separator is invalid. With a
// model, the input must fit its digits and decimal places.
const FunctionCase kToNumber[] = {
    {"ORA_TO_NUMBER('12.5')", "r:12.5"},
    {"ORA_TO_NUMBER(' 42 ')", "i:42"},
    {"ORA_TO_NUMBER('-5')", "i:-5"},
    {"ORA_TO_NUMBER('.5')", "r:0.5"},
    {"ORA_TO_NUMBER(7)", "i:7"},
    {"ORA_TO_NUMBER('1,234.50', '9,999.99')", "r:1234.5"},
    {"ORA_TO_NUMBER('-1,234', '9,999')", "i:-1234"},
    {"ORA_TO_NUMBER('1234-', '9999MI')", "i:-1234"},
    {"ORA_TO_NUMBER('<12>', '99PR')", "i:-12"},
    {"ORA_TO_NUMBER('$12.00', '$99.99')", "i:12"},
    {"ORA_TO_NUMBER('abc')", "err:ORA-01722: invalid number"},
    {"ORA_TO_NUMBER('1,234')", "err:ORA-01722: invalid number"},
    {"ORA_TO_NUMBER('12345', '999')", "err:ORA-01722: invalid number"},
    {"ORA_TO_NUMBER('1.234', '9.99')", "err:ORA-01722: invalid number"},
    {"ORA_TO_NUMBER('')", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(ToNumber, FunctionValues, ::testing::ValuesIn(kToNumber),
                         functionCaseName);

// NULL joins as an empty string, and the result is NULL only when the whole text is empty. Numbers
// join in their model-less text form, and non-ASCII text passes through intact.
const FunctionCase kConcatTreatsNullAsEmpty[] = {
    {"ORA_CONCAT('N', 2.50)", "t:N2.5"}, {"ORA_CONCAT('a', NULL)", "t:a"},
    {"ORA_CONCAT(NULL, 'b')", "t:b"},    {"ORA_CONCAT(NULL, NULL)", "NULL"},
    {"ORA_CONCAT('', '')", "NULL"},      {"ORA_CONCAT(0.1, 'x')", "t:.1x"},
    {"ORA_CONCAT('x', -0.5)", "t:x-.5"}, {"ORA_CONCAT('v', 1e20)", "t:v100000000000000000000"},
    {"ORA_CONCAT(1, 2)", "t:12"},        {"ORA_CONCAT('Razão', ' Social')", "t:Razão Social"},
};
INSTANTIATE_TEST_SUITE_P(ConcatTreatsNullAsEmpty, FunctionValues,
                         ::testing::ValuesIn(kConcatTreatsNullAsEmpty), functionCaseName);

}  // namespace
// A statement reads a number format once and keeps it, but a format that
// changes from row to row, or session characters changed between two runs
// of the same statement, are read again.
TEST_F(OracleFunctionsTest, NumberFormatKeptOnlyWhileItIsTheSame)
{
    // The model changes from row to row, so each row must use its own. Reusing the '000' model
    // from row 1 for row 2 would not give " 2.0".
    EXPECT_EQ(query("SELECT group_concat(ORA_TO_CHAR(N, F), '|') FROM (SELECT 1 AS N, '000' AS F "
                    "UNION ALL SELECT 2, '9D9' UNION ALL SELECT 3, '000')"),
              "t: 001| 2.0| 003");
    // One prepared statement is stepped, reset and stepped again after the session's separators
    // change. The second run must use the new characters, not the format kept from the first run.
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT ORA_TO_CHAR(1234.5, '9G999D9')", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(describe(stmt, 0), "t: 1,234.5");
    useBrazilianSession();
    sqlite3_reset(stmt);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(describe(stmt, 0), "t: 1.234,5");
    sqlite3_finalize(stmt);
}

}  // namespace korva::oracle::testing
