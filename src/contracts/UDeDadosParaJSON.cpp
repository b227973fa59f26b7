/*
 * Builds five process-wide lists that describe fields for a JSON payload and owns their objects.
 * Two lists are keyed by a data-set column, and each entry carries that column, the service field
 * name and a field type. The other three are keyed by the service field, and their entries carry
 * only the type. initialize builds all five once, the accessors return the current pointers, and
 * finalize frees each entry and list and nulls its pointer, after which initialize can build them
 * again; TMappingList owns the objects added to it and deletes them in freeObjects or its
 * destructor.
 */
#include "contracts/UDeDadosParaJSON.h"

namespace korva::contracts {

const char *tipoCampoName(TJSONTipoCampo tipo)
{
    // Each enumerator gets its own name; a value outside them, such as one cast from an unlisted
    // integer, falls through to "?".
    switch (tipo) {
    case TJSONTipoCampo::tpString:
        return "tpString";
    case TJSONTipoCampo::tpNumeric:
        return "tpNumeric";
    case TJSONTipoCampo::tpInteger:
        return "tpInteger";
    case TJSONTipoCampo::tpBoolean:
        return "tpBoolean";
    case TJSONTipoCampo::tpDate:
        return "tpDate";
    case TJSONTipoCampo::tpDateTime:
        return "tpDateTime";
    case TJSONTipoCampo::tpMoney:
        return "tpMoney";
    }
    return "?";
}

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

// Deletes any objects still held, so a list dropped without release does not leak them.
TMappingList::~TMappingList()
{
    freeObjects();
}

// Appends without checking for the key, so keys may repeat, as rows without a data-set column do;
// ownership of object passes to the list.
void TMappingList::add(const QString &key, TDeDadosParaJSON *object)
{
    m_items.append({key, object});
}

int TMappingList::indexOf(const QString &key) const
{
    // Scans in insertion order, so for a repeated key the earliest entry wins; returns -1 when no
    // key matches.
    for (int i = 0; i < count(); ++i)
        if (m_items.at(i).first == key)
            return i;
    return -1;
}

void TMappingList::freeObjects()
{
    for (auto &item : m_items) {
        // The slot is nulled before the delete so no entry holds a freed pointer while it runs;
        // clearing afterwards makes a second call, such as the destructor after release, do
        // nothing.
        TDeDadosParaJSON *old = item.second;
        item.second = nullptr;
        delete old;
    }
    m_items.clear();
}

namespace UDeDadosParaJSON {

namespace {

using T = TJSONTipoCampo;

struct Row {
    const char *dataSetColumn;  // empty: the entry only declares a service field
    const char *apiField;
    T type;
};

// Bill fields, keyed by the data-set column.
const Row kDadosTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
    {"CEP", "SacadoEnderecoCep", T::tpString},
    {"CIDADE", "SacadoEnderecoCidade", T::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
    {"UF", "SacadoEnderecoUf", T::tpString},
    {"NOME_CLIENTE", "SacadoNome", T::tpString},
    {"SacadoTelefone", "SacadoTelefone", T::tpString},
    {"SacadoCelular", "SacadoCelular", T::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
    {"VALOR", "TituloValor", T::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
    {"", "TituloCodDesconto", T::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
    {"", "TituloCodDesconto2", T::tpString},
    {"", "TituloDataDesconto2", T::tpString},
    {"", "TituloValorDescontoTaxa2", T::tpString},
    {"", "TituloCodigoJuros", T::tpString},
    {"", "TituloDataJuros", T::tpString},
    {"", "TituloValorJuros", T::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", T::tpString},
    {"TituloDataMulta", "TituloDataMulta", T::tpString},
    {"MULTA", "TituloValorMultaTaxa", T::tpString},
    {"CODIGO_PROTESTO", "titulocodprotesto", T::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
    {"", "TituloCodBaixaDevolucao", T::tpString},
    {"", "TituloPrazoBaixa", T::tpString},
    {"", "TituloSacadorAvalista", T::tpString},
    {"", "TituloSacadorAvalistaEndereco", T::tpString},
    {"", "TituloSacadorAvalistaCidade", T::tpString},
    {"", "TituloSacadorAvalistaCEP", T::tpString},
    {"", "TituloSacadorAvalistaUF", T::tpString},
    {"", "TituloInscricaoSacadorAvalista", T::tpString},
    {"", "TituloEmissaoBoleto", T::tpString},
    {"", "TituloCategoria", T::tpString},
    {"", "TituloPostagemBoleto", T::tpString},
    {"", "TituloCodEmissaoBloqueto", T::tpString},
    {"", "TituloOutrosAcrescimos", T::tpString},
    {"", "TituloInformacoesAdicionais", T::tpString},
    {"", "TituloInstrucoes", T::tpString},
    {"", "TituloParcela", T::tpString},
    {"", "TituloVariacaoCarteira", T::tpString},
    {"", "TituloCodigoReferencia", T::tpString},
    {"", "TituloTipoCobranca", T::tpString},
    {"hibrido", "hibrido", T::tpBoolean},
};

// A one-entry list kept apart from the bill fields, with its own accessor.
const Row kTipoImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger},
};

// Record fields keyed by the service field; the object carries the type only.
struct Field {
    const char *apiField;
    T type;
};

// The three Field tables go through byField, so their entries have no column or service name of
// their own, and the key is the only name.
const Field kCedente[] = {
    {"CedenteRazaoSocial", T::tpString},
    {"CedenteNomeFantasia", T::tpString},
    {"CedenteCPFCNPJ", T::tpString},
    {"CedenteEnderecoLogradouro", T::tpString},
    {"CedenteEnderecoNumero", T::tpString},
    {"CedenteEnderecoComplemento", T::tpString},
    {"CedenteEnderecoBairro", T::tpString},
    {"CedenteEnderecoCEP", T::tpString},
    {"CedenteEnderecoCidadeIBGE", T::tpString},
    {"CedenteTelefone", T::tpString},
    {"CedenteEmail", T::tpString},
};

const Field kConta[] = {
    {"ContaCodigoBanco", T::tpString},        {"ContaAgencia", T::tpString},
    {"ContaAgenciaDV", T::tpString},          {"ContaNumero", T::tpString},
    {"ContaNumeroDV", T::tpString},           {"ContaTipo", T::tpString},
    {"ContaCodigoBeneficiario", T::tpString}, {"ContaCodigoEmpresa", T::tpString},
    {"ContaValidacaoAtiva", T::tpBoolean},    {"ContaImpressaoAtualizada", T::tpBoolean},
};

const Field kConvenio[] = {
    {"ConvenioNumero", T::tpString},
    {"ConvenioDescricao", T::tpString},
    {"ConvenioCarteira", T::tpString},
    {"ConvenioEspecie", T::tpString},
    {"ConvenioPadraoCNAB", T::tpString},
    {"ConvenioReiniciarDiariamente", T::tpBoolean},
    {"ConvenioNumeroRemessa", T::tpString},
    {"ConvenioUtilizaVan", T::tpBoolean},
    {"Conta", T::tpInteger},
    {"ConvenioDensidaDeRemessa", T::tpInteger},
    {"ConvenioApiId", T::tpString},
    {"ConvenioApiKey", T::tpString},
    {"ConvenioApiSecret", T::tpString},
    {"ConvenioEstacao", T::tpString},
    {"ConvenioNossoNumeroBanco", T::tpBoolean},
};

// Null until initialize and again after finalize; the accessors hand these out as they are.
TMappingList *g_dadosTitulo = nullptr;
TMappingList *g_tipoImpressao = nullptr;
TMappingList *g_cedente = nullptr;
TMappingList *g_conta = nullptr;
TMappingList *g_convenio = nullptr;

template <std::size_t N>
TMappingList *byColumn(const Row (&rows)[N])
{
    // Example: {"VALOR", "TituloValor", tpMoney} becomes key VALOR, with an object that names both
    // and is typed tpMoney.
    auto *list = new TMappingList;
    for (const Row &r : rows)
        list->add(QString::fromLatin1(r.dataSetColumn),
                  new TDeDadosParaJSON(QString::fromLatin1(r.dataSetColumn),
                                       QString::fromLatin1(r.apiField), r.type));
    return list;
}

template <std::size_t N>
TMappingList *byField(const Field (&fields)[N])
{
    auto *list = new TMappingList;
    // Example: {"Conta", tpInteger} becomes key Conta, with an object whose names are empty and
    // whose type is tpInteger.
    for (const Field &f : fields)
        list->add(QString::fromLatin1(f.apiField),
                  new TDeDadosParaJSON(QString(), QString(), f.type));
    return list;
}

void release(TMappingList *&list)
{
    // A null pointer returns at once, so finalize before initialize, or twice in a row, does
    // nothing.
    if (!list)
        return;
    // Freed here and then deleted; the destructor's own freeObjects finds the list empty.
    list->freeObjects();
    TMappingList *old = list;
    // The global is nulled through the reference before the delete, so its accessor returns null
    // from then on.
    list = nullptr;
    delete old;
}

}  // namespace

void initialize()
{
    // All five lists are set together here and cleared together in finalize, so checking the first
    // one tells whether they exist.
    if (g_dadosTitulo)
        return;
    g_dadosTitulo = byColumn(kDadosTitulo);
    g_tipoImpressao = byColumn(kTipoImpressao);
    g_cedente = byField(kCedente);
    g_conta = byField(kConta);
    g_convenio = byField(kConvenio);
}

void finalize()
{
    release(g_dadosTitulo);
    release(g_tipoImpressao);
    release(g_cedente);
    release(g_conta);
    release(g_convenio);
}

// Each accessor returns the list without transferring it; the caller must not delete it, since
// release does.
TMappingList *ListaDadosTitulo()
{
    return g_dadosTitulo;
}
TMappingList *ListaTipoImpressao()
{
    return g_tipoImpressao;
}
TMappingList *ListaCedente()
{
    return g_cedente;
}
TMappingList *ListaConta()
{
    return g_conta;
}
TMappingList *ListaConvenio()
{
    return g_convenio;
}

}  // namespace UDeDadosParaJSON
}  // namespace korva::contracts
