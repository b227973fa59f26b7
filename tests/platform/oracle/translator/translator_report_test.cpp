// The report's billing statement on a small order: the rows Oracle gives,
// including the outer joins to a missing carrier and team, the valuation
// rules, the analytic totals and the cost-object tree filter.
#include "translator_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korva::oracle::testing {
namespace {

// Reads the named file under the corpus directory of KORVA_SOURCE_DIR whole into a string, in the
// "/"-separated form that TranslatorDb::script takes.
std::string corpus(const char *name)
{
    std::ifstream in(std::filesystem::path(KORVA_SOURCE_DIR)
                     / "tests/platform/oracle/translator/corpus" / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One order, 1000, with two items whose products 501 and 502 match the two items of note 1.
// OBJETO_CUSTO is a chain: 11 under 10, and 12 under 11. ROMANEIO 7 and the note item for 502 each
// carry a NULL.
const char *const kOrder = R"(
INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (10, 'Raiz', NULL)
/
INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (11, 'Filho', 10)
/
INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (12, 'Neto', 11)
/
INSERT INTO KORVA_VEN.CATEGORIA_PEDIDO VALUES (1, 'Venda', 'V', 11)
/
INSERT INTO KORVA_FIN.REPRESENTANTE VALUES (15, 1, 'Agente A', 1)
/
INSERT INTO KORVA_FIN.CLIENTE VALUES (100, 'Cliente SA', 'Cli', '1', 3)
/
INSERT INTO KORVA_VEN.ROMANEIO VALUES (7, 'AAA1111', NULL)
/
INSERT INTO KORVA_VEN.PRODUTO VALUES (1, 501, 'Picanha', 'KG', 2.5)
/
INSERT INTO KORVA_VEN.PRODUTO VALUES (2, 502, 'Caixa', 'UN', 2)
/
INSERT INTO KORVA_VEN.PEDIDO VALUES (1000, 1, '2024-03-05 10:00:00', 7, 15, 100, 3, NULL, 1, NULL, 'F', 0, 5, 7)
/
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (1000, 1, 4, 0, 4, 0, 3.333, 3.5, 1)
/
INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (1000, 2, 10, 20, 10, 3, 1.005, 1, 1)
/
INSERT INTO KORVA_MAT.NOTA_SAIDA VALUES (1, 1000, 'N')
/
INSERT INTO KORVA_NFE.ITEM_NOTA VALUES (1, 501, 1.10)
/
INSERT INTO KORVA_NFE.ITEM_NOTA VALUES (1, 502, NULL)
)";

// Every filter except the billing dates and the cost object is 0. With costObject 0, the NoFilter
// case expects both item rows. The dates span March 2024, so they include the order's 2024-03-05.
Binds filters(long long costObject, const char *children)
{
    return {{"CODIGO_REPRESENTANTE", 0LL},
            {"CODIGO_EQUIPE_VENDA", 0LL},
            {"SEQUENCIAL_REGIAO_VENDA", 0LL},
            {"DATA_FATURAMENTO_INICIO", std::string("2024-03-01 00:00:00")},
            {"DATA_FATURAMENTO_FIM", std::string("2024-03-31 00:00:00")},
            {"CATEGORIA", 0LL},
            {"SEQUENCIAL_CATEGORIA", 0LL},
            {"CODIGO_EMPRESA", 0LL},
            {"CODIGO_CLIENTE", 0LL},
            {"CODIGO_OBJETO_CUSTO", costObject},
            {"INCLUIR_FILHOS", std::string(children)}};
}

// Both items of order 1000, one row each, with fields joined by '|' and rows by ';', as
// TranslatorDb::run renders them.
const char *const kBothRows =
    "2024-03-05 00:00:00|7|AAA1111|15|100|Agente A|501| 00000501 - Picanha|0|20|20|3.33|3.5|34.43|66.6|10.1|4|12|12| - |5;"
    "2024-03-05 00:00:00|7|AAA1111|15|100|Agente A|502| 00000502 - Caixa|20|20|20|1.01|1|10.05|14.14|10.1|8.5|12|12| - |5";

// One cost-object filter: the two binds it sets, the rows put in KORVA.CLAUSULA_IN before the
// statement runs, and the rows the statement must give.
struct FilterCase {
    const char *name;
    long long costObject;
    const char *children;
    std::vector<int> scratch;  // NUMERO values under CHAVE 1
    const char *expected;
};

// Each FilterCase is paired with each backend.
class BillingStatement : public ::testing::TestWithParam<std::tuple<FilterCase, Backend>> {};

TEST_P(BillingStatement, GivesOraclesRows)
{
    const auto &[c, backend] = GetParam();
    TranslatorDb db(backend);
    // The schema comes first because the order's INSERTs need its tables.
    db.script(corpus("schema.sql"));
    db.script(kOrder);
    // The result of each scratch INSERT is not checked; a failed one shows only as wrong rows
    // later.
    for (int numero : c.scratch)
        db.run("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, " + std::to_string(numero)
               + ")");
    // The statement run here is the report's own SQL file, read from the source tree.
    std::ifstream file(std::filesystem::path(KORVA_SOURCE_DIR)
                       / "src/billing/layouts/statements/Q_RelatorioSemQuebra.sql");
    std::stringstream billing;
    billing << file.rdbuf();
    EXPECT_EQ(db.run(billing.str(), filters(c.costObject, c.children)), c.expected);
}

// Over the chain 10, 11, 12: listing 10 with "S" keeps both rows, listing 10 with "N" keeps none,
// and listing 12 and 11 with "N" keeps both, so the rows depend on 11 itself being listed. An
// empty list with costObject 1 keeps nothing, even with "S".
INSTANTIATE_TEST_SUITE_P(
    CostObjects, BillingStatement,
    ::testing::Combine(
        ::testing::Values(FilterCase{"NoFilter", 0, "N", {}, kBothRows},
                          FilterCase{"ListedAncestorWithDescendants", 1, "S", {10}, kBothRows},
                          FilterCase{"ListedAncestorOnly", 1, "N", {10}, ""},
                          FilterCase{"ListedItself", 1, "N", {12, 11}, kBothRows},
                          FilterCase{"EmptyListWithDescendants", 1, "S", {}, ""}),
        ::testing::Values(Backend::Sqlite, Backend::Postgres)),
    [](const auto &info) {
        // Names such as ListedItself_Postgres join the case and backend with '_', because gtest
        // parameter names allow only letters, digits and underscores.
        return std::string(std::get<0>(info.param).name) + "_"
               + backendName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace korva::oracle::testing
