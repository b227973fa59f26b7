// The five column-mapping lists of the bank-slip service.
#include "lookup/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace korva::lookup;
namespace M = korva::lookup::UDeDadosParaJSON;

namespace {

class ColumnMapping : public ::testing::Test {
protected:
    void SetUp() override { M::initialize(); }
    void TearDown() override { M::finalize(); }
};

}  // namespace

TEST_F(ColumnMapping, ListsHoldTheirEntriesInOrder)
{
    struct Case {
        TMappingList *list;
        int count;
        int index;
        const char *key, *dataSetColumn, *apiField;
        TJSONTipoCampo type;
    };
    using T = TJSONTipoCampo;
    const Case cases[] = {
        {M::ListaDadosTitulo(), 59, 0, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento",
         T::tpString},
        {M::ListaDadosTitulo(), 59, 22, "VALOR", "VALOR", "TituloValor", T::tpMoney},
        {M::ListaDadosTitulo(), 59, 37, "CODIGO_PROTESTO", "CODIGO_PROTESTO", "titulocodprotesto",
         T::tpString},
        {M::ListaDadosTitulo(), 59, 57, "", "", "TituloTipoCobranca", T::tpString},
        {M::ListaDadosTitulo(), 59, 58, "hibrido", "hibrido", "hibrido", T::tpBoolean},
        {M::ListaTipoImpressao(), 1, 0, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO",
         "TipoImpressao", T::tpInteger},
        {M::ListaCedente(), 11, 10, "CedenteEmail", "", "", T::tpString},
        {M::ListaConta(), 10, 8, "ContaValidacaoAtiva", "", "", T::tpBoolean},
        {M::ListaConvenio(), 15, 8, "Conta", "", "", T::tpInteger},
        {M::ListaConvenio(), 15, 9, "ConvenioDensidaDeRemessa", "", "", T::tpInteger},
        {M::ListaConvenio(), 15, 14, "ConvenioNossoNumeroBanco", "", "", T::tpBoolean},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.list, nullptr);
        EXPECT_EQ(c.list->count(), c.count);
        EXPECT_EQ(c.list->key(c.index), QString::fromLatin1(c.key));
        const TDeDadosParaJSON *o = c.list->object(c.index);
        EXPECT_EQ(o->NomeColunaDataSet(), QString::fromLatin1(c.dataSetColumn));
        EXPECT_EQ(o->NomeColunaAPI(), QString::fromLatin1(c.apiField));
        EXPECT_EQ(o->TipoDoCampoJSON(), c.type);
    }
}

TEST_F(ColumnMapping, TheEmptyKeyFindsTheFirstFieldWithoutADataSetColumn)
{
    TMappingList *list = M::ListaDadosTitulo();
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

TEST(ColumnMappingLifecycle, InitializeOnceAndFinalizeClearsEveryReference)
{
    M::initialize();
    TMappingList *first = M::ListaDadosTitulo();
    M::initialize();  // already built: nothing is added
    EXPECT_EQ(M::ListaDadosTitulo(), first);
    EXPECT_EQ(first->count(), 59);
    M::finalize();
    EXPECT_EQ(M::ListaDadosTitulo(), nullptr);
    EXPECT_EQ(M::ListaTipoImpressao(), nullptr);
    EXPECT_EQ(M::ListaCedente(), nullptr);
    EXPECT_EQ(M::ListaConta(), nullptr);
    EXPECT_EQ(M::ListaConvenio(), nullptr);
    M::finalize();  // a second unload is harmless
    M::initialize();
    EXPECT_EQ(M::ListaConvenio()->count(), 15);
    M::finalize();
}
