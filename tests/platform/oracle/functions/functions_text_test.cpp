// Oracle character functions, NVL2, USER and the per-connection session
// settings, through real SQLite statements.
#include "functions_fixture.h"

namespace korva::oracle::testing {
namespace {

using TextFunctions = OracleFunctionsTest;

// Matching works on characters rather than bytes, so '_' matches the two-byte 'á', and it is
// case-sensitive. The optional third argument makes the next '_', '%' or escape itself literal. A
// pattern ending in the escape, or putting any other character after it, raises ORA-01424, and an
// escape longer than one character raises ORA-01425. A NULL or '' subject or pattern gives NULL.
const FunctionCase kLikeIsCaseSensitiveOverCharacters[] = {
    {"ORA_LIKE('Abc', 'A%')", "i:1"},
    {"ORA_LIKE('abc', 'A%')", "i:0"},
    {"ORA_LIKE('abc', 'a_c')", "i:1"},
    {"ORA_LIKE('abbc', 'a_c')", "i:0"},
    {"ORA_LIKE('ávila', '_vila')", "i:1"},
    {"ORA_LIKE('abcabd', '%ab_')", "i:1"},
    {"ORA_LIKE('abcabd', '%abc')", "i:0"},
    {"ORA_LIKE('abc', '%%')", "i:1"},
    {"ORA_LIKE(12.5, '12%')", "i:1"},
    {"ORA_LIKE('a_c', 'a\\_c', '\\')", "i:1"},
    {"ORA_LIKE('abc', 'a\\_c', '\\')", "i:0"},
    {"ORA_LIKE('100%', '100!%', '!')", "i:1"},
    {"ORA_LIKE('a!b', 'a!!b', '!')", "i:1"},
    {"ORA_LIKE(NULL, 'a')", "NULL"},
    {"ORA_LIKE('', '%')", "NULL"},
    {"ORA_LIKE('a', NULL)", "NULL"},
    {"ORA_LIKE('x', 'x!', '!')",
     "err:ORA-01424: missing or illegal character following the escape character"},
    {"ORA_LIKE('x', 'x!y', '!')",
     "err:ORA-01424: missing or illegal character following the escape character"},
    {"ORA_LIKE('x', 'x', 'ab')",
     "err:ORA-01425: escape character must be character string of length 1"},
};
INSTANTIATE_TEST_SUITE_P(LikeIsCaseSensitiveOverCharacters, FunctionValues,
                         ::testing::ValuesIn(kLikeIsCaseSensitiveOverCharacters), functionCaseName);

// Case mapping covers accented letters. A number is converted to its text first, and NULL or ''
// gives NULL.
const FunctionCase kUpperAndLowerAreUnicode[] = {
    {"ORA_UPPER('ávila')", "t:ÁVILA"},
    {"ORA_LOWER('AÇÃO')", "t:ação"},
    {"ORA_UPPER('São Paulo')", "t:SÃO PAULO"},
    {"ORA_UPPER(2.5)", "t:2.5"},
    {"ORA_UPPER(NULL)", "NULL"},
    {"ORA_LOWER('')", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(UpperAndLowerAreUnicode, FunctionValues,
                         ::testing::ValuesIn(kUpperAndLowerAreUnicode), functionCaseName);

// Positions are 1-based and 0 acts as 1. A negative start counts from the end (-3 in 'abcdef' is
// 'd'). Fractional start and length are truncated, so 2.7 and 1.9 become 2 and 1. A number is
// taken as its text, where 0.5 is '.5'. A start beyond either end, a length of 0 or less, or an
// empty input gives NULL.
const FunctionCase kSubstrAndLength[] = {
    {"ORA_SUBSTR('abcdef', 2, 3)", "t:bcd"},
    {"ORA_SUBSTR('abcdef', 0, 2)", "t:ab"},
    {"ORA_SUBSTR('abcdef', 1)", "t:abcdef"},
    {"ORA_SUBSTR('abcdef', -2)", "t:ef"},
    {"ORA_SUBSTR('abcdef', -3, 2)", "t:de"},
    {"ORA_SUBSTR('abcdef', 5, 10)", "t:ef"},
    {"ORA_SUBSTR('abcdef', 2.7, 1.9)", "t:b"},
    {"ORA_SUBSTR('ávila', 1, 2)", "t:áv"},
    {"ORA_SUBSTR(12345.6, 2, 3)", "t:234"},
    {"ORA_SUBSTR(0.5, 1, 2)", "t:.5"},
    {"ORA_SUBSTR('abcdef', 7)", "NULL"},
    {"ORA_SUBSTR('abcdef', -7)", "NULL"},
    {"ORA_SUBSTR('abcdef', 2, 0)", "NULL"},
    {"ORA_SUBSTR('abcdef', 2, -1)", "NULL"},
    {"ORA_SUBSTR('', 1)", "NULL"},
    {"ORA_SUBSTR('abc', NULL)", "NULL"},
    {"ORA_SUBSTR('abc', 1, NULL)", "NULL"},
    {"ORA_SUBSTR('abc', 'x')", "err:ORA-01722: invalid number"},
    {"ORA_LENGTH('ávila')", "i:5"},
    {"ORA_LENGTH(12.5)", "i:4"},
    {"ORA_LENGTH('')", "NULL"},
    {"ORA_LENGTH(NULL)", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(SubstrAndLength, FunctionValues, ::testing::ValuesIn(kSubstrAndLength),
                         functionCaseName);

// In 'CORPORATE FLOOR', 'OR' starts at 2, 5 and 14. A negative start searches backward from that
// far before the end: -3 starts at 13, so the second match found is 2, and -1 finds 14 first.
// Matches may overlap ('aa' occurs at 1 and 2 in 'aaa'). A start of 0 or past the end gives 0, and
// occurrence 0 raises ORA-01428.
const FunctionCase kInstr[] = {
    {"ORA_INSTR('CORPORATE FLOOR', 'OR')", "i:2"},
    {"ORA_INSTR('CORPORATE FLOOR', 'OR', 3)", "i:5"},
    {"ORA_INSTR('CORPORATE FLOOR', 'OR', 3, 2)", "i:14"},
    {"ORA_INSTR('CORPORATE FLOOR', 'OR', -3, 2)", "i:2"},
    {"ORA_INSTR('CORPORATE FLOOR', 'OR', -1)", "i:14"},
    {"ORA_INSTR('aaa', 'aa', 1, 2)", "i:2"},
    {"ORA_INSTR('ávila', 'la')", "i:4"},
    {"ORA_INSTR('abc', 'x')", "i:0"},
    {"ORA_INSTR('abc', 'b', 0)", "i:0"},
    {"ORA_INSTR('abc', 'b', 9)", "i:0"},
    {"ORA_INSTR(NULL, 'a')", "NULL"},
    {"ORA_INSTR('abc', '')", "NULL"},
    {"ORA_INSTR('abc', 'b', 1, 0)", "err:ORA-01428: argument '0' is out of range"},
};
INSTANTIATE_TEST_SUITE_P(Instr, FunctionValues, ::testing::ValuesIn(kInstr), functionCaseName);

// Lengths count characters. LPAD cuts a longer input to the target ('abc' to 2 gives 'ab'), RPAD
// repeats the pad and cuts it ('xy' fills three places as 'xyx'), and the default pad is a space.
// A result that comes out empty, such as LPAD to 0 or REPLACE removing every character, gives
// NULL. A NULL search string leaves REPLACE's input unchanged.
const FunctionCase kPaddingTrimmingReplacing[] = {
    {"ORA_LPAD('7', 3, '0')", "t:007"},
    {"ORA_LPAD('ab', 4)", "t:  ab"},
    {"ORA_LPAD('abc', 2)", "t:ab"},
    {"ORA_RPAD('ab', 5, 'xy')", "t:abxyx"},
    {"ORA_RPAD('ção', 4, '*')", "t:ção*"},
    {"ORA_LPAD(5, 3, 0)", "t:005"},
    {"ORA_LPAD('ab', 0)", "NULL"},
    {"ORA_RPAD('ab', 4, '')", "NULL"},
    {"ORA_LPAD(NULL, 4)", "NULL"},
    {"ORA_TRIM('  a b  ')", "t:a b"},
    {"ORA_TRIM('xxaxx', 'x')", "t:a"},
    {"ORA_LTRIM('xyxaxx', 'xy')", "t:axx"},
    {"ORA_RTRIM('xxaxx', 'x')", "t:xxa"},
    {"ORA_LTRIM('  a ')", "t:a "},
    {"ORA_TRIM('   ')", "NULL"},
    {"ORA_RTRIM('abc', NULL)", "NULL"},
    {"ORA_REPLACE('banana', 'an', 'AN')", "t:bANANa"},
    {"ORA_REPLACE('banana', 'a')", "t:bnn"},
    {"ORA_REPLACE('banana', 'a', NULL)", "t:bnn"},
    {"ORA_REPLACE('banana', NULL, 'x')", "t:banana"},
    {"ORA_REPLACE('aa', 'a')", "NULL"},
    {"ORA_REPLACE(NULL, 'a', 'b')", "NULL"},
};
INSTANTIATE_TEST_SUITE_P(PaddingTrimmingReplacing, FunctionValues,
                         ::testing::ValuesIn(kPaddingTrimmingReplacing), functionCaseName);

// NVL2 returns its second argument when the first is neither NULL nor '', and 0 counts as present.
// A chosen '' still gives NULL.
TEST_F(TextFunctions, Nvl2AndUser)
{
    expectAll({
        {"ORA_NVL2(NULL, 'a', 'b')", "t:b"},
        {"ORA_NVL2('', 'a', 'b')", "t:b"},
        {"ORA_NVL2(0, 'a', 'b')", "t:a"},
        {"ORA_NVL2(1, 2.5, 3)", "r:2.5"},
        {"ORA_NVL2(1, '', 'b')", "NULL"},
        {"ORA_USER()", "t:KORVA"},
    });
    // ORA_USER reads the connection's session settings, so changing the user field there changes
    // the next result without registering again.
    sessionSettings(db_)->user = "SCOTT";
    EXPECT_EQ(eval("ORA_USER()"), "t:SCOTT");
}

// Each connection has settings of its own, freed when it closes.
TEST(SessionSettingsLifetime, OnePerConnectionFreedOnClose)
{
    // Counts are checked relative to the value before this test, so the result does not depend on
    // connections opened elsewhere.
    const std::size_t before = sessionCount();
    sqlite3 *a = nullptr, *b = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &a), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(":memory:", &b), SQLITE_OK);
    ASSERT_EQ(registerFunctions(a), SQLITE_OK);
    ASSERT_EQ(registerFunctions(b), SQLITE_OK);
    EXPECT_EQ(sessionCount(), before + 2);
    ASSERT_NE(sessionSettings(a), nullptr);
    EXPECT_NE(sessionSettings(a), sessionSettings(b));
    // Only a's separator changes, so ORA_TO_CHAR(0.5) renders ',5' on a and '.5' on b.
    sessionSettings(a)->decimalSeparator = ',';

    auto eval = [](sqlite3 *db, const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        std::string text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return text;
    };
    EXPECT_EQ(eval(a, "SELECT ORA_TO_CHAR(0.5)"), ",5");
    EXPECT_EQ(eval(b, "SELECT ORA_TO_CHAR(0.5)"), ".5");

    // Registering again replaces the settings without keeping the old ones.
    ASSERT_EQ(registerFunctions(a), SQLITE_OK);
    EXPECT_EQ(sessionCount(), before + 2);
    // After registering again, a is back to the default '.' and the count is still two, so the new
    // settings replaced the old ones.
    EXPECT_EQ(eval(a, "SELECT ORA_TO_CHAR(0.5)"), ".5");

    // Closing a connection frees its settings, dropping the count by one for each close.
    sqlite3_close(a);
    EXPECT_EQ(sessionCount(), before + 1);
    sqlite3_close(b);
    EXPECT_EQ(sessionCount(), before);
}

}  // namespace
}  // namespace korva::oracle::testing
