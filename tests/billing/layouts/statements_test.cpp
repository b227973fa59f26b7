// The report's statements on the demo database, through the data layer:
// each names exactly its parameters and runs; a filter of 0 means all; the
// cost-object list of the scratch table selects categories with and without
// the descendants of the listed cost objects.
#include "report_fixture.h"

#include "platform/data/sql_params.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace korva::billing::testing {
namespace {

// Builds the set of upper-cased names. The comparison then ignores case, order and duplicates:
// {"Codigo", "CODIGO"} collapses to {"CODIGO"}.
QSet<QString> upper(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(n.toUpper());
    return out;
}

// Compares each statement's declared parameter list with the names scanned out of its text. Both
// sides go through upper(), so case, order and repeats do not count. The test below binds
// "codigo_objeto_custo" in lower case against ValidaObjetoCusto, for example. SCOPED_TRACE puts
// the failing statement's name into the message.
TEST(ReportStatements, EachNamesExactlyItsParameters)
{
    for (Statement s : allStatements()) {
        SCOPED_TRACE(statementName(s).toStdString());
        EXPECT_EQ(upper(data::scanParamNames(statementText(s))), upper(statementParameters(s)));
    }
}

// The first argument picks the break variant and the second, when false, picks the Permissao
// variant. The text checks then pin what tells them apart: the break texts carry
// RAZAO_SOCIAL_CLIENTE, and the restricted ones filter on U.USUARIO = USER.
TEST(ReportStatements, BillingTextFollowsClientBreakAndRegionPermission)
{
    EXPECT_EQ(billingStatement(true, true), Statement::RelatorioComQuebra);
    EXPECT_EQ(billingStatement(false, true), Statement::RelatorioSemQuebra);
    EXPECT_EQ(billingStatement(true, false), Statement::RelatorioComQuebraPermissao);
    EXPECT_EQ(billingStatement(false, false), Statement::RelatorioSemQuebraPermissao);
    EXPECT_TRUE(statementText(Statement::RelatorioComQuebra).contains("RAZAO_SOCIAL_CLIENTE"));
    EXPECT_FALSE(statementText(Statement::RelatorioSemQuebra).contains("RAZAO_SOCIAL_CLIENTE"));
    EXPECT_TRUE(statementText(Statement::RelatorioSemQuebraPermissao).contains("U.USUARIO = USER"));
}

using Statements = OnEitherBackend<ReportTest>;

// Runs each TEST_P of this suite once per backend, named after the backend.
INSTANTIATE_TEST_SUITE_P(Backends, Statements, ::testing::ValuesIn(erpdb::testing::kBothBackends),
                         erpdb::testing::ByBackend());

// The unbroken text is the reference. It must return more than 50 rows and no RAZAO_SOCIAL_CLIENTE
// column, and its PESO total is what the other texts are measured against.
TEST_P(Statements, BillingTextsRunOverTheDemoPeriod)
{
    const auto base = open(Statement::RelatorioSemQuebra, demoPeriod());
    ASSERT_GT(base->recordCount(), 50);
    EXPECT_EQ(base->findField(QStringLiteral("RAZAO_SOCIAL_CLIENTE")), nullptr);
    const double weight = columnSum(*base, QStringLiteral("PESO"));

    // The break text only adds the client column. It must return as many rows and the same PESO
    // total, so the extra join neither drops nor repeats rows.
    const auto withClient = open(Statement::RelatorioComQuebra, demoPeriod());
    EXPECT_EQ(withClient->recordCount(), base->recordCount());
    EXPECT_NEAR(columnSum(*withClient, QStringLiteral("PESO")), weight, 1e-6);
    withClient->first();
    const QString client =
        withClient->fieldByName(QStringLiteral("RAZAO_SOCIAL_CLIENTE")).asString();
    // Checks the composed client caption of the first row for its " - " separator.
    EXPECT_TRUE(client.contains(QStringLiteral(" - "))) << client.toStdString();

    // KORVA sees every region but the restricted texts still keep to the
    // regions assigned to the user: never more rows than the base text.
    for (Statement s :
         {Statement::RelatorioSemQuebraPermissao, Statement::RelatorioComQuebraPermissao}) {
        const auto restricted = open(s, demoPeriod());
        EXPECT_GT(restricted->recordCount(), 0) << statementName(s).toStdString();
        // The 1e-6 slack keeps a floating-point rounding difference in the sums from failing an
        // otherwise equal total.
        EXPECT_LE(columnSum(*restricted, QStringLiteral("PESO")), weight + 1e-6);
    }
}

// Runs the titles, companies, parameters and cost-object check statements once each on the demo
// period, checking the shape and a few known values of what they return.
TEST_P(Statements, TitlesCompaniesParametersAndCostObjectCheckRun)
{
    const auto titles = open(Statement::Titulo, demoPeriod());
    ASSERT_GT(titles->recordCount(), 0);
    // VALOR_TOTAL on the first row must match the sum of VALOR over all rows, within half a cent.
    EXPECT_NEAR(titles->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat(),
                columnSum(*titles, QStringLiteral("VALOR")), 0.005);
    // The two last columns carry the period itself.
    titles->first();
    // The date parts are compared, because the period bounds are QDate and the columns arrive as
    // date-times.
    EXPECT_EQ(titles->fields(titles->fieldCount() - 2).asDateTime().date(), demoPeriod().inicio);
    EXPECT_EQ(titles->fields(titles->fieldCount() - 1).asDateTime().date(), demoPeriod().fim);

    // Titles of the first client on the first load list of the billing rows.
    const auto billing = open(Statement::RelatorioComQuebra, demoPeriod());
    // Binds the period filters, then the client and load list read from the billing text's current
    // row (its first, since it was just opened). Only the column names are checked, not the rows.
    auto due = std::make_unique<data::TQuery>();
    due->setDatabaseName(QStringLiteral("Data_Base"));
    due->setSqlText(statementText(Statement::Vencimentos));
    bindFilters(*due, demoPeriod());
    due->paramByName(QStringLiteral("CODIGO_CLIENTE"))
        .setAsFloat(billing->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat());
    due->paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))
        .setAsFloat(billing->fieldByName(QStringLiteral("ROMANEIO")).asFloat());
    due->open();
    EXPECT_EQ(due->fieldNames(),
              (QStringList{"NUMERO_TITULO", "DATA_VENCIMENTO", "VALOR", "TOTAL_VALOR"}));

    // Collects every company caption the Empresa text lists, in the order the text returns them.
    const auto companies = openText(statementText(Statement::Empresa));
    QStringList shown;
    for (companies->first(); !companies->eof(); companies->next())
        shown << companies->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    EXPECT_TRUE(shown.contains(QStringLiteral("<TODAS>")));
    // The company 1 entry is its RAZAO_SOCIAL read straight from KORVA_FIS.EMPRESA, prefixed with
    // "( 01) ".
    EXPECT_TRUE(shown.contains(QStringLiteral("( 01) ")
                               + scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM "
                                                       "KORVA_FIS.EMPRESA WHERE "
                                                       "CODIGO_EMPRESA = 1"))
                                     .toString()));
    EXPECT_FALSE(shown.join(u'|').contains(QStringLiteral("( 04)")));  // hidden from KORVA
    // Sorting a copy and comparing it with the original checks that the text already returns the
    // captions in ascending QString order.
    QStringList sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shown, sorted);

    data::TQuery parameters;
    parameters.setDatabaseName(QStringLiteral("Data_Base"));
    parameters.setSqlText(statementText(Statement::Parametros));
    // Company 1 must give "R" in the first column. Company 0 must give either no row or an empty
    // first field, since both compare equal to an empty QString.
    for (const auto &[company, mode] : {std::pair{1.0, "R"}, {0.0, ""}}) {
        // Closes first, so the new CODIGO_EMPRESA value takes effect on the next open instead of
        // reusing the earlier result.
        parameters.close();
        parameters.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(company);
        parameters.open();
        EXPECT_EQ(parameters.isEmpty() ? QString() : parameters.fields(0).asString(),
                  QString::fromLatin1(mode));
    }

    data::TQuery check;
    check.setDatabaseName(QStringLiteral("Data_Base"));
    check.setSqlText(statementText(Statement::ValidaObjetoCusto));
    // An open with rows means the code exists: 112 must be found and 999 must not.
    for (const auto &[code, found] : {std::pair{"112", true}, {"999", false}}) {
        check.close();
        check.paramByName(QStringLiteral("codigo_objeto_custo"))
            .setAsString(QString::fromLatin1(code));
        check.open();
        EXPECT_EQ(!check.isEmpty(), found) << code;
    }
}

// The period's titles, client and load list by client and load list, are
// the rows Q_Vencimentos gives for them, with the same total; on the server
// (where the run prints them) in the same order as well; every pair the
// billing rows name is checked.
TEST_P(Statements, PeriodTitlesAreEachClientsTitles)
{
    // Groups the period's title rows by their first two columns (client and load list). The
    // remaining columns are kept as strings in arrival order, so they can be compared with
    // Vencimentos' four columns.
    const auto period = open(Statement::VencimentosPeriodo, demoPeriod());
    ASSERT_GT(period->recordCount(), 0);
    using Rows = std::vector<QStringList>;
    std::map<std::pair<double, double>, Rows> slices;
    for (period->first(); !period->eof(); period->next()) {
        QStringList row;
        for (int c = 2; c < period->fieldCount(); ++c)
            row << period->fields(c).asString();
        slices[{period->fields(0).asFloat(), period->fields(1).asFloat()}].push_back(row);
    }

    const auto billing = open(Statement::RelatorioComQuebra, demoPeriod());
    data::TQuery due;
    due.setDatabaseName(QStringLiteral("Data_Base"));
    due.setSqlText(statementText(Statement::Vencimentos));
    bindFilters(due, demoPeriod());
    // The billing text repeats a client and load list on several rows. seen makes each pair be
    // checked once, and its final size must exceed 20 so the comparison covers enough pairs.
    std::set<std::pair<double, double>> seen;
    for (billing->first(); !billing->eof(); billing->next()) {
        const std::pair key{billing->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat(),
                            billing->fieldByName(QStringLiteral("ROMANEIO")).asFloat()};
        if (!seen.insert(key).second)
            continue;
        // openClientTitles binds the billing row's client and load list on the reused query and
        // opens it.
        openClientTitles(due, *billing);
        Rows expected;
        for (due.first(); !due.eof(); due.next())
            expected.push_back({due.fields(0).asString(), due.fields(1).asString(),
                                due.fields(2).asString(), due.fields(3).asString()});
        // count() is checked first because operator[] would insert an empty slice. A pair absent
        // from the period text then compares as no rows.
        Rows got = slices.count(key) ? slices[key] : Rows();
        // Only on SQLite are both sides sorted, so there the rows must match as a multiset and not
        // in order.
        if (backend() == Backend::Sqlite) {
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
        }
        EXPECT_EQ(got, expected) << "client " << key.first << ", load list " << key.second;
    }
    EXPECT_GT(seen.size(), 20u);
}

// A filter value v keeps the rows of v; summed over every value of the
// column, the filtered weights give the weight of the unfiltered run (0
// means all, and nothing else is lost or counted twice).
struct PartitionCase {
    const char *name;
    const char *valuesSql;
    double ReportFilters::*member;
};

// The suite parameter is a (backend, case) tuple, so the backend has to come from its first
// element.
class ZeroMeansAll : public ReportTest,
                     public ::testing::WithParamInterface<std::tuple<Backend, PartitionCase>> {
protected:
    Backend backend() const override { return std::get<0>(GetParam()); }
};

TEST_P(ZeroMeansAll, FilteredWeightsAddUpToTheUnfilteredOne)
{
    // Runs the unfiltered text once, then once per listed value with only that filter set, and
    // adds up the PESO totals.
    const PartitionCase &c = std::get<1>(GetParam());
    const double all =
        columnSum(*open(Statement::RelatorioSemQuebra, demoPeriod()), QStringLiteral("PESO"));
    auto values = openText(QString::fromLatin1(c.valuesSql));
    // More than one value and more than one non-empty run are required, so the check is not passed
    // by a single value that holds all rows.
    ASSERT_GT(values->recordCount(), 1);
    double sum = 0;
    int nonEmpty = 0;
    for (values->first(); !values->eof(); values->next()) {
        ReportFilters f = demoPeriod();
        f.*c.member = values->fields(0).asFloat();
        const auto rows = open(Statement::RelatorioSemQuebra, f);
        nonEmpty += rows->isEmpty() ? 0 : 1;
        sum += columnSum(*rows, QStringLiteral("PESO"));
    }
    EXPECT_GT(nonEmpty, 1);
    // The tolerance scales with the total: for all = 5000 it is 1e-6 × 5000 = 0.005. Below 1 it
    // stays at 1e-6.
    EXPECT_NEAR(sum, all, 1e-6 * std::max(1.0, std::abs(all)));
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ZeroMeansAll,
    ::testing::Combine(
        ::testing::ValuesIn(erpdb::testing::kBothBackends),
        ::testing::Values(
            PartitionCase{"Company",
                          "SELECT DISTINCT CODIGO_EMPRESA FROM KORVA_VEN.PEDIDO "
                          "WHERE CODIGO_EMPRESA IS NOT NULL",
                          &ReportFilters::empresa},
            PartitionCase{"Region",
                          "SELECT DISTINCT SEQUENCIAL_REGIAO_VENDA FROM KORVA_VEN.PEDIDO "
                          "WHERE SEQUENCIAL_REGIAO_VENDA IS NOT NULL",
                          &ReportFilters::regiao},
            PartitionCase{"Agent",
                          "SELECT DISTINCT CODIGO_REPRESENTANTE FROM KORVA_VEN.PEDIDO "
                          "WHERE CODIGO_REPRESENTANTE IS NOT NULL",
                          &ReportFilters::representante})),
    [](const auto &info) {
        // Produces names such as Company_ followed by the backend name, so every combination gets
        // its own test name.
        return std::string(std::get<1>(info.param).name) + '_'
               + erpdb::testing::backendName(std::get<0>(info.param));
    });

// Filters on the client of the first unfiltered row.
TEST_P(Statements, ClientFilterKeepsExactlyThatClientsRows)
{
    const auto all = open(Statement::RelatorioSemQuebra, demoPeriod());
    ReportFilters f = demoPeriod();
    f.cliente = all->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat();
    const auto one = open(Statement::RelatorioSemQuebra, f);
    int expected = 0;
    for (all->first(); !all->eof(); all->next())
        expected += all->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat() == f.cliente;
    EXPECT_EQ(one->recordCount(), expected);
    for (one->first(); !one->eof(); one->next())
        EXPECT_EQ(one->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat(), f.cliente);
}

// Cost object 112 ("Atacado") is the cost object of category 4 and the
// ancestor of those of categories 2 and 3.
TEST_P(Statements, CostObjectListWithAndWithoutDescendants)
{
    // Measures the PESO of one category by turning on outrasCategorias and setting categoria.
    auto weightOfCategory = [&](double category) {
        ReportFilters f = demoPeriod();
        f.outrasCategorias = true;
        f.categoria = category;
        return columnSum(*open(Statement::RelatorioSemQuebra, f), QStringLiteral("PESO"));
    };
    // Categories 2 and 4 must carry weight, or the sums below would prove nothing. Category 3 may
    // be zero.
    const double cat2 = weightOfCategory(2), cat3 = weightOfCategory(3), cat4 = weightOfCategory(4);
    ASSERT_GT(cat2, 0);
    ASSERT_GT(cat4, 0);

    // Fills the scratch list with cost object 112 alone.
    setCostObjects({112});
    ReportFilters f = demoPeriod();
    f.objetoCusto = true;
    // With descendants the run must weigh exactly categories 2, 3 and 4 together. Without them it
    // must weigh only category 4.
    f.incluirFilhos = true;
    EXPECT_NEAR(columnSum(*open(Statement::RelatorioSemQuebra, f), QStringLiteral("PESO")),
                cat2 + cat3 + cat4, 1e-6);
    f.incluirFilhos = false;
    EXPECT_NEAR(columnSum(*open(Statement::RelatorioSemQuebra, f), QStringLiteral("PESO")), cat4,
                1e-6);
    // The titles statement must follow the same cost-object filter: its VALOR sum without
    // descendants equals the category 4 titles, within half a cent.
    EXPECT_NEAR(
        columnSum(*open(Statement::Titulo, f), QStringLiteral("VALOR")),
        [&] {
            ReportFilters g = demoPeriod();
            g.outrasCategorias = true;
            g.categoria = 4;
            return columnSum(*open(Statement::Titulo, g), QStringLiteral("VALOR"));
        }(),
        0.005);
}

}  // namespace
}  // namespace korva::billing::testing
