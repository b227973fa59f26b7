// The billing statement's rules on hand-made orders (edge_fixture.cpp), one
// client per case: valuation, pieces net of returns, discount, category and
// cost-object filters, the user's regions and the ICMS ST subquery.
#include "report_fixture.h"

#include "platform/data/database_error.h"

namespace korva::billing::testing {
namespace {

// One row of kCases. Each case runs against its own client on the hand-made database.
struct EdgeCase {
    const char *name;
    int client;
    Statement statement;
    void (*adjust)(ReportFilters &);  // may be null
    int rows;                         // expected row count (ignored when error is set)
    const char *column;               // checked on the first row when set
    double value;
    const char *error = nullptr;  // expected start of the error message
};

void noFilter(ReportFilters &) {}
// With the other-categories option on and no category given, every category is listed.
void everyCategory(ReportFilters &f)
{
    f.outrasCategorias = true;
    f.categoria = 0;
}
// Turns the cost-object filter on without giving any list.
void emptyCostObjectList(ReportFilters &f)
{
    f.objetoCusto = true;
}
// Swaps the dates, so the period runs from 30 April back to 1 March 2024.
void endBeforeStart(ReportFilters &f)
{
    std::swap(f.inicio, f.fim);
}

// The expected values follow the valuation in base_totals.cpp. For example, 10 pieces × 3.333 net
// weight (at price 1) plus 1.10 of ICMS ST gives 34.43, and an item never shipped is worth only
// its 1.10 of ICMS ST.
const EdgeCase kCases[] = {
    {"KgWithoutWeightIsPiecesTimesNetWeight", 101, Statement::RelatorioSemQuebra, noFilter, 1,
     "TOTAL_VENDA_ITEM", 10 * 3.333 + 1.10},
    {"NotShippedIsWorthItsIcmsStOnly", 102, Statement::RelatorioSemQuebra, noFilter, 1,
     "TOTAL_VENDA_ITEM", 1.10},
    {"ReturnedKilogramsBecomePieces", 103, Statement::RelatorioSemQuebra, noFilter, 1, "QUANTIDADE",
     8.5},
    {"FirstNonZeroDiscountCounts", 104, Statement::RelatorioSemQuebra, noFilter, 1, "DESCONTO", 5},
    {"MissingIcmsStRowCountsAsZero", 105, Statement::RelatorioSemQuebra, noFilter, 1,
     "TOTAL_VENDA_ITEM", 15},
    {"SalesOnlyWithoutOtherCategories", 106, Statement::RelatorioSemQuebra, noFilter, 0, nullptr,
     0},
    {"OtherCategoriesWithZeroListEveryCategory", 106, Statement::RelatorioSemQuebra, everyCategory,
     1, nullptr, 0},
    {"EmptyCostObjectListGivesNoRows", 101, Statement::RelatorioSemQuebra, emptyCostObjectList, 0,
     nullptr, 0},
    {"EmptyCostObjectListGivesNoTitles", 101, Statement::Titulo, emptyCostObjectList, 0, nullptr,
     0},
    {"PeriodEndingBeforeItStartsGivesNoRows", 101, Statement::RelatorioSemQuebra, endBeforeStart, 0,
     nullptr, 0},
    {"ClientOutsideTheUsersRegionsInTheBaseText", 200, Statement::RelatorioSemQuebra, noFilter, 1,
     nullptr, 0},
    {"ClientOutsideTheUsersRegionsIsLeftOut", 200, Statement::RelatorioSemQuebraPermissao, noFilter,
     0, nullptr, 0},
    {"ClientOutsideTheUsersRegionsIsLeftOutWithClientColumn", 200,
     Statement::RelatorioComQuebraPermissao, noFilter, 0, nullptr, 0},
    {"ClientInsideTheUsersRegions", 101, Statement::RelatorioComQuebraPermissao, noFilter, 1,
     nullptr, 0},
    {"TwoIcmsStRowsOfOneProductFail", 107, Statement::RelatorioSemQuebra, noFilter, 0, nullptr, 0,
     "ORA-01427"},
};

class EdgeCases : public ReportTest, public ::testing::WithParamInterface<EdgeCase> {
protected:
    QString databaseFile() const override { return edgeFixtureFile(); }
};

TEST_P(EdgeCases, BillingStatementGives)
{
    const EdgeCase &c = GetParam();
    ReportFilters f;
    // Both ends are fixed, so the cases do not depend on today's date.
    f.inicio = QDate(2024, 3, 1);
    f.fim = QDate(2024, 4, 30);
    f.cliente = c.client;
    c.adjust(f);
    if (c.error) {
        // On the error path, only a DatabaseError is caught. Any other exception escapes and gtest
        // reports it as a failure.
        try {
            open(c.statement, f);
            ADD_FAILURE() << "the statement ran";
        } catch (const data::DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.error)))
                << e.message().toStdString();
        }
        // The row checks do not apply when an error was expected.
        return;
    }
    const auto rows = open(c.statement, f);
    // ASSERT stops the test here if the count differs, so first() never runs on an empty result.
    ASSERT_EQ(rows->recordCount(), c.rows);
    if (c.column) {
        rows->first();
        // Tolerance of 1e-9 for floating-point sums.
        EXPECT_NEAR(rows->fieldByName(QString::fromLatin1(c.column)).asFloat(), c.value, 1e-9);
    }
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Orders, EdgeCases, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korva::billing::testing
