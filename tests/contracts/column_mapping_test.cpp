// The five column-mapping lists of the bank-slip service.
#include "contracts/UDeDadosParaJSON.h"

#include "../support/case_name.h"

#include <gtest/gtest.h>

using namespace korva::contracts;
namespace M = korva::contracts::UDeDadosParaJSON;

namespace {

class ColumnMapping : public ::testing::Test {
protected:
    // initialize before each test and finalize after it, so every test of this fixture sees
    // freshly built lists.
    void SetUp() override { M::initialize(); }
    void TearDown() override { M::finalize(); }
};

using T = TJSONTipoCampo;

// One expected list entry: a getter for the list, the list's expected size, a position in it, and
// the key, data-set column, API field and JSON type at that position.
struct EntryCase {
    const char *label;
    TMappingList *(*list)();
    int count;
    int index;
    const char *key, *dataSetColumn, *apiField;
    TJSONTipoCampo type;
};

// The cases cover the first and last (58 of 59) entries of the title list and an entry with an
// empty key at index 57. They also cover entries of the four smaller lists whose key is set while
// the data-set column and API field are both empty.
const EntryCase kEntryCases[] = {
    {"titulo_local_pagamento", &M::ListaDadosTitulo, 59, 0, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO",
     "TituloLocalPagamento", T::tpString},
    {"titulo_valor", &M::ListaDadosTitulo, 59, 22, "VALOR", "VALOR", "TituloValor", T::tpMoney},
    {"titulo_codigo_protesto", &M::ListaDadosTitulo, 59, 37, "CODIGO_PROTESTO", "CODIGO_PROTESTO",
     "titulocodprotesto", T::tpString},
    {"titulo_tipo_cobranca_without_key", &M::ListaDadosTitulo, 59, 57, "", "", "TituloTipoCobranca",
     T::tpString},
    {"titulo_hibrido_last", &M::ListaDadosTitulo, 59, 58, "hibrido", "hibrido", "hibrido",
     T::tpBoolean},
    {"tipo_impressao", &M::ListaTipoImpressao, 1, 0, "TIPO_IMPRESSAO_PLUGBOLETO",
     "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger},
    {"cedente_email", &M::ListaCedente, 11, 10, "CedenteEmail", "", "", T::tpString},
    {"conta_validacao_ativa", &M::ListaConta, 10, 8, "ContaValidacaoAtiva", "", "", T::tpBoolean},
    {"convenio_conta", &M::ListaConvenio, 15, 8, "Conta", "", "", T::tpInteger},
    {"convenio_densidade_de_remessa", &M::ListaConvenio, 15, 9, "ConvenioDensidaDeRemessa", "", "",
     T::tpInteger},
    {"convenio_nosso_numero_banco", &M::ListaConvenio, 15, 14, "ConvenioNossoNumeroBanco", "", "",
     T::tpBoolean},
};

class MappingEntry : public ColumnMapping, public ::testing::WithParamInterface<EntryCase> {};

}  // namespace

TEST_P(MappingEntry, ListsHoldTheirEntriesInOrder)
{
    const EntryCase &c = GetParam();
    // The getter is called through its pointer after SetUp's initialize, so a null here means that
    // list was never built.
    TMappingList *list = c.list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), c.count);
    // Expected texts are Latin-1 literals turned into QString, so an empty literal compares
    // against an empty key.
    EXPECT_EQ(list->key(c.index), QString::fromLatin1(c.key));
    const TDeDadosParaJSON *o = list->object(c.index);
    EXPECT_EQ(o->NomeColunaDataSet(), QString::fromLatin1(c.dataSetColumn));
    EXPECT_EQ(o->NomeColunaAPI(), QString::fromLatin1(c.apiField));
    EXPECT_EQ(o->TipoDoCampoJSON(), c.type);
}

INSTANTIATE_TEST_SUITE_P(Lists, MappingEntry, ::testing::ValuesIn(kEntryCases),
                         korva::testing::ByLabel());

TEST_F(ColumnMapping, TheEmptyKeyFindsTheFirstFieldWithoutADataSetColumn)
{
    TMappingList *list = M::ListaDadosTitulo();
    // indexOf returns the first match. Index 57 also has an empty key, but 25 comes first.
    const int first = list->indexOf(QString());
    ASSERT_EQ(first, 25);
    EXPECT_EQ(list->object(first)->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
    int withoutColumn = 0;
    for (int i = 0; i < list->count(); ++i)
        withoutColumn += list->object(i)->NomeColunaDataSet().isEmpty();
    EXPECT_EQ(withoutColumn, 26);
    // Dates travel as text; no entry uses the numeric or date types.
    for (TMappingList *l : {M::ListaDadosTitulo(), M::ListaTipoImpressao(), M::ListaCedente(),
                            M::ListaConta(), M::ListaConvenio()})
        for (int i = 0; i < l->count(); ++i)
            for (TJSONTipoCampo unused :
                 {TJSONTipoCampo::tpNumeric, TJSONTipoCampo::tpDate, TJSONTipoCampo::tpDateTime})
                EXPECT_NE(l->object(i)->TipoDoCampoJSON(), unused) << tipoCampoName(unused);
}

// This is a plain TEST rather than the fixture, because it drives initialize and finalize itself
// and checks the state between calls.
TEST(ColumnMappingLifecycle, InitializeOnceAndFinalizeClearsEveryReference)
{
    M::initialize();
    TMappingList *first = M::ListaDadosTitulo();
    M::initialize();  // already built: nothing is added
    // The same pointer after a second initialize shows the list was neither rebuilt nor replaced.
    EXPECT_EQ(M::ListaDadosTitulo(), first);
    EXPECT_EQ(first->count(), 59);
    M::finalize();
    // After finalize, every one of the five getters returns null, not a dangling list.
    EXPECT_EQ(M::ListaDadosTitulo(), nullptr);
    EXPECT_EQ(M::ListaTipoImpressao(), nullptr);
    EXPECT_EQ(M::ListaCedente(), nullptr);
    EXPECT_EQ(M::ListaConta(), nullptr);
    EXPECT_EQ(M::ListaConvenio(), nullptr);
    M::finalize();  // a second unload is harmless
    M::initialize();
    // Loading again after an unload rebuilds the lists; ListaConvenio is back to 15 entries.
    EXPECT_EQ(M::ListaConvenio()->count(), 15);
    M::finalize();
}
