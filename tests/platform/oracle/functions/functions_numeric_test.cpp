// Oracle arithmetic and numeric functions through real SQLite statements;
// expected values are Oracle's results.
#include "functions_fixture.h"

namespace korva::oracle::testing {
namespace {

using NumericFunctions = OracleFunctionsTest;

// Each case pairs an expression with what SELECTing it must give; the tag names the kind expected
// (i: whole, r: real, t: text, err: error text). In doubles 0.1 + 0.2 is 0.30000000000000004, so
// r:0.3 holds only for decimal arithmetic. Whole results such as 2.5 * 4 come back as integers.
// 9007199254740993 is 2^53 + 1, which a double cannot hold. -9223372036854775807 - 1 is the
// smallest 64-bit integer. 3000000000 * 4000000000 = 1.2e19 passes the largest,
// 9223372036854775807, so it prints as a 15-digit real.
const FunctionCase kArithmeticIsDecimal[] = {
    {"ORA_ADD(0.1, 0.2)", "r:0.3"},
    {"ORA_SUB(0.3, 0.1)", "r:0.2"},
    {"ORA_MUL(1.1, 1.1)", "r:1.21"},
    {"ORA_MUL(2.5, 4)", "i:10"},
    {"ORA_DIV(10, 4)", "r:2.5"},
    {"ORA_DIV(10, 5)", "i:2"},
    {"ORA_DIV(1, 3)", "r:0.333333333333333"},
    {"ORA_DIV(2, 3)", "r:0.666666666666667"},
    {"ORA_DIV(-7, 2)", "r:-3.5"},
    {"ORA_SUB(5, 7)", "i:-2"},
    {"ORA_NEG(2.5)", "r:-2.5"},
    // Integers stay exact beyond a double's 53 bits.
    {"ORA_ADD(9007199254740993, 1)", "i:9007199254740994"},
    {"ORA_SUB(-9223372036854775807, 1)", "i:-9223372036854775808"},
    // Past 64 bits the result becomes REAL.
    {"ORA_MUL(3000000000, 4000000000)", "r:1.2e+19"},
    {"ORA_ADD(9223372036854775807, 1)", "r:9.22337203685478e+18"},
};
INSTANTIATE_TEST_SUITE_P(ArithmeticIsDecimal, FunctionValues,
                         ::testing::ValuesIn(kArithmeticIsDecimal), functionCaseName);

// An empty string counts as NULL, so any NULL or '' operand gives NULL, even where a zero divisor
// would otherwise raise ORA-01476.
const FunctionCase kNullsAndEmptyTextGiveNull[] = {
    {"ORA_ADD(NULL, 1)", "NULL"},     {"ORA_SUB(1, '')", "NULL"},   {"ORA_MUL('', '')", "NULL"},
    {"ORA_DIV(NULL, 0)", "NULL"},     {"ORA_NEG(NULL)", "NULL"},    {"ORA_ROUND(NULL, 2)", "NULL"},
    {"ORA_ROUND(2.5, NULL)", "NULL"}, {"ORA_MOD(NULL, 2)", "NULL"}, {"ORA_ABS('')", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(NullsAndEmptyTextGiveNull, FunctionValues,
                         ::testing::ValuesIn(kNullsAndEmptyTextGiveNull), functionCaseName);

// Text that does not parse as a number raises ORA-01722, but text shaped like a date raises
// ORA-00932 instead, in either operand position.
const FunctionCase kErrorsCarryOracleMessages[] = {
    {"ORA_DIV(1, 0)", "err:ORA-01476: divisor is equal to zero"},
    {"ORA_DIV(0, 0.0)", "err:ORA-01476: divisor is equal to zero"},
    {"ORA_ADD('abc', 1)", "err:ORA-01722: invalid number"},
    {"ORA_MUL(2, '1 2')", "err:ORA-01722: invalid number"},
    {"ORA_FLOOR('x')", "err:ORA-01722: invalid number"},
    {"ORA_ABS('2024-01-15')", "err:ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
    {"ORA_MUL('2024-01-15', 2)", "err:ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
};
INSTANTIATE_TEST_SUITE_P(ErrorsCarryOracleMessages, FunctionValues,
                         ::testing::ValuesIn(kErrorsCarryOracleMessages), functionCaseName);

// Text operands are trimmed and may carry a sign or an exponent. The decimal separator comes from
// the session, so '1,5' fails by default and reads as 1.5 under Session::Brazilian, where '1.5'
// fails in turn; the same expression therefore appears once per session.
const FunctionCase kTextOperandsFollowTheSessionDecimalSeparator[] = {
    {"ORA_ADD('1.5', 1)", "r:2.5"},
    {"ORA_ADD(' 2 ', '+3')", "i:5"},
    {"ORA_MUL('1e3', 2)", "i:2000"},
    {"ORA_ADD('1,5', 1)", "err:ORA-01722: invalid number"},
    {"ORA_ADD('1,5', 1)", "r:2.5", Session::Brazilian},
    {"ORA_ROUND('2,675', 2)", "r:2.68", Session::Brazilian},
    {"ORA_ADD('1.5', 1)", "err:ORA-01722: invalid number", Session::Brazilian},
};
INSTANTIATE_TEST_SUITE_P(TextOperandsFollowTheSessionDecimalSeparator, FunctionValues,
                         ::testing::ValuesIn(kTextOperandsFollowTheSessionDecimalSeparator),
                         functionCaseName);

// 2.675, 1.005 and 0.285 are each stored as a double just below their value, so binary rounding
// would give 2.67, 1.00 and 0.28; the expected results need decimal rounding. Halves round away
// from zero (-2.5 gives -3). A negative place count rounds left of the point (1234.5678 to -2
// gives 1200). A fractional place count of 2.9 acts as 2.
const FunctionCase kRoundAndTruncAreDecimalExact[] = {
    {"ORA_ROUND(2.675, 2)", "r:2.68"},
    {"ORA_ROUND(1.005, 2)", "r:1.01"},
    {"ORA_ROUND(0.285, 2)", "r:0.29"},
    {"ORA_ROUND(2.5)", "i:3"},
    {"ORA_ROUND(-2.5)", "i:-3"},
    {"ORA_ROUND(-2.675, 2)", "r:-2.68"},
    {"ORA_ROUND(1234.5678, -2)", "i:1200"},
    {"ORA_ROUND(1250, -2)", "i:1300"},
    {"ORA_ROUND(7, 2)", "i:7"},
    {"ORA_ROUND(2.675, 2.9)", "r:2.68"},
    {"ORA_TRUNC(8.599, 2)", "r:8.59"},
    {"ORA_TRUNC(-8.5)", "i:-8"},
    {"ORA_TRUNC(2.675)", "i:2"},
    {"ORA_TRUNC(1599, -2)", "i:1500"},
    {"ORA_TRUNC(-0.001, 2)", "i:0"},
    {"ORA_ROUND('12.345', 1)", "r:12.3"},
};
INSTANTIATE_TEST_SUITE_P(RoundAndTruncAreDecimalExact, FunctionValues,
                         ::testing::ValuesIn(kRoundAndTruncAreDecimalExact), functionCaseName);

// MOD keeps the dividend's sign (-11 mod 4 is -3, 11 mod -4 is 3) and returns the dividend for a
// zero divisor. It works in decimal, so 10 - 3 * 3.3 leaves exactly 0.1 and 1 mod 0.1 leaves 0.
// ABS(-9223372036854775807) still fits in 64 bits and stays an integer.
const FunctionCase kModAbsFloorCeilSign[] = {
    {"ORA_MOD(11, 4)", "i:3"},
    {"ORA_MOD(-11, 4)", "i:-3"},
    {"ORA_MOD(11, -4)", "i:3"},
    {"ORA_MOD(11, 0)", "i:11"},
    {"ORA_MOD(5.5, 2)", "r:1.5"},
    {"ORA_MOD(1, 0.1)", "i:0"},
    {"ORA_MOD(10, 3.3)", "r:0.1"},
    {"ORA_ABS(-2.5)", "r:2.5"},
    {"ORA_ABS(-9223372036854775807)", "i:9223372036854775807"},
    {"ORA_FLOOR(-2.5)", "i:-3"},
    {"ORA_FLOOR(2.5)", "i:2"},
    {"ORA_CEIL(2.1)", "i:3"},
    {"ORA_CEIL(-2.1)", "i:-2"},
    {"ORA_SIGN(-0.5)", "i:-1"},
    {"ORA_SIGN(0)", "i:0"},
    {"ORA_SIGN(3)", "i:1"},
};
INSTANTIATE_TEST_SUITE_P(ModAbsFloorCeilSign, FunctionValues,
                         ::testing::ValuesIn(kModAbsFloorCeilSign), functionCaseName);

// The first argument's type decides the comparison. After 1, '10' is converted and compared as a
// number, giving 10. After '9', 10 is compared as text and '9' sorts above '10'. Any NULL or ''
// argument makes the result NULL.
const FunctionCase kGreatestAndLeastUseTheFirstArgumentsType[] = {
    {"ORA_GREATEST(1, 2.5, 2)", "r:2.5"},
    {"ORA_LEAST(3, 1, 2)", "i:1"},
    {"ORA_GREATEST(1, '10')", "i:10"},
    {"ORA_GREATEST('9', 10)", "t:9"},
    {"ORA_GREATEST('b', 'a', 'c')", "t:c"},
    {"ORA_LEAST('2024-01-15', '2023-12-31 10:00:00')", "t:2023-12-31 10:00:00"},
    {"ORA_GREATEST(1, NULL, 3)", "NULL"},
    {"ORA_LEAST(1, '')", "NULL"},
    {"ORA_GREATEST(1, 'x')", "err:ORA-01722: invalid number"},
};
INSTANTIATE_TEST_SUITE_P(GreatestAndLeastUseTheFirstArgumentsType, FunctionValues,
                         ::testing::ValuesIn(kGreatestAndLeastUseTheFirstArgumentsType),
                         functionCaseName);

// ORA_CMP compares two values whose types are known only at run time the
// way Oracle compares them: a text against a number becomes a number, a
// text against a date becomes a date, two texts compare as text.
const FunctionCase kComparison[] = {
    {"ORA_CMP(1, 2)", "i:-1"},
    {"ORA_CMP(2.5, 2.5)", "i:0"},
    {"ORA_CMP(10, '9')", "i:1"},
    {"ORA_CMP('10', '9')", "i:-1"},
    {"ORA_CMP('4', '10')", "i:1"},
    {"ORA_CMP(' 7 ', 7.0)", "i:0"},
    {"ORA_CMP(NULL, 1)", "NULL"},
    {"ORA_CMP('', 'a')", "NULL"},
    {"ORA_CMP('abc', 1)", "err:ORA-01722: invalid number"},
    {"ORA_CMP('2024-01-15', 1)", "err:ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
    {"ORA_CMP('2024-01-15', '2024-01-15 00:00:00')", "i:0"},
    {"ORA_CMP(2.5, '2,5')", "err:ORA-01722: invalid number"},
    {"ORA_CMP(2.5, '2,5')", "i:0", Session::Brazilian},
    {"ORA_CMP('2024-01-16', '15/01/2024')", "i:1", Session::Brazilian},
};
INSTANTIATE_TEST_SUITE_P(Comparison, FunctionValues, ::testing::ValuesIn(kComparison),
                         functionCaseName);

// Ten thousand rows of 0.1 total exactly 1000 only with decimal accumulation. NULL and '' rows are
// skipped, and a set that is empty or holds only such rows sums to NULL.
TEST_F(NumericFunctions, SumAccumulatesExactly)
{
    exec("CREATE TABLE t(x)");
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
         "INSERT INTO t SELECT 0.1 FROM n");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "i:1000");
    exec("INSERT INTO t VALUES (NULL), ('')");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "i:1000");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t WHERE x IS NULL OR x = ''"), "NULL");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t WHERE 0"), "NULL");
    // A fraction left in the total turns the result from integer to real: 1000 + 0.05 gives
    // r:1000.05.
    exec("INSERT INTO t VALUES (0.05)");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "r:1000.05");
}

// Summing 2^63-1, 2^63-1 and -(2^63-1) must come back to 9223372036854775807 even though the
// running total passes 64 bits after the second row. A fourth 2^63-1 makes the final total
// 18446744073709551614, too big for an integer, so it is reported as a 15-digit real.
TEST_F(NumericFunctions, SumPastSixtyFourBitsAndAcrossMagnitudes)
{
    exec("CREATE TABLE t(x)");
    exec(
        "INSERT INTO t VALUES (9223372036854775807), (9223372036854775807), (-9223372036854775807)");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "i:9223372036854775807");
    exec("INSERT INTO t VALUES (9223372036854775807)");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "r:1.84467440737096e+19");
    // A huge value swallows the small ones instead of failing.
    exec("DELETE FROM t");
    // 1e300 + 0.1 absorbs the first 0.1, -1e300 then cancels to 0, and the last 0.1 survives, so
    // the total is 0.1.
    exec("INSERT INTO t VALUES (1e300), (0.1), (-1e300), (0.1)");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "r:0.1");
}

// The session separator also applies to stored text rows. '1,5' fails under the default session
// and reads as 1.5 under the Brazilian one, giving 1.5 + 2 = 3.5.
TEST_F(NumericFunctions, SumConvertsTextAndReportsBadValues)
{
    exec("CREATE TABLE t(x)");
    exec("INSERT INTO t VALUES ('1,5'), (2)");
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "err:ORA-01722: invalid number");
    useBrazilianSession();
    EXPECT_EQ(query("SELECT ORA_SUM(x) FROM t"), "r:3.5");
}

TEST_F(NumericFunctions, SumAsWindowFunction)
{
    exec("CREATE TABLE t(id INTEGER, g TEXT, x)");
    exec(
        "INSERT INTO t VALUES (1,'a',0.1),(2,'a',0.2),(3,'a',NULL),(4,'b',1.25),(5,'b',0.7),(6,'c',NULL)");
    // Steps a statement to its end and joins the first column of every row, each followed by a
    // space.
    auto column = [&](const std::string &sql) {
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
        std::string out;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out += describe(stmt, 0) + " ";
        sqlite3_finalize(stmt);
        return out;
    };
    // OVER () spans every row, so each row gets 0.1 + 0.2 + 1.25 + 0.7 = 2.25, with the NULLs
    // adding nothing.
    EXPECT_EQ(column("SELECT ORA_SUM(x) OVER () FROM t ORDER BY id"),
              "r:2.25 r:2.25 r:2.25 r:2.25 r:2.25 r:2.25 ");
    // Partition a is 0.1 + 0.2 = 0.3 and b is 1.25 + 0.7 = 1.95. Partition c holds only NULL, so
    // its sum is NULL.
    EXPECT_EQ(column("SELECT ORA_SUM(x) OVER (PARTITION BY g) FROM t ORDER BY id"),
              "r:0.3 r:0.3 r:0.3 r:1.95 r:1.95 NULL ");
    // A sliding frame exercises the inverse step.
    EXPECT_EQ(
        column(
            "SELECT ORA_SUM(x) OVER (ORDER BY id ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM t"),
        "r:0.1 r:0.3 r:0.2 r:1.25 r:1.95 r:0.7 ");
    // In the two-row frame above, row 3 is 0.2 + NULL = 0.2, and row 4 removes 0.2 to leave 1.25.
    // A one-row frame returns each row's own value and NULL for the NULL rows, so removing the
    // last value must give NULL rather than 0.
    EXPECT_EQ(
        column(
            "SELECT ORA_SUM(x) OVER (ORDER BY id ROWS BETWEEN CURRENT ROW AND CURRENT ROW) FROM t"),
        "r:0.1 r:0.2 NULL r:1.25 r:0.7 NULL ");
}

}  // namespace
}  // namespace korva::oracle::testing
