// Statements of the lookup dialogs: layouts, WHERE and ORDER BY lines, and
// typed values that must be found as typed without changing the statement.
#include "lookup/lookup_statement.h"
#include "lookup/internal/match_count.h"

#include "../support/case_name.h"
#include "lookup_fixture.h"
#include "platform/data/database_error.h"
#include "platform/oracle/translator/tokenizer.h"

#include <stdexcept>
#include <tuple>

namespace korva::lookup::testing {
namespace {

// The caller's statement that the lookup statements wrap.
const QString kCaller = QStringLiteral("SELECT CODIGO, NOME\nFROM CLIENTE");

QStringList searched(const QString &column, CaseMode mode, const QString &op, const QString &value)
{
    // EXPECT rather than ASSERT: a missing marker fails the test, but the lines are still
    // returned.
    QStringList lines = wrappedStatement(kCaller);
    EXPECT_TRUE(replaceWhereLine(lines, whereLine(column, mode, op, value)));
    return lines;
}

// Token kinds of a statement, and the values of its string literals.
struct Shape {
    std::vector<oracle::TokenKind> kinds;
    QStringList literals;
};

// Tokenizes the joined lines with the Oracle tokenizer. Equal kind lists mean a typed value added
// no tokens, and literals holds the string values to check their content.
Shape shapeOf(const QStringList &lines)
{
    Shape s;
    for (const oracle::Token &t : oracle::tokenize(lines.join(u'\n').toStdString())) {
        s.kinds.push_back(t.kind);
        if (t.kind == oracle::TokenKind::String)
            s.literals << QString::fromStdString(t.value);
    }
    return s;
}

TEST(LookupStatement, PredicatesByOperator)
{
    struct Case {
        const char *op;
        const char *value;
        const char *predicate;
    };
    // The value is trimmed and its quotes are doubled: " ab " with Contendo gives '%ab%', and "''"
    // gives ''''''. An empty operator leaves just the literal.
    const Case cases[] = {
        {"Contendo", " ab ", "LIKE '%ab%' "},
        {"Iniciado", "ab", "LIKE 'ab%' "},
        {"Finalizado", "ab", "LIKE '%ab' "},
        {"=", "D'Ávila", "= 'D''Ávila' "},
        {"<>", "''", "<> '''''' "},
        {">=", "10", ">= '10' "},
        {"", "x", " 'x' "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(predicate(QString::fromUtf8(c.op), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.predicate))
            << c.op;
    // An operator outside the known set throws instead of being copied into the statement.
    EXPECT_THROW(predicate(QStringLiteral("= 1 OR 1 ="), QStringLiteral("x")),
                 std::invalid_argument);
}

TEST(LookupStatement, WhereLinesByCaseMode)
{
    // Upper and Lower apply to both the column and the value ("são" becomes 'SÃO%'). Identical
    // leaves both as given, and quotes in a column name are doubled.
    EXPECT_EQ(whereLine(QStringLiteral("Nome"), CaseMode::Upper, QStringLiteral("Iniciado"),
                        QStringLiteral("são")),
              QStringLiteral("WHERE Upper(\"Nome\") LIKE 'SÃO%' "));
    EXPECT_EQ(whereLine(QStringLiteral("Nome"), CaseMode::Lower, QStringLiteral("="),
                        QStringLiteral("ÁB")),
              QStringLiteral("WHERE Lower(\"Nome\") = 'áb' "));
    EXPECT_EQ(whereLine(QStringLiteral("Co\"l"), CaseMode::Identical, QStringLiteral("Contendo"),
                        QStringLiteral("aB")),
              QStringLiteral("WHERE \"Co\"\"l\" LIKE '%aB%' "));
}

TEST(LookupStatement, LayoutsAndTheLinesThatSearchesAndTitleClicksReplace)
{
    const QStringList plain = wrappedStatement(kCaller);
    // The wrapped layout has five lines, with the WHERE and ORDER BY markers last.
    EXPECT_EQ(plain, (QStringList{"SELECT * FROM (", kCaller, ")", grid::kWhereMarker,
                                  grid::kOrderByMarker}));
    // The order column is trimmed and quoted: " Nome " becomes "Nome".
    EXPECT_EQ(wrappedStatement(kCaller, QStringLiteral(" Nome ")).last(),
              QStringLiteral("ORDER BY \"Nome\""));
    EXPECT_EQ(reportStatement(kCaller), (QStringList{"SELECT T.*  FROM (", kCaller, ") T ",
                                                     grid::kWhereMarker, grid::kOrderByMarker}));

    QStringList lines = wrappedStatement(kCaller, QStringLiteral("NOME"));
    // A title click's ORDER BY line and a search's WHERE line keep each other.
    ASSERT_TRUE(replaceWhereLine(lines, QStringLiteral("WHERE A")));
    lines = grid::orderedByField(lines, QStringLiteral("CODIGO"));
    ASSERT_TRUE(replaceWhereLine(lines, QStringLiteral("WHERE B")));
    lines = grid::orderedByField(lines, QStringLiteral("NOME"));
    // Each replacement lands right after its own marker, and a later one replaces the earlier
    // WHERE or ORDER BY line instead of adding one.
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", kCaller, ")", grid::kWhereMarker, "WHERE B",
                                  grid::kOrderByMarker, "ORDER BY \"NOME\""}));

    QStringList unmarked{QStringLiteral("SELECT 1 FROM DUAL")};
    // Without the marker, false is returned and the lines stay untouched.
    EXPECT_FALSE(replaceWhereLine(unmarked, QStringLiteral("WHERE A")));
    EXPECT_EQ(unmarked, QStringList{QStringLiteral("SELECT 1 FROM DUAL")});
}

TEST(LookupStatement, WordSearchPatterns)
{
    struct Case {
        const char *text;
        SearchMode mode;
        const char *pattern;
    };
    // The text is trimmed and upper-cased. An empty Contains text gives "%%", and the other modes
    // give a single "%".
    const Case cases[] = {
        {"", SearchMode::Contains, "%%"},
        {"", SearchMode::StartsWith, "%"},
        {"", SearchMode::EndsWith, "%"},
        {"  são paulo ", SearchMode::Contains, "%SÃO PAULO%"},
        {" ab", SearchMode::StartsWith, "AB%"},
        {"ab ", SearchMode::EndsWith, "%AB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordSearchPattern(QString::fromUtf8(c.text), c.mode),
                  QString::fromUtf8(c.pattern))
            << c.text;
}

TEST(LookupStatement, TitleClickTogglesTheOrderAndKeepsTheCondition)
{
    struct Case {
        const char *name;
        const char *before;
        const char *field;
        const char *after;
    };
    // Clicks cycle ASC, DESC, ASC on the same column. A clause on another column is replaced,
    // while WHERE is kept, lower-cased to "where". The quotes in a field name are doubled.
    const Case cases[] = {
        {"bare statement keeps its line break", "SELECT A, B FROM T\n", "A",
         "SELECT A, B FROM T\n order by \"A\" ASC /* ORDER ASC */"},
        {"second click on the same column",
         "SELECT A FROM T\n order by \"A\" ASC /* ORDER ASC */\n", "A",
         "SELECT A FROM T\n  order by \"A\" DESC /* ORDER DESC */"},
        {"third click", "SELECT A FROM T\n order by \"A\" DESC /* ORDER DESC */\n", "A",
         "SELECT A FROM T\n  order by \"A\" ASC /* ORDER ASC */"},
        {"another column's order is replaced, WHERE stays",
         "SELECT A, B FROM T\nWHERE A LIKE :WordSearch\nORDER BY B\n", "A",
         "SELECT A, B FROM T\n where A LIKE :WordSearch order by \"A\" ASC /* ORDER ASC */"},
        {"only WHERE", "SELECT A FROM T WHERE A > 1\n", "Nome \"x\"",
         "SELECT A FROM T  where A > 1 order by \"Nome \"\"x\"\"\" ASC /* ORDER ASC */"},
        {"an old order by the bare column still sorts", "SELECT A FROM T ORDER BY \"A\"\n", "A",
         "SELECT A FROM T  order by \"A\" ASC /* ORDER ASC */"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toggledOrderStatement(QString::fromUtf8(c.before), QString::fromUtf8(c.field)),
                  QString::fromUtf8(c.after))
            << c.name;
}

// The statements' rows, on either backend.
class LookupSearch : public LookupData, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend comes from the test parameter.
    Backend backend() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Backends, LookupSearch, ::testing::ValuesIn(erpdb::testing::kBothBackends),
                         erpdb::testing::ByBackend());

struct TypedTextCase {
    const char *label;
    const char *typed;
    QList<int> codes;
};

class LookupTypedText : public LookupData,
                        public ::testing::WithParamInterface<std::tuple<Backend, TypedTextCase>> {
protected:
    Backend backend() const override { return std::get<0>(GetParam()); }
};

const TypedTextCase kTypedTextCases[] = {
    {"apostrophe", "d'ávila", {1}},
    {"double quotes", "\"hi\"", {2}},
    {"sql keywords", "select * from", {3}},
    {"line comment", "--", {4}},
    {"block comment", "/*", {5, 14}},
    {"semicolon", ";", {6}},
    {"trailing backslash", "back\\", {7}},
    {"non ascii upper", "AÇÃO", {8}},
    {"non ascii lower", "ação", {8}},
    {"percent keeps its meaning", "50%", {9}},
    {"underscore keeps its meaning", "A_B", {10, 11}},
    {"quote breaking out", "x' OR '1'='1", {13}},
    {"quote and comment", "' OR 1=1 --", {}},
    {"a marker line", "/* Clausula WHERE */", {14}},
    {"blanks around", "  plain  ", {12}},
    {"nothing", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
};

// Typed texts are found as typed (percent and underscore are LIKE's) and
// never change the statement: the same tokens as a plain search, with the
// one literal holding exactly what was typed. The plain dialog's parameter
// finds the same rows.
TEST_P(LookupTypedText, IsFoundAsTypedAndKeepsTheStatementsShape)
{
    const TypedTextCase &c = std::get<1>(GetParam());
    const QString typed = QString::fromUtf8(c.typed);
    const Shape reference = shapeOf(searched(QStringLiteral("NOME"), CaseMode::Upper,
                                             QStringLiteral("Contendo"), QStringLiteral("x")));
    QStringList lines =
        searched(QStringLiteral("NOME"), CaseMode::Upper, QStringLiteral("Contendo"), typed);
    const Shape shape = shapeOf(lines);
    EXPECT_EQ(shape.kinds, reference.kinds);
    // The single literal holds the typed text, upper-cased, trimmed and wrapped in %.
    EXPECT_EQ(shape.literals, QStringList{u'%' + typed.toUpper().trimmed() + u'%'});
    EXPECT_EQ(codes(lines), c.codes);

    // A second search still finds one WHERE line between the markers.
    ASSERT_TRUE(replaceWhereLine(lines, whereLine(QStringLiteral("CODIGO"), CaseMode::Identical,
                                                  QStringLiteral("="), QStringLiteral("3"))));
    // Five layout lines plus one WHERE line shows that the second search replaced the first.
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(codes(lines), QList<int>{3});

    // The plain dialog binds the pattern as a parameter; it must find the same codes in CODIGO
    // order.
    data::TQuery plain;
    plain.setDatabaseName(QStringLiteral("Data_Base"));
    plain.setSqlText(QStringLiteral("SELECT CODIGO FROM CLIENTE\nWHERE UPPER(NOME) LIKE "
                                    ":WordSearch\nORDER BY CODIGO"));
    plain.paramByName(QStringLiteral("WordSearch"))
        .setAsString(wordSearchPattern(typed, SearchMode::Contains));
    plain.open();
    QList<int> found;
    for (plain.first(); !plain.eof(); plain.next())
        found << static_cast<int>(plain.fields(0).asInteger());
    EXPECT_EQ(found, c.codes);
}
INSTANTIATE_TEST_SUITE_P(Texts, LookupTypedText,
                         ::testing::Combine(::testing::ValuesIn(erpdb::testing::kBothBackends),
                                            ::testing::ValuesIn(kTypedTextCases)),
                         erpdb::testing::ByLabelAndBackend());

TEST_P(LookupSearch, CaseModesAndOperatorsOnTextNumbersAndDates)
{
    struct Case {
        const char *column;
        CaseMode mode;
        const char *op;
        const char *value;
        QList<int> codes;
    };
    // "a" starts only "a--b" when compared identically but four names when upper-cased. CODIGO is
    // matched as text: starting with "1" gives 1 and 10 to 14. " 13 " is trimmed before >=.
    const Case cases[] = {
        {"NOME", CaseMode::Identical, "=", "D'Ávila", {1}},
        {"NOME", CaseMode::Identical, "Iniciado", "a", {4}},
        {"NOME", CaseMode::Upper, "Iniciado", "a", {4, 8, 10, 11}},
        {"NOME", CaseMode::Lower, "Finalizado", "LTDA", {8}},
        {"CODIGO", CaseMode::Identical, "=", "12", {12}},
        {"CODIGO", CaseMode::Identical, ">=", " 13 ", {13, 14}},
        {"CODIGO", CaseMode::Upper, "Iniciado", "1", {1, 10, 11, 12, 13, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.op + " " + c.value);
        EXPECT_EQ(codes(searched(QString::fromUtf8(c.column), c.mode, QString::fromUtf8(c.op),
                                 QString::fromUtf8(c.value))),
                  c.codes);
    }
}

}  // namespace
}  // namespace korva::lookup::testing

namespace korva::lookup::testing {
namespace {

TEST_P(LookupSearch, SingleMatchRuleReadsAtMostTwoRowsAndStaysOnTheFirst)
{
    struct Case {
        const char *value;
        MatchCount count;
    };
    const Case cases[] = {
        {"zzz", MatchCount::None}, {"plain", MatchCount::One}, {"a", MatchCount::Several}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        data::TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // Fetching on demand lets recordCount show how many rows countMatches actually read.
        q.setFetchOnDemand(true);
        q.setSql(searched(QStringLiteral("NOME"), CaseMode::Upper, QStringLiteral("Contendo"),
                          QString::fromUtf8(c.value)));
        q.open();
        EXPECT_EQ(countMatches(q), c.count);
        EXPECT_LE(q.recordCount(), 2);
        // After counting, the query stays on the first row, or at 0 when nothing matched.
        EXPECT_EQ(q.recNo(), c.count == MatchCount::None ? 0 : 1);
    }
}

}  // namespace
}  // namespace korva::lookup::testing
