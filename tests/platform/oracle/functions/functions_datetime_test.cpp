// Oracle date arithmetic and date functions through real SQLite statements.
#include <QDateTime>

#include "functions_fixture.h"

namespace korva::oracle::testing {
namespace {

using DateFunctions = OracleFunctionsTest;

// Dates travel as "YYYY-MM-DD HH:MI:SS" text and numbers count days, so adding 0.5 moves twelve
// hours and ORA_DIV(1, 24) moves one hour. The last second of 2024 plus 1/86400 must land exactly
// on the new year's midnight, with no rounding residue. Date minus date gives days: an integer
// when whole (1), a real otherwise (36 hours gives 1.5). NULL propagates, while date plus date,
// number minus date and non-numeric text raise Oracle errors.
const FunctionCase kDateArithmetic[] = {
    {"ORA_ADD('2024-01-15 10:00:00', 1)", "t:2024-01-16 10:00:00"},
    {"ORA_ADD('2024-01-15', 0.5)", "t:2024-01-15 12:00:00"},
    {"ORA_ADD(1, '2024-01-15')", "t:2024-01-16 00:00:00"},
    {"ORA_ADD('2024-01-15', ORA_DIV(1, 24))", "t:2024-01-15 01:00:00"},
    {"ORA_ADD('2024-01-15', ORA_DIV(1, 3))", "t:2024-01-15 08:00:00"},
    {"ORA_ADD('2024-12-31 23:59:59', ORA_DIV(1, 86400))", "t:2025-01-01 00:00:00"},
    {"ORA_SUB('2024-03-01', 1)", "t:2024-02-29 00:00:00"},
    {"ORA_SUB('2024-01-16 12:00:00', '2024-01-15')", "r:1.5"},
    {"ORA_SUB('2024-01-16', '2024-01-15')", "i:1"},
    {"ORA_SUB('2024-01-15', '2024-01-16 06:00:00')", "r:-1.25"},
    {"ORA_ADD('2024-01-15', NULL)", "NULL"},
    {"ORA_ADD('2024-01-15', '2024-01-15')", "err:ORA-00975: date + date not allowed"},
    {"ORA_SUB(1, '2024-01-15')", "err:ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
    {"ORA_ADD('2024-01-15', 'x')", "err:ORA-01722: invalid number"},
};
INSTANTIATE_TEST_SUITE_P(DateArithmetic, FunctionValues, ::testing::ValuesIn(kDateArithmetic),
                         functionCaseName);

// Units match regardless of case ('month' acts as MM), and the default unit is the day. DAY and D
// go back to the Sunday starting the week, and Q goes to the quarter's first month. An unknown
// unit is an error, and a NULL unit gives NULL.
const FunctionCase kTruncByUnit[] = {
    {"ORA_TRUNC('2024-05-17 15:45:30')", "t:2024-05-17 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'DD')", "t:2024-05-17 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'MM')", "t:2024-05-01 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'month')", "t:2024-05-01 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'YYYY')", "t:2024-01-01 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'YEAR')", "t:2024-01-01 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'Q')", "t:2024-04-01 00:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'HH24')", "t:2024-05-17 15:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'HH')", "t:2024-05-17 15:00:00"},
    {"ORA_TRUNC('2024-05-17 15:45:30', 'MI')", "t:2024-05-17 15:45:00"},
    // 2024-05-17 is a Friday; weeks start on Sunday.
    {"ORA_TRUNC('2024-05-17 15:45:30', 'DAY')", "t:2024-05-12 00:00:00"},
    {"ORA_TRUNC('2024-05-12 08:00:00', 'D')", "t:2024-05-12 00:00:00"},
    {"ORA_TRUNC('2024-05-17', 'XX')", "err:ORA-01899: bad precision specifier"},
    {"ORA_TRUNC('2024-05-17', NULL)", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(TruncByUnit, FunctionValues, ::testing::ValuesIn(kTruncByUnit),
                         functionCaseName);

// Rounding goes up from the middle of each unit: noon for a day, 30 seconds for a minute, July for
// a year. By month, 15 May 23:00 rounds down and 17 May rounds up. By quarter, 15 May stays in
// April and 17 May goes to July. By DAY, Friday 17 May goes to Sunday 19 and Tuesday 14 to Sunday
// 12.
const FunctionCase kRoundByUnit[] = {
    {"ORA_ROUND('2024-05-17 15:45:30')", "t:2024-05-18 00:00:00"},
    {"ORA_ROUND('2024-05-17 11:59:59')", "t:2024-05-17 00:00:00"},
    {"ORA_ROUND('2024-05-17 15:45:30', 'MM')", "t:2024-06-01 00:00:00"},
    {"ORA_ROUND('2024-05-15 23:00:00', 'MM')", "t:2024-05-01 00:00:00"},
    {"ORA_ROUND('2024-05-17 15:45:30', 'YYYY')", "t:2024-01-01 00:00:00"},
    {"ORA_ROUND('2024-07-01', 'YYYY')", "t:2025-01-01 00:00:00"},
    {"ORA_ROUND('2024-05-17 15:45:30', 'Q')", "t:2024-07-01 00:00:00"},
    {"ORA_ROUND('2024-05-15', 'Q')", "t:2024-04-01 00:00:00"},
    {"ORA_ROUND('2024-05-17 15:45:30', 'HH')", "t:2024-05-17 16:00:00"},
    {"ORA_ROUND('2024-05-17 15:45:29', 'MI')", "t:2024-05-17 15:45:00"},
    {"ORA_ROUND('2024-05-17 15:45:30', 'MI')", "t:2024-05-17 15:46:00"},
    {"ORA_ROUND('2024-05-17 15:45:30', 'DAY')", "t:2024-05-19 00:00:00"},
    {"ORA_ROUND('2024-05-14 10:00:00', 'DAY')", "t:2024-05-12 00:00:00"},
};
INSTANTIATE_TEST_SUITE_P(RoundByUnit, FunctionValues, ::testing::ValuesIn(kRoundByUnit),
                         functionCaseName);

// Adding months keeps the time of day. From a month's last day it lands on the target month's last
// day (31 Jan, 29 Feb, 31 Mar), and a fractional count is truncated, so 1.9 adds one month.
// MONTHS_BETWEEN is whole when the days of the month match or both are month ends. Otherwise it
// adds the day difference over 31: 16 Feb minus 1 Jan = 1 + 15/31 ≈ 1.48387, and 1.5 days give
// 1.5/31 ≈ 0.0483871.
const FunctionCase kAddMonthsLastDayMonthsBetween[] = {
    {"ORA_ADD_MONTHS('2024-01-31', 1)", "t:2024-02-29 00:00:00"},
    {"ORA_ADD_MONTHS('2024-02-29', 1)", "t:2024-03-31 00:00:00"},
    {"ORA_ADD_MONTHS('2023-02-28 08:30:00', 12)", "t:2024-02-29 08:30:00"},
    {"ORA_ADD_MONTHS('2024-03-15', -2)", "t:2024-01-15 00:00:00"},
    {"ORA_ADD_MONTHS('2024-01-15', 1.9)", "t:2024-02-15 00:00:00"},
    {"ORA_ADD_MONTHS('2024-01-15', -13)", "t:2022-12-15 00:00:00"},
    {"ORA_ADD_MONTHS(NULL, 1)", "NULL"},
    {"ORA_ADD_MONTHS('15-JAN-24', 1)", "t:2024-02-15 00:00:00"},
    {"ORA_ADD_MONTHS(5, 1)", "err:ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
    {"ORA_LAST_DAY('2024-02-10 13:00:00')", "t:2024-02-29 13:00:00"},
    {"ORA_LAST_DAY('2023-12-01')", "t:2023-12-31 00:00:00"},
    {"ORA_MONTHS_BETWEEN('2024-03-15', '2024-01-15')", "i:2"},
    {"ORA_MONTHS_BETWEEN('2024-03-31', '2024-02-29')", "i:1"},
    {"ORA_MONTHS_BETWEEN('2024-01-15', '2024-03-15')", "i:-2"},
    {"ORA_MONTHS_BETWEEN('2024-02-16', '2024-01-01')", "r:1.48387096774194"},
    // The same day of the month is a whole number whatever the time.
    {"ORA_MONTHS_BETWEEN('2024-01-01 12:00:00', '2024-01-01')", "i:0"},
    {"ORA_MONTHS_BETWEEN('2024-01-02 12:00:00', '2024-01-01')", "r:0.0483870967741935"},
};
INSTANTIATE_TEST_SUITE_P(AddMonthsLastDayMonthsBetween, FunctionValues,
                         ::testing::ValuesIn(kAddMonthsLastDayMonthsBetween), functionCaseName);

// Text given where a date is expected is read with the session's date format. In the Brazilian
// session, DD/MM/YYYY text and the ISO form both convert, but the default session's DD-MON-RR text
// fails.
const FunctionCase kTextDatesConvertUnderTheSessionFormat[] = {
    {"ORA_ADD_MONTHS('17/05/2024', 1)", "t:2024-06-17 00:00:00", Session::Brazilian},
    {"ORA_LAST_DAY('17/02/2023')", "t:2023-02-28 00:00:00", Session::Brazilian},
    {"ORA_ADD_MONTHS('2024-05-17', 1)", "t:2024-06-17 00:00:00", Session::Brazilian},
    {"ORA_ADD_MONTHS('17-MAY-24', 1)",
     "err:ORA-01858: a non-numeric character was found where a numeric was expected",
     Session::Brazilian},
};
INSTANTIATE_TEST_SUITE_P(TextDatesConvertUnderTheSessionFormat, FunctionValues,
                         ::testing::ValuesIn(kTextDatesConvertUnderTheSessionFormat),
                         functionCaseName);

// Brackets the call between two readings of the local clock as text. Because the text layout is
// fixed width, comparing the strings orders them by time.
TEST_F(DateFunctions, SysdateIsTheLocalClockToTheSecond)
{
    std::string before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    std::string value = eval("ORA_SYSDATE()");
    std::string after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    // rfind at position 0 checks that the value starts with the "t:" prefix.
    ASSERT_EQ(value.rfind("t:", 0), 0u) << value;
    EXPECT_GE(value.substr(2), before);
    EXPECT_LE(value.substr(2), after);
    // Usable as a date right away.
    EXPECT_EQ(eval("ORA_SUB(ORA_TRUNC(ORA_SYSDATE()), ORA_TRUNC(ORA_SYSDATE()))"), "i:0");
}

}  // namespace
}  // namespace korva::oracle::testing
