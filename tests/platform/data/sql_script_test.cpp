/*
 * Checks that SqlScriptSplitter cuts a script into statements the way each case expects. A
 * semicolon at a line's end, a line holding only a slash, a block's closing END; and the end of
 * the input each close a statement. Semicolons inside a string or a comment do not close one. Each
 * row of the table runs as a test of its own, named by its label.
 */
#include "platform/data/sql_script.h"

#include "../../support/case_name.h"

#include <gtest/gtest.h>

namespace korva::data {
namespace {

// Feeds the script one line at a time. addLine yields a statement only when a line closes one, and
// finish() hands back whatever is left, so a last statement with no terminator still comes out.
QStringList split(const QString &script)
{
    SqlScriptSplitter s;
    QStringList out;
    for (const QString &line : script.split(u'\n'))
        if (auto st = s.addLine(line))
            out << *st;
    if (auto st = s.finish())
        out << *st;
    return out;
}

struct SplitCase {
    const char *label;
    const char *script;
    QStringList statements;
};

// Expected statements lose their closing semicolon or slash, except a block, which keeps its own
// END;. Text after the terminator on the same line is dropped. A script holding only comments,
// blanks or bare terminators gives no statements at all.
const SplitCase kSplitCases[] = {
    {"semicolon at line end",
     "SELECT 1\nFROM DUAL;\nSELECT 2 FROM DUAL;",
     {"SELECT 1\nFROM DUAL", "SELECT 2 FROM DUAL"}},
    {"slash line",
     "SELECT 1 FROM DUAL\n/\n  /  \nSELECT 2 FROM DUAL\n/",
     {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
    {"semicolon inside a string or comment",
     "SELECT ';\n' X FROM DUAL -- a;\n/* b;\n*/ ;",
     {"SELECT ';\n' X FROM DUAL -- a;\n/* b;\n*/ "}},
    {"trailing comment after the semicolon", "DELETE T; -- clean", {"DELETE T"}},
    {"block ends at its END;",
     "BEGIN\n  P(1);\n  IF X THEN Q; END IF;\nEND;\nSELECT 1 FROM DUAL;",
     {"BEGIN\n  P(1);\n  IF X THEN Q; END IF;\nEND;", "SELECT 1 FROM DUAL"}},
    {"block then slash",
     "begin korva.set_nls_parameters; end;\n/\nSELECT 1 FROM DUAL;",
     {"begin korva.set_nls_parameters; end;", "SELECT 1 FROM DUAL"}},
    {"nested block", "BEGIN\nBEGIN P; END;\nQ;\nEND;", {"BEGIN\nBEGIN P; END;\nQ;\nEND;"}},
    {"unterminated rest runs",
     "SELECT 1 FROM DUAL;\nSELECT 2 FROM DUAL",
     {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
    {"only comments and blanks", "-- nothing\n\n/* here */\n/", {}},
    {"semicolons with nothing before them",
     ";\n  ;  \n/* c */ ;\nSELECT 1 FROM DUAL;\n;",
     {"SELECT 1 FROM DUAL"}},
};

class SqlScriptSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SqlScriptSplitting, EndsStatementsLikeSqlPlus)
{
    EXPECT_EQ(split(QString::fromUtf8(GetParam().script)), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SqlScriptSplitting, ::testing::ValuesIn(kSplitCases),
                         korva::testing::ByLabel());

}  // namespace
}  // namespace korva::data
