// Every condition of the report's statements decides rows of the demo: the
// statement with one condition of its WHERE clause left out (or with an
// outer join made an inner one) returns other rows than the statement as it
// stands, under one of a few filter settings. The conditions are read from
// the statements themselves, so a condition added to a statement fails here
// until the demo has rows that it decides.
#include "demo_db.h"
#include "report_texts.h"

#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"
#include "platform/oracle/translator/tokenizer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace korva::erpdb {
namespace {

using testing::BindValue;
using testing::Binds;
using testing::DemoDb;

// Byte offsets into the statement text, end exclusive: withoutRanges replaces end - begin
// characters starting at begin.
struct Range {
    std::size_t begin = 0, end = 0;
};

// One AND-joined condition of a WHERE clause; cut also takes in one neighbouring AND, so removing
// it leaves a well-formed clause.
struct Condition {
    std::string text;                   // as written, blanks collapsed
    Range cut;                          // the condition with its AND
    std::vector<Range> outerJoinMarks;  // each "(+)"
};

// Each run of blanks becomes one space and leading blanks are dropped; a trailing run stays as one
// space, e.g. "  a\n\tb " gives "a b ".
std::string collapsed(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

bool isWord(const oracle::Token &token, std::string_view word)
{
    return token.kind == oracle::TokenKind::Identifier && token.value == word;
}

bool isSymbol(const oracle::Token &token, std::string_view symbol)
{
    return token.kind == oracle::TokenKind::Symbol && token.value == symbol;
}

// The conditions joined by AND in the statement's outermost WHERE clause (the
// one inside the fewest parentheses): the one that chooses the rows.
std::vector<Condition> whereConditions(const std::string &text)
{
    // Comments in the text yield no tokens, so an AND inside a "--" comment never splits a
    // condition (see the test below).
    const std::vector<oracle::Token> tokens = oracle::tokenize(text);
    // A parenthesis has the depth of what surrounds it.
    std::vector<int> depth(tokens.size());
    int level = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The closing parenthesis is lowered before its depth is stored, so it gets the same depth
        // as its opening one: in "f ( x )" the tokens have depths 0, 0, 1, 0.
        if (isSymbol(tokens[i], ")"))
            --level;
        depth[i] = level;
        if (isSymbol(tokens[i], "("))
            ++level;
    }
    std::optional<std::size_t> where;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The strict comparison keeps the first WHERE among equally shallow ones.
        if (isWord(tokens[i], "WHERE") && (!where || depth[i] < depth[*where]))
            where = i;
    }
    if (!where)
        return {};
    const int d = depth[*where];
    // Ends the clause at the End token, at a parenthesis closing the WHERE's own level (the end of
    // a subquery), or at a keyword that starts another clause at the same depth. The loop below
    // stops only through this test, so it relies on the token list ending with an End token.
    const auto endsClause = [&](std::size_t i) {
        const oracle::Token &t = tokens[i];
        if (t.kind == oracle::TokenKind::End || depth[i] < d)
            return true;
        if (depth[i] > d || t.kind != oracle::TokenKind::Identifier)
            return false;
        for (const char *word :
             {"GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "MINUS", "INTERSECT"}) {
            if (t.value == word)
                return true;
        }
        return false;
    };

    struct Span {
        std::size_t first, last, andToken;
    };
    std::vector<Span> spans;
    // andToken 0 belongs to the first span, which has no AND before it; its value is never read
    // for that span.
    std::size_t first = *where + 1, andToken = 0;
    // After BETWEEN, the next AND at this depth joins the range bounds and must not start a new
    // condition.
    bool between = false;
    std::size_t i = first;
    for (; !endsClause(i); ++i) {
        // ANDs inside parentheses, as in subqueries or grouped ORs, belong to a single condition,
        // so only tokens at the WHERE's depth are looked at.
        if (depth[i] != d)
            continue;
        if (isWord(tokens[i], "BETWEEN"))
            between = true;
        if (isWord(tokens[i], "AND")) {
            if (between) {
                between = false;
                continue;
            }
            spans.push_back({first, i - 1, andToken});
            andToken = i;
            first = i + 1;
        }
    }
    // The last condition ends just before the token that ended the clause.
    spans.push_back({first, i - 1, andToken});

    std::vector<Condition> conditions;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const Span &s = spans[k];
        Condition c;
        c.text = collapsed(std::string_view(text).substr(
            tokens[s.first].begin, tokens[s.last].end - tokens[s.first].begin));
        // A later condition is cut from its preceding AND to its end. The first, when others
        // follow, is cut up to the start of the second, taking the AND after it. A lone condition
        // takes the WHERE keyword with it, so no empty WHERE is left.
        if (k > 0)
            c.cut = {tokens[s.andToken].begin, tokens[s.last].end};
        else if (spans.size() > 1)
            c.cut = {tokens[s.first].begin, tokens[spans[1].first].begin};
        else
            c.cut = {tokens[*where].begin, tokens[s.last].end};
        // t + 2 <= s.last keeps all three tokens of "( + )" inside the span.
        for (std::size_t t = s.first; t + 2 <= s.last; ++t) {
            if (isSymbol(tokens[t], "(") && isSymbol(tokens[t + 1], "+")
                && isSymbol(tokens[t + 2], ")"))
                c.outerJoinMarks.push_back({tokens[t].begin, tokens[t + 2].end});
        }
        conditions.push_back(std::move(c));
    }
    return conditions;
}

// Ranges come by value because they are sorted here. Replacing from the highest offset down keeps
// the offsets of earlier ranges valid, and a space in place of each range stops the neighbouring
// tokens from running together.
std::string withoutRanges(const std::string &text, std::vector<Range> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const Range &a, const Range &b) { return a.begin > b.begin; });
    std::string out = text;
    for (const Range &r : ranges)
        out.replace(r.begin, r.end - r.begin, " ");
    return out;
}

struct Variant {
    std::string label;
    std::string text;
};

// Each condition left out; an outer join also made an inner join.
std::vector<Variant> variantsOf(const std::string &text, const std::vector<Condition> &conditions)
{
    std::vector<Variant> variants;
    for (const Condition &c : conditions) {
        // Removing the "(+)" marks turns the Oracle outer join into an inner one; the label tells
        // the two kinds of variant apart.
        variants.push_back({"without " + c.text, withoutRanges(text, {c.cut})});
        if (!c.outerJoinMarks.empty())
            variants.push_back(
                {"as an inner join: " + c.text, withoutRanges(text, c.outerJoinMarks)});
    }
    return variants;
}

struct Scenario {
    std::string name;
    Binds binds;
    std::vector<int> costObjects;      // KORVA.CLAUSULA_IN rows under key 1
    std::vector<std::string> filters;  // the binds it sets to other than "all"
};

std::string dayText(const QDate &day)
{
    return day.toString(Qt::ISODate).toStdString() + " 00:00:00";
}

// Starts from the unfiltered binds; each change overrides one bind and records its name as a
// filter, which the ordering in the test matches against conditions.
Scenario scenario(const QDate &base, std::string name,
                  std::initializer_list<std::pair<const char *, BindValue>> changes,
                  std::vector<int> costObjects = {})
{
    Scenario s{std::move(name), testing::unfilteredReportBinds(base), std::move(costObjects), {}};
    for (const auto &[key, value] : changes) {
        s.binds[key] = value;
        s.filters.push_back(key);
    }
    return s;
}

// The report's filters one at a time, set to the values of the first order
// of a client billed on two days of one load list (an order that every text
// lists), plus the category and cost-object filters.
std::vector<Scenario> filterScenarios(const DemoDb &db, const QDate &base)
{
    // Takes, by SEQUENCIAL_PEDIDO, the first order whose load list and client pair was billed on
    // more than one day, as six '|'-joined fields: company, region, team, agent, client, billing
    // day.
    const QStringList order =
        QString::fromStdString(
            db.scalar("SELECT P.CODIGO_EMPRESA || '|' || P.SEQUENCIAL_REGIAO_VENDA || '|' || "
                      "E.CODIGO_EQUIPE_VENDA || '|' || P.CODIGO_REPRESENTANTE || '|' || "
                      "P.CODIGO_CLIENTE || '|' || substr(P.DATA_FATURAMENTO, 1, 10) "
                      "FROM KORVA_VEN__PEDIDO P JOIN KORVA_VEN__EQUIPE_VENDA E USING "
                      "(ID_EQUIPE_VENDA) WHERE (P.SEQUENCIAL_ROMANEIO, P.CODIGO_CLIENTE) IN "
                      "(SELECT SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE FROM KORVA_VEN__PEDIDO "
                      "GROUP BY 1, 2 HAVING count(DISTINCT substr(DATA_FATURAMENTO, 1, 10)) > 1) "
                      "ORDER BY P.SEQUENCIAL_PEDIDO"))
            .split(u'|');
    // Splitting an empty text gives one element, so a demo without such an order lands here too.
    if (order.size() != 6) {
        ADD_FAILURE() << "the demo has no client billed on two days of one load list";
        return {};
    }
    // Numeric binds are passed as doubles.
    const auto number = [&](int k) { return order[k].toDouble(); };
    const QDate day = QDate::fromString(order[5], Qt::ISODate);
    return {
        scenario(base, "no filter", {}),
        scenario(base, "30 days around it",
                 {{"DATA_FATURAMENTO_INICIO", dayText(day.addDays(-15))},
                  {"DATA_FATURAMENTO_FIM", dayText(day.addDays(15))}}),
        scenario(base, "its company", {{"CODIGO_EMPRESA", number(0)}}),
        scenario(base, "its region", {{"SEQUENCIAL_REGIAO_VENDA", number(1)}}),
        scenario(base, "its team", {{"CODIGO_EQUIPE_VENDA", number(2)}}),
        scenario(base, "its agent", {{"CODIGO_REPRESENTANTE", number(3)}}),
        scenario(base, "its client", {{"CODIGO_CLIENTE", number(4)}}),
        scenario(base, "category 1", {{"CATEGORIA", 1.0}, {"SEQUENCIAL_CATEGORIA", 1.0}}),
        scenario(base, "cost object 111 alone", {{"CODIGO_OBJETO_CUSTO", 1.0}}, {111}),
        scenario(base, "cost object 11 and below",
                 {{"CODIGO_OBJETO_CUSTO", 1.0}, {"INCLUIR_FILHOS", std::string("S")}}, {11}),
    };
}

// One client on one load list, chosen where the load list shows what a
// condition decides; the query gives load list, client and a third value.
std::vector<Scenario> perClientScenarios(const DemoDb &db, const QDate &base)
{
    // having picks the load list and client groups that show the case; third gives the value the
    // bind named by bind is set to.
    struct Case {
        const char *name;
        const char *having;
        const char *third;
        const char *bind;
    };
    const Case cases[] = {
        {"client billed on two days of one load list, period ending on the first",
         "count(DISTINCT substr(P.DATA_FATURAMENTO, 1, 10)) > 1",
         "min(substr(P.DATA_FATURAMENTO, 1, 10)) || ' 00:00:00'", "DATA_FATURAMENTO_FIM"},
        {"client served by two agents on one load list, one agent",
         "count(DISTINCT P.CODIGO_REPRESENTANTE) > 1", "min(P.CODIGO_REPRESENTANTE)",
         "CODIGO_REPRESENTANTE"},
        {"client of two companies on one load list, one company",
         "count(DISTINCT ifnull(P.CODIGO_EMPRESA, 0)) > 1", "min(P.CODIGO_EMPRESA)",
         "CODIGO_EMPRESA"},
        {"client sharing its load list with another client's titles",
         "EXISTS (SELECT 1 FROM KORVA_VEN__PEDIDO Q JOIN KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER R "
         "ON R.SEQUENCIAL_PEDIDO = Q.SEQUENCIAL_PEDIDO WHERE Q.SEQUENCIAL_ROMANEIO = "
         "P.SEQUENCIAL_ROMANEIO AND Q.CODIGO_CLIENTE <> P.CODIGO_CLIENTE)",
         "0", "CODIGO_REPRESENTANTE"},
    };
    std::vector<Scenario> scenarios;
    for (const Case &c : cases) {
        // Only orders with a linked receivable title are grouped; ORDER BY 1 sorts the
        // concatenated text, so the same group is chosen on every run.
        const std::string select =
            std::string("SELECT P.SEQUENCIAL_ROMANEIO || '|' || P.CODIGO_CLIENTE || '|' || ")
            + c.third
            + " FROM KORVA_VEN__PEDIDO P WHERE EXISTS (SELECT 1 FROM "
              "KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER R WHERE "
              "R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) GROUP BY "
              "P.SEQUENCIAL_ROMANEIO, P.CODIGO_CLIENTE HAVING "
            + c.having + " ORDER BY 1";
        const QStringList found = QString::fromStdString(db.scalar(select)).split(u'|');
        if (found.size() != 3) {
            ADD_FAILURE() << "the demo has no " << c.name;
            continue;
        }
        Scenario s = scenario(base, c.name,
                              {{"SEQUENCIAL_ROMANEIO", found[0].toDouble()},
                               {"CODIGO_CLIENTE", found[1].toDouble()}});
        // The billing-end bind takes a date text such as "2024-01-05 00:00:00"; every other bind
        // takes a number.
        if (std::string_view(c.bind) == "DATA_FATURAMENTO_FIM")
            s.binds[c.bind] = found[2].toStdString();
        else
            s.binds[c.bind] = found[2].toDouble();
        s.filters.push_back(c.bind);
        scenarios.push_back(std::move(s));
    }
    return scenarios;
}

// The demo is built once for all report texts, with a fixed seed so the rows, and the groups the
// scenarios find, are the same on every run. The directory lives on the heap so TearDownTestSuite
// can delete it and its files.
class DemoConditions : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        DemoOptions options;
        options.orders = kDemoMinimumOrdersForEveryCase;
        options.seed = 7;
        base_ = createDemoDatabase(path(), options, generateRolePassword()).baseDate;
    }
    static void TearDownTestSuite() { delete dir_; }
    static QString path() { return dir_->filePath(QStringLiteral("demo.db")); }

    static QTemporaryDir *dir_;
    static QDate base_;
};

QTemporaryDir *DemoConditions::dir_ = nullptr;
QDate DemoConditions::base_;

TEST_P(DemoConditions, EachConditionChangesTheRows)
{
    // The test parameter is an index into kReportTextNames.
    const std::string name = testing::kReportTextNames[GetParam()];
    const std::string text = testing::reportText(name);
    const std::vector<Condition> conditions = whereConditions(text);
    ASSERT_FALSE(conditions.empty()) << "no WHERE clause found in " << name;

    const DemoDb db(path());
    const std::vector<Scenario> scenarios =
        testing::isPerClientText(name) ? perClientScenarios(db, base_) : filterScenarios(db, base_);
    ASSERT_FALSE(scenarios.empty());
    // The rows of one text in one scenario, sorted: only their content counts.
    auto rowsOf = [&](const std::string &statement, const Scenario &s) {
        db.scalar("DELETE FROM KORVA__CLAUSULA_IN");
        for (int code : s.costObjects)
            db.scalar("INSERT INTO KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, "
                      + std::to_string(code) + ")");
        std::vector<std::string> rows = db.oracleRows(statement, s.binds);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    std::vector<std::vector<std::string>> baseline;
    for (const Scenario &s : scenarios) {
        baseline.push_back(rowsOf(text, s));
        // A scenario with no rows is reported here; the loop below never uses it to decide a
        // variant.
        EXPECT_FALSE(baseline.back().empty()) << name << " finds no rows with " << s.name;
    }

    const std::vector<Variant> variants = variantsOf(text, conditions);
    std::printf("%s: %zu conditions, %zu variants\n", name.c_str(), conditions.size(),
                variants.size());
    for (const Variant &v : variants) {
        // Settings that set a parameter the condition names come first, then
        // the ones with the fewest rows (a join left out multiplies them).
        std::vector<std::size_t> order;
        for (std::size_t k = 0; k < scenarios.size(); ++k)
            order.push_back(k);
        const auto namesAFilter = [&](std::size_t k) {
            for (const std::string &filter : scenarios[k].filters) {
                // The label holds the condition text, so ":" plus a filter name finds a bind
                // placeholder such as ":CODIGO_CLIENTE" in it; stable_sort keeps the scenario
                // order among ties.
                if (v.label.find(":" + filter) != std::string::npos)
                    return true;
            }
            return false;
        };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (namesAFilter(a) != namesAFilter(b))
                return namesAFilter(a);
            return baseline[a].size() < baseline[b].size();
        });
        std::string decidedBy;
        bool failed = false;
        for (const std::size_t k : order) {
            // Once a scenario has shown different rows, or a run has thrown, the remaining
            // scenarios are skipped: one difference is enough.
            if (baseline[k].empty() || !decidedBy.empty() || failed)
                continue;
            try {
                if (rowsOf(v.text, scenarios[k]) != baseline[k])
                    decidedBy = scenarios[k].name;
            } catch (const std::exception &e) {
                // A variant that cannot run is reported on its own and not also as returning the
                // same rows.
                ADD_FAILURE() << name << " " << v.label << " fails: " << e.what();
                failed = true;
            }
        }
        if (failed)
            continue;
        if (decidedBy.empty())
            ADD_FAILURE() << name << " returns the same rows " << v.label;
        else
            std::printf("  changes the rows with %s: %s\n", decidedBy.c_str(), v.label.c_str());
    }
}

// The conditions come from the outermost WHERE only, BETWEEN keeps its AND,
// and leaving one out removes that condition and nothing else.
TEST(WhereConditions, SplitTheOutermostWhereAtItsAnds)
{
    // The inner WHERE is the outermost one. Its three conditions hold an outer-join mark, a
    // BETWEEN with its own AND, and a parenthesised OR with a nested WHERE; an AND sits in a line
    // comment.
    const std::string text =
        "SELECT X FROM (SELECT A.X FROM A, B WHERE A.K = B.K(+)\n"
        "   AND A.D BETWEEN :P AND :Q -- AND A.C = 3\n"
        "   AND (A.Y = 1 OR EXISTS (SELECT 1 FROM C WHERE C.K = A.K AND C.V > 0))\n"
        "ORDER BY A.X) GROUP BY X";
    const std::vector<Condition> conditions = whereConditions(text);
    // Neither the BETWEEN's AND, the ANDs inside parentheses nor the commented AND split a
    // condition.
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_EQ(conditions[0].text, "A.K = B.K(+)");
    EXPECT_EQ(conditions[1].text, "A.D BETWEEN :P AND :Q");
    EXPECT_EQ(conditions[2].text,
              "(A.Y = 1 OR EXISTS (SELECT 1 FROM C WHERE C.K = A.K AND C.V > 0))");
    const std::vector<Variant> variants = variantsOf(text, conditions);
    // Three omitted conditions plus one inner-join variant for the condition carrying "(+)".
    ASSERT_EQ(variants.size(), 4u);
    // The first condition is cut up to the start of the second, so WHERE is followed directly by
    // the BETWEEN condition.
    EXPECT_EQ(collapsed(variants[0].text),
              "SELECT X FROM (SELECT A.X FROM A, B WHERE A.D BETWEEN :P AND :Q -- AND A.C = 3 AND "
              "(A.Y = 1 OR EXISTS (SELECT 1 FROM C WHERE C.K = A.K AND C.V > 0)) ORDER BY A.X) "
              "GROUP BY X");
    // Only "(+)" is replaced by a space, which collapsing merges with the line break that follows
    // it.
    EXPECT_EQ(collapsed(variants[1].text),
              "SELECT X FROM (SELECT A.X FROM A, B WHERE A.K = B.K AND A.D BETWEEN :P AND :Q -- "
              "AND A.C = 3 AND (A.Y = 1 OR EXISTS (SELECT 1 FROM C WHERE C.K = A.K AND C.V > 0)) "
              "ORDER BY A.X) GROUP BY X");
    // The BETWEEN condition goes with the AND before it, while the line comment after it stays in
    // the text.
    EXPECT_EQ(collapsed(variants[2].text),
              "SELECT X FROM (SELECT A.X FROM A, B WHERE A.K = B.K(+) -- AND A.C = 3 AND (A.Y = 1 "
              "OR EXISTS (SELECT 1 FROM C WHERE C.K = A.K AND C.V > 0)) ORDER BY A.X) GROUP BY X");
    EXPECT_EQ(collapsed(variants[3].text),
              "SELECT X FROM (SELECT A.X FROM A, B WHERE A.K = B.K(+) AND A.D BETWEEN :P AND :Q "
              "-- AND A.C = 3 ORDER BY A.X) GROUP BY X");
}

// One test instance per report text, each named after its text.
INSTANTIATE_TEST_SUITE_P(ReportTexts, DemoConditions,
                         ::testing::Range<std::size_t>(0, testing::kReportTextNames.size()),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                             return std::string(testing::kReportTextNames[info.param]);
                         });

}  // namespace
}  // namespace korva::erpdb
