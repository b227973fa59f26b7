// What the thirteen contract modules register: counts, interfaces, the exact
// element registrations of sample operations of every service, and the
// identities of shared and element types.
#include "qt_print.h"

#include "contracts/contract_report.h"
#include "contracts/contracts.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"

#include "../support/case_name.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::soap;

namespace {

// Prefix of the data-contract namespaces; ns() appends a CLR namespace name to it.
const QString kDC = QStringLiteral("http://schemas.datacontract.org/2004/07/");
const QString kTempuri = QStringLiteral("http://tempuri.org/");

// Registration happens once for the whole suite and is undone after its last test. Every fixture
// derived from this one reads the same registries and must not unregister them.
class Registered : public ::testing::Test {
protected:
    static void SetUpTestSuite() { contracts::registerAll(); }
    static void TearDownTestSuite() { contracts::unregisterAll(); }

    // The MethodInfo and ParamInfo calls of one operation, in order.
    static QStringList operationCalls(const QString &iface, const QString &op)
    {
        // Both prefixes end in ", ", so an operation name only matches itself.
        // "BuscarCargasPorTransportador" does not pick up the lines of
        // "BuscarCargasPorTransportadorV2". Journal order is kept, so the method line comes before
        // its parameters.
        QStringList out;
        const QString a = QStringLiteral("RegisterMethodInfo(%1, %2, ").arg(iface, op);
        const QString b = QStringLiteral("RegisterParamInfo(%1, %2, ").arg(iface, op);
        for (const QString &line : InvRegistry().journal())
            if (line.startsWith(a) || line.startsWith(b))
                out << line;
        return out;
    }

    static QString method(const QString &iface, const QString &op, const QString &ret)
    {
        // Builds the exact method line as the journal writes it. Only the interface, the operation
        // and the return name change from one operation to another.
        return QStringLiteral("RegisterMethodInfo(%1, %2, '', '[ReturnName=\"%3\"]', 5)")
            .arg(iface, op, ret);
    }
    static QString param(const QString &iface, const QString &op, const QString &p,
                         const QString &attrs, int options)
    {
        // The four-argument arg fills %1 to %4 in one pass, so text inside attrs is not
        // substituted again. The second arg then fills %5, the lowest marker left.
        return QStringLiteral("RegisterParamInfo(%1, %2, %3, '', '%4', %5)")
            .arg(iface, op, p, attrs)
            .arg(options);
    }
    static QString ns(const QString &clr)
    {
        // For example, ns("Dominio.Enumeradores") gives the Namespace attribute holding the prefix
        // followed by "Dominio.Enumeradores".
        return QStringLiteral("[Namespace=\"%1\"]").arg(kDC + clr);
    }
    static QString result(const QString &iface, const QString &op)
    {
        // The result element is the operation name plus "Result", in the ZUV.WebService contract
        // namespace, with options 4.
        return param(iface, op, op + QStringLiteral("Result"), ns(QStringLiteral("ZUV.WebService")),
                     4);
    }
};

}  // namespace

// There is one line per module in the order the modules load. The list is compared whole, so a
// reordered, missing or extra module fails.
TEST_F(Registered, SummaryCountsPerModuleInLoadOrder)
{
    // ApisulLog: the risk-management service's type listing holds 44 complex
    // types (BaseModeloIntegracao included); all of them are registered.
    const QStringList expected = {
        QStringLiteral("WSIntegracaoRavex interfaces=3 operations=49 complex=31 arrays=16 enums=0"),
        QStringLiteral(
            "WSIntegracaoSafeTrace interfaces=1 operations=1 complex=0 arrays=0 enums=0"),
        QStringLiteral("WS_CEP interfaces=1 operations=9 complex=1 arrays=1 enums=0"),
        QStringLiteral("U_AverbacaoSeguroATM interfaces=1 operations=7 complex=0 arrays=0 enums=0"),
        QStringLiteral(
            "U_RoterizacaoVisilogWS interfaces=1 operations=3 complex=0 arrays=0 enums=0"),
        QStringLiteral("ApisulLog interfaces=1 operations=12 complex=44 arrays=19 enums=0"),
        QStringLiteral("WSCargas interfaces=1 operations=101 complex=234 arrays=89 enums=91"),
        QStringLiteral("WSNFe interfaces=1 operations=34 complex=87 arrays=30 enums=50"),
        QStringLiteral("WSCTe interfaces=1 operations=42 complex=119 arrays=49 enums=62"),
        QStringLiteral("WSMDFe interfaces=1 operations=11 complex=47 arrays=17 enums=32"),
        QStringLiteral("InvoiceCareServices1 interfaces=1 operations=2 complex=0 arrays=0 enums=0"),
        QStringLiteral("WS_MDE interfaces=1 operations=9 complex=1 arrays=1 enums=0"),
        QStringLiteral("WS_PamCard interfaces=1 operations=1 complex=2 arrays=1 enums=0"),
    };
    // Each line holds the counts of interfaces, operations, complex types, arrays and enumerations
    // for one module.
    EXPECT_EQ(contracts::summaryLines(), expected);
    // Every WCF-style complex type has its element class.
    EXPECT_EQ(contracts::countsOf(QStringLiteral("WSCargas")).elements, 234);
    // This module registers no complex types, yet reports two text entries.
    EXPECT_EQ(contracts::countsOf(QStringLiteral("InvoiceCareServices1")).texts, 2);
}

namespace {

// One endpoint is shared as the namespace of all three tracking bindings. It is also the namespace
// the ArrayItemName cases use when no contract namespace is given.
const QString kRavex = QStringLiteral("http://sivirafull.provider.invalid/sivirafull/Service.asmx");

// An empty action means the interface registers an empty default SOAP action. document is whether
// the invoke options equal ioDocument.
struct InterfaceCase {
    const char *iface;
    QString ns;
    const char *encoding;
    QString action;
    bool document;
};

// In load order.
const InterfaceCase kInterfaceCases[] = {
    {"SiviraFullWebServiceSoap", kRavex, "utf-8", kRavex + QStringLiteral("/%operationName%"),
     true},
    {"SiviraFullWebServiceHttpGet", kRavex, "utf-8", {}, false},
    {"SiviraFullWebServiceHttpPost", kRavex, "utf-8", {}, false},
    {"LeitorCarnesWS", QStringLiteral("http://safetrace.provider.invalid/"), "UTF-8", {}, true},
    {"ISDMCep", QStringLiteral("urn:U_SDM-ISDMCep"), "utf-8",
     QStringLiteral("urn:U_SDM-ISDMCep#%operationName%"), false},
    {"ATMWebSvrPortType", QStringLiteral("urn:ATMWebSvr"), "ISO-8859-1",
     QStringLiteral("urn:ATMWebSvr#%operationName%"), false},
    {"VisiLog_Rotas_PRO_WSSoap", kTempuri, "utf-8", kTempuri + QStringLiteral("%operationName%"),
     true},
    {"ISMP", kTempuri, "utf-8", kTempuri + QStringLiteral("ISMP/%operationName%"), true},
    {"ICargas", kTempuri, "utf-8", kTempuri + QStringLiteral("ICargas/%operationName%"), true},
    {"INFe", kTempuri, "utf-8", kTempuri + QStringLiteral("INFe/%operationName%"), true},
    {"ICTe", kTempuri, "utf-8", kTempuri + QStringLiteral("ICTe/%operationName%"), true},
    {"IMDFe", kTempuri, "utf-8", kTempuri + QStringLiteral("IMDFe/%operationName%"), true},
    {"InvoiceCareServicesSoap", kTempuri, "utf-8", kTempuri + QStringLiteral("%operationName%"),
     true},
    {"ISDM", QStringLiteral("urn:U_SDM-ISDM"), "utf-8",
     QStringLiteral("urn:U_SDM-ISDM#%operationName%"), false},
    {"WSTransacional", QStringLiteral("http://pamcard.provider.invalid"), "", {}, true},
};

class RegisteredInterface : public Registered,
                            public ::testing::WithParamInterface<InterfaceCase> {};

}  // namespace

TEST_P(RegisteredInterface, CarriesNamespaceEncodingActionAndStyle)
{
    const InterfaceCase &c = GetParam();
    // Interfaces are found by name, so a null here means the interface was not registered at all.
    const InterfaceRegistration *r = InvRegistry().find(QString::fromLatin1(c.iface));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nameSpace, c.ns);
    EXPECT_EQ(r->encoding, QString::fromLatin1(c.encoding));
    EXPECT_EQ(r->soapAction, c.action);
    // This is an equality test, so any invoke-option value other than exactly ioDocument counts as
    // not document.
    EXPECT_EQ(r->invokeOptions == ioDocument, c.document);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, RegisteredInterface, ::testing::ValuesIn(kInterfaceCases),
                         [](const auto &info) {
                             return korva::testing::caseName(info.param.iface);
                         });

// The expected order comes from kInterfaceCases, so that table must stay in load order. For
// example, ISDMCep is fifth and ISDM fourteenth, since they come from different modules.
TEST_F(Registered, InterfacesAreRegisteredInLoadOrder)
{
    QStringList order;
    // interfaces() lists the registrations in the order they were made.
    for (const InterfaceRegistration &r : InvRegistry().interfaces())
        order << r.name();
    QStringList expectedOrder;
    for (const InterfaceCase &c : kInterfaceCases)
        expectedOrder << QString::fromLatin1(c.iface);
    EXPECT_EQ(order, expectedOrder);
}

TEST_F(Registered, CargoOperationsRegisterTheirElements)
{
    const QString I = QStringLiteral("ICargas");
    const QString arrays =
        QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    // op only turns the literal into a QString. It keeps the operation names readable in the long
    // expectations below.
    auto op = [&](const char *name) { return QString::fromLatin1(name); };

    // No parameters: the return name and the result element only.
    EXPECT_EQ(operationCalls(I, op("BuscarCargasPorTransportador")),
              QStringList({method(I, op("BuscarCargasPorTransportador"),
                                  op("BuscarCargasPorTransportadorResult")),
                           result(I, op("BuscarCargasPorTransportador"))}));
    // Same four parameters; only the second operation registers the decimals.
    EXPECT_EQ(
        operationCalls(I, op("CriarFaixaTemperatura")),
        QStringList({method(I, op("CriarFaixaTemperatura"), op("CriarFaixaTemperaturaResult")),
                     param(I, op("CriarFaixaTemperatura"), op("codigoIntegracao"), {}, 4),
                     param(I, op("CriarFaixaTemperatura"), op("descricao"), {}, 4),
                     result(I, op("CriarFaixaTemperatura"))}));
    // The lists are compared whole. A parameter registered that is not expected, or the other way
    // round, fails, and so does a change in their order.
    EXPECT_EQ(operationCalls(I, op("AtualizarFaixaTemperatura")),
              QStringList({method(I, op("AtualizarFaixaTemperatura"),
                                  op("AtualizarFaixaTemperaturaResult")),
                           param(I, op("AtualizarFaixaTemperatura"), op("codigoIntegracao"), {}, 4),
                           param(I, op("AtualizarFaixaTemperatura"), op("descricao"), {}, 4),
                           param(I, op("AtualizarFaixaTemperatura"), op("faixaInicial"), {}, 4),
                           param(I, op("AtualizarFaixaTemperatura"), op("faixaFinal"), {}, 4),
                           result(I, op("AtualizarFaixaTemperatura"))}));
    // The enumeration parameter: its type's namespace, options 0; numbers unregistered.
    EXPECT_EQ(
        operationCalls(I, op("AverbarCarga")),
        QStringList({method(I, op("AverbarCarga"), op("AverbarCargaResult")),
                     param(I, op("AverbarCarga"), op("numeroBooking"), {}, 4),
                     param(I, op("AverbarCarga"), op("numeroOrgemServico"), {}, 4),
                     param(I, op("AverbarCarga"), op("forma"), ns(op("Dominio.Enumeradores")), 0),
                     result(I, op("AverbarCarga"))}));
    // Arrays carry their item name.
    EXPECT_EQ(operationCalls(I, op("AtualizarPLPeObejtoPostalCorreios")).at(1),
              param(I, op("AtualizarPLPeObejtoPostalCorreios"), op("postagensCorreios"),
                    QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"PostagemCorreios\"]")
                        .arg(kDC + op("Dominio.ObjetosDeValor.WebService.Carga")),
                    4));
    // Here the item name is "int" and its namespace is the serialization arrays namespace, not the
    // data-contract prefix.
    EXPECT_EQ(operationCalls(I, op("AgruparCargas")).at(1),
              param(I, op("AgruparCargas"), op("ProtocoloCargas"),
                    QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"int\"]").arg(arrays), 4));
    // at(1) is the first line after the method line, here the operation's first registered
    // parameter.
    EXPECT_EQ(operationCalls(I, op("BuscarCargasPorTransportadorV2")).at(1),
              param(I, op("BuscarCargasPorTransportadorV2"), op("naoRetornarCargasComplementares"),
                    {}, 4));
}

TEST_F(Registered, FiscalDocumentOperationsRegisterTheirElements)
{
    // The namespace attribute used for the byte-stream parameter.
    const QString message = QStringLiteral("[Namespace=\"http://schemas.microsoft.com/Message\"]");
    auto s = [](const char *t) { return QString::fromLatin1(t); };
    const QString nfe = s("INFe"), cte = s("ICTe"), mdfe = s("IMDFe");

    // A byte stream: the WCF message namespace, options 0, no item name.
    EXPECT_EQ(operationCalls(nfe, s("EnviarStreamImagemCanhoto")),
              QStringList({method(nfe, s("EnviarStreamImagemCanhoto"),
                                  s("EnviarStreamImagemCanhotoResult")),
                           param(nfe, s("EnviarStreamImagemCanhoto"), s("imagem"), message, 0),
                           result(nfe, s("EnviarStreamImagemCanhoto"))}));
    // The one registered date-time parameter.
    const QString canhoto = s("EnviarImagemCanhoto");
    EXPECT_EQ(operationCalls(nfe, canhoto),
              QStringList({method(nfe, canhoto, s("EnviarImagemCanhotoResult")),
                           param(nfe, canhoto, s("latitude"), {}, 4),
                           param(nfe, canhoto, s("longitude"), {}, 4),
                           param(nfe, canhoto, s("tokenImagem"), {}, 4),
                           param(nfe, canhoto, s("dataEntregaNotaCliente"), {}, 4),
                           param(nfe, canhoto, s("chaveNFe"), {}, 4),
                           param(nfe, canhoto, s("cnpjCpfEmissor"), {}, 4), result(nfe, canhoto)}));
    // mid(1, 4) skips the method line and takes the four parameter lines that follow. That checks
    // each one's namespace without listing the whole operation.
    EXPECT_EQ(
        operationCalls(nfe, s("IntegrarNotasFiscaisComAverbacaoeValePedagio")).mid(1, 4),
        QStringList({param(nfe, s("IntegrarNotasFiscaisComAverbacaoeValePedagio"), s("protocolo"),
                           ns(s("Dominio.ObjetosDeValor.WebService.Carga")), 4),
                     param(nfe, s("IntegrarNotasFiscaisComAverbacaoeValePedagio"),
                           s("TokensXMLNotasFiscais"),
                           QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"TokenNF\"]")
                               .arg(kDC + s("Dominio.ObjetosDeValor.Embarcador.NFe")),
                           4),
                     param(nfe, s("IntegrarNotasFiscaisComAverbacaoeValePedagio"), s("Averbacao"),
                           ns(s("Dominio.ObjetosDeValor.Embarcador.Carga")), 4),
                     param(nfe, s("IntegrarNotasFiscaisComAverbacaoeValePedagio"), s("ValePedagio"),
                           ns(s("Dominio.ObjetosDeValor.MDFe")), 4)}));
    // Four parameters are registered. valorCTeSustituicao, which the signature table puts at index
    // 2, is not among them: registration covers some parameters, while the method info keeps every
    // one.
    EXPECT_EQ(operationCalls(cte, s("AnularCTe")),
              QStringList({method(cte, s("AnularCTe"), s("AnularCTeResult")),
                           param(cte, s("AnularCTe"), s("dataEventoDesacordo"), {}, 4),
                           param(cte, s("AnularCTe"), s("cnpjTomador"), {}, 4),
                           param(cte, s("AnularCTe"), s("observacaoCTeAnulacao"), {}, 4),
                           param(cte, s("AnularCTe"), s("observacaoCTeSustituicao"), {}, 4),
                           result(cte, s("AnularCTe"))}));
    // The second registered parameter is an enumeration. As with AverbarCarga, it has options 0
    // and the namespace of its type.
    EXPECT_EQ(operationCalls(cte, s("BuscarCTes")).mid(1, 2),
              QStringList({param(cte, s("BuscarCTes"), s("protocolo"),
                                 ns(s("Dominio.ObjetosDeValor.WebService.Carga")), 4),
                           param(cte, s("BuscarCTes"), s("tipoDocumentoRetorno"),
                                 ns(s("Dominio.ObjetosDeValor.Embarcador.Enumeradores")), 0)}));
    // The date-time parameter dataEvento stays unregistered.
    const QString aqua = s("AtualizarSituacaoMDFeAquaviario");
    // statusMDFe is an enumeration, so like the other enumeration parameters it has options 0.
    EXPECT_EQ(operationCalls(mdfe, aqua),
              QStringList({method(mdfe, aqua, s("AtualizarSituacaoMDFeAquaviarioResult")),
                           param(mdfe, aqua, s("chaveMDFe"), {}, 4),
                           param(mdfe, aqua, s("statusMDFe"), ns(s("Dominio.Enumeradores")), 0),
                           param(mdfe, aqua, s("protocolo"), {}, 4),
                           param(mdfe, aqua, s("mensagemRetornoSefaz"), {}, 4),
                           param(mdfe, aqua, s("motivo"), {}, 4), result(mdfe, aqua)}));
}

TEST_F(Registered, RiskManagementAndFreightPaymentRegisterTheirElements)
{
    auto s = [](const char *t) { return QString::fromLatin1(t); };
    const QString smp = s("ISMP");
    // The result element here has its own module namespace, not ZUV.WebService, so it is built
    // with param rather than the result helper.
    EXPECT_EQ(
        operationCalls(smp, s("InserePontoSMP")),
        QStringList(
            {method(smp, s("InserePontoSMP"), s("InserePontoSMPResult")),
             param(smp, s("InserePontoSMP"), s("listPontoSMP"),
                   QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"SMPPontoModeloIntegracao\"]")
                       .arg(kDC + s("ApisulLog.Integracao.Modelo")),
                   4),
             param(smp, s("InserePontoSMP"), s("InserePontoSMPResult"),
                   ns(s("ApisulLog.Integracao.Modelo.Retorno")), 4)}));
    // last() is the final registration of the operation, its result element.
    EXPECT_EQ(operationCalls(smp, s("InserePreSMP")).last(),
              param(smp, s("InserePreSMP"), s("InserePreSMPResult"),
                    ns(s("ApisulLog.Negocio.Integracao.Modelo.Retorno")), 4));

    // registrationCalls joins the interface and class registrations of one module in call order.
    // Here that covers the interface, action and options, one operation with its two parameters,
    // then three classes and an item name.
    EXPECT_EQ(
        contracts::registrationCalls(s("WS_PamCard")),
        QStringList(
            {s("RegisterInterface(WSTransacional, 'http://pamcard.provider.invalid', '', '', '')"),
             s("RegisterDefaultSOAPAction(WSTransacional, '')"),
             s("RegisterInvokeOptions(WSTransacional, ioDocument)"),
             s("RegisterMethodInfo(WSTransacional, execute, '', '[ReturnName=\"return\"]', 9)"),
             s("RegisterParamInfo(WSTransacional, execute, arg0, '', '', 8)"),
             s("RegisterParamInfo(WSTransacional, execute, return, '', '[ArrayItemName=\"fields\"]', 8)"),
             s("RegisterXSInfo(responseTO, 'http://pamcard.provider.invalid', 'responseTO', '')"),
             s("RegisterXSClass(requestTO, 'http://pamcard.provider.invalid', 'requestTO', '')"),
             s("RegisterExternalPropName(requestTO, fields, '[ArrayItemName=\"fields\"]')"),
             s("RegisterXSClass(fieldTO, 'http://pamcard.provider.invalid', 'fieldTO', '')")}));
}

TEST_F(Registered, RpcAndTrackingServicesRegisterNoElementDetails)
{
    // None of these seven modules registers method or parameter details. Checking every journal
    // line of each module proves it.
    for (const char *unit :
         {"WSIntegracaoRavex", "WSIntegracaoSafeTrace", "WS_CEP", "U_AverbacaoSeguroATM",
          "U_RoterizacaoVisilogWS", "InvoiceCareServices1", "WS_MDE"}) {
        SCOPED_TRACE(unit);
        for (const QString &line : InvRegistry().journal(QString::fromLatin1(unit))) {
            EXPECT_FALSE(line.startsWith(QLatin1String("RegisterMethodInfo")));
            EXPECT_FALSE(line.startsWith(QLatin1String("RegisterParamInfo")));
        }
    }
    // The tracking module's three bindings: invoke options for the SOAP one only.
    const QString ravex =
        QStringLiteral("'http://sivirafull.provider.invalid/sivirafull/Service.asmx'");
    // Only the SOAP binding gets RegisterInvokeOptions. The HTTP GET and POST bindings register
    // just their interface and an empty default action.
    EXPECT_EQ(
        InvRegistry().journal(QStringLiteral("WSIntegracaoRavex")),
        QStringList(
            {QStringLiteral("RegisterInterface(SiviraFullWebServiceSoap, %1, 'utf-8', '', '')")
                 .arg(ravex),
             QStringLiteral(
                 "RegisterDefaultSOAPAction(SiviraFullWebServiceSoap, 'http://sivirafull.provider.invalid/sivirafull/Service.asmx/%operationName%')"),
             QStringLiteral("RegisterInvokeOptions(SiviraFullWebServiceSoap, ioDocument)"),
             QStringLiteral("RegisterInterface(SiviraFullWebServiceHttpGet, %1, 'utf-8', '', '')")
                 .arg(ravex),
             QStringLiteral("RegisterDefaultSOAPAction(SiviraFullWebServiceHttpGet, '')"),
             QStringLiteral("RegisterInterface(SiviraFullWebServiceHttpPost, %1, 'utf-8', '', '')")
                 .arg(ravex),
             QStringLiteral("RegisterDefaultSOAPAction(SiviraFullWebServiceHttpPost, '')")}));
    EXPECT_EQ(
        InvRegistry().journal(QStringLiteral("U_AverbacaoSeguroATM")),
        QStringList(
            {QStringLiteral(
                 "RegisterInterface(ATMWebSvrPortType, 'urn:ATMWebSvr', 'ISO-8859-1', '', '')"),
             QStringLiteral(
                 "RegisterDefaultSOAPAction(ATMWebSvrPortType, 'urn:ATMWebSvr#%operationName%')")}));
    // This module registers no class at all, which matches its complex=0 and arrays=0 in the
    // summary.
    EXPECT_TRUE(RemClassRegistry().journal(QStringLiteral("U_AverbacaoSeguroATM")).isEmpty());
    // mid(2) skips the interface and default-action lines and leaves the module's two type
    // registrations.
    EXPECT_EQ(
        contracts::registrationCalls(QStringLiteral("WS_CEP")).mid(2),
        QStringList(
            {QStringLiteral(
                 "RegisterXSInfo(CepStructArray, 'urn:ActionWebService', 'CepStructArray', '')"),
             QStringLiteral(
                 "RegisterXSClass(CepStruct, 'urn:ActionWebService', 'CepStruct', '')")}));
}

namespace {

// The parameter expected at position index of the operation, with its passing mode.
struct SignatureCase {
    const char *iface, *op;
    int index;
    const char *param;
    ParamMode mode;
};

const SignatureCase kSignatureCases[] = {
    {"ICargas", "AverbarCarga", 4, "numeroOrgemServico", ParamMode::In},
    {"ICargas", "AtualizarPLPeObejtoPostalCorreios", 0, "postagensCorreios", ParamMode::In},
    {"ICargas", "EncerrarCarga", 1, "ObservacaoEncerramento", ParamMode::In},
    {"ICargas", "AdicionarAgrupamentoDeCargas", 0, "Agrupador", ParamMode::In},
    {"ICargas", "ConfirmarIntegracaoCargasAgrupadas", 0, "ListaProtocoloCarga", ParamMode::In},
    {"INFe", "IntegrarNotaFiscalPorPedido", 1, "TokenXMLNotaFiscal", ParamMode::In},
    {"INFe", "InformarNotasFiscaisPorNumeroControle", 1, "NumeroControle", ParamMode::In},
    {"ICTe", "AnularCTe", 2, "valorCTeSustituicao", ParamMode::In},
    {"ICTe", "IntegrarDadosCTesAnteriores", 1, "Ctes", ParamMode::In},
    {"ISDMCep", "AS_ApplyUpdates", 3, "OwnerData", ParamMode::InOut},
    {"ISDMCep", "AS_ApplyUpdates", 4, "ErrorCount", ParamMode::Out},
    {"ISDM", "AS_GetRecords", 6, "RecsOut", ParamMode::Out},
    {"ATMWebSvrPortType", "averbaATM", 48, "TipoDeViagem", ParamMode::In},
    {"SiviraFullWebServiceSoap", "sgrImportarProgramacao", 1, "Senha", ParamMode::In},
};

class OperationSignature : public Registered,
                           public ::testing::WithParamInterface<SignatureCase> {};

}  // namespace

TEST_P(OperationSignature, KeepsTheParameterNamesLetterForLetter)
{
    const SignatureCase &c = GetParam();
    const InterfaceRegistration *r = InvRegistry().find(QString::fromLatin1(c.iface));
    ASSERT_NE(r, nullptr);
    const MethodInfo *m = r->info->method(c.op);
    ASSERT_NE(m, nullptr);
    // The index is checked against paramCount before it is used, so a shorter signature fails here
    // and is not read past its end.
    ASSERT_LT(c.index, m->paramCount);
    EXPECT_STREQ(m->params[c.index].name, c.param);
    // The mode tells In, Out and InOut apart. For example, AS_ApplyUpdates has OwnerData as InOut
    // and ErrorCount as Out.
    EXPECT_EQ(m->params[c.index].mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationSignature, ::testing::ValuesIn(kSignatureCases),
                         [](const auto &info) {
                             return korva::testing::caseName(std::string(info.param.iface) + "_"
                                                             + info.param.op + "_"
                                                             + info.param.param);
                         });

TEST_F(Registered, TheLongestSignatureKeepsAllItsParameters)
{
    // 49 parameters, so index 48 (TipoDeViagem in the signature table) is the last one.
    EXPECT_EQ(InvRegistry()
                  .find(QStringLiteral("ATMWebSvrPortType"))
                  ->info->method("averbaATM")
                  ->paramCount,
              49);
}

namespace {

// When none is set, only the null result is checked and kind is not read.
struct ResultCase {
    const char *iface, *op;
    TypeKind kind;  // of the result; String for none
    bool none;
    bool element;
};

const ResultCase kResultCases[] = {
    {"ISDM", "XmlArmazenado", TypeKind::Byte, false, false},
    {"ISDM", "AS_Execute", TypeKind::String, true, false},
    {"ISDMCep", "ConsultaCep", TypeKind::Array, false, false},
    {"InvoiceCareServicesSoap", "ObterDadosNFe", TypeKind::Text, false, false},
    {"SiviraFullWebServiceSoap", "GravarLog", TypeKind::String, true, false},
    {"SiviraFullWebServiceHttpGet", "GravarLog", TypeKind::String, true, false},
    {"SiviraFullWebServiceHttpPost", "GravarLog", TypeKind::String, true, false},
    {"SiviraFullWebServiceSoap", "Autenticar", TypeKind::Class, false, false},
    {"SiviraFullWebServiceHttpGet", "Autenticar", TypeKind::Class, false, true},
    {"SiviraFullWebServiceHttpPost", "RetornarAnomalias", TypeKind::Array, false, true},
    {"SiviraFullWebServiceSoap", "RetornarAnomalias", TypeKind::Array, false, false},
    {"WSTransacional", "execute", TypeKind::Array, false, false},
};

class ResultType : public Registered, public ::testing::WithParamInterface<ResultCase> {};

}  // namespace

TEST_P(ResultType, OfTheSmallerServices)
{
    const ResultCase &c = GetParam();
    const MethodInfo *m = InvRegistry().find(QString::fromLatin1(c.iface))->info->method(c.op);
    ASSERT_NE(m, nullptr);
    // An operation with no result must have a null result type; the kind and element checks are
    // skipped.
    if (c.none) {
        EXPECT_EQ(m->result, nullptr);
        return;
    }
    ASSERT_NE(m->result, nullptr);
    EXPECT_EQ(m->result->kind, c.kind);
    // The same operation can differ by binding. Autenticar's class result is an element type on
    // HTTP GET but not on SOAP, and RetornarAnomalias' array result follows the same split.
    EXPECT_EQ(m->result->isElement(), c.element);
}

INSTANTIATE_TEST_SUITE_P(Operations, ResultType, ::testing::ValuesIn(kResultCases),
                         [](const auto &info) {
                             return korva::testing::caseName(std::string(info.param.iface) + "_"
                                                             + info.param.op);
                         });

TEST_F(Registered, HttpGetBindingPassesIdentifiersAndDatesAsText)
{
    // On the HTTP GET binding identifiers and dates are text.
    const MethodInfo *get = InvRegistry()
                                .find(QStringLiteral("SiviraFullWebServiceHttpGet"))
                                ->info->method("sgrRetornaReservasCliente");
    // Parameters 3 and 4 of the same operation: text on this binding, while the SOAP binding below
    // has an integer and a date-time.
    EXPECT_EQ(get->params[3].type->kind, TypeKind::String);
    EXPECT_EQ(get->params[4].type->kind, TypeKind::String);
    const MethodInfo *soapOp = InvRegistry()
                                   .find(QStringLiteral("SiviraFullWebServiceSoap"))
                                   ->info->method("sgrRetornaReservasCliente");
    EXPECT_EQ(soapOp->params[3].type->kind, TypeKind::Int);
    EXPECT_EQ(soapOp->params[4].type->kind, TypeKind::DateTime);
}

TEST_F(Registered, ElementClassesShareTheXmlIdentityAndFollowTheirType)
{
    const QStringList calls = contracts::registrationCalls(QStringLiteral("WSCargas"));
    const QString ns = kDC + QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga");
    // The position of the complex type's registration; its last argument names the element class
    // that wraps it.
    const qsizetype complexAt = calls.indexOf(
        QStringLiteral(
            "RegisterXSClass(CargaIntegracao2, '%1', 'CargaIntegracao2', 'CargaIntegracao')")
            .arg(ns));
    // The position of the element class, registered with an empty last argument.
    const qsizetype elementAt = calls.indexOf(
        QStringLiteral("RegisterXSClass(CargaIntegracao, '%1', 'CargaIntegracao', '')").arg(ns));
    ASSERT_GE(complexAt, 0);
    // The element class must be registered after its complex type. Every line between the two must
    // be a property name of the complex type, so its names are all in place before the element
    // class follows.
    ASSERT_GT(elementAt, complexAt);
    for (qsizetype i = complexAt + 1; i < elementAt; ++i)
        EXPECT_TRUE(
            calls[i].startsWith(QLatin1String("RegisterExternalPropName(CargaIntegracao2, ")));
    EXPECT_TRUE(calls.contains(QStringLiteral(
        "RegisterExternalPropName(CargaIntegracao2, DiasRestricaoEntrega, '[ArrayItemName=\"DiaSemana\"]')")));

    // Protocolos of two namespaces: the class names carry numeric suffixes.
    auto names = [](const QString &nsText, const char *xml) {
        QStringList out;
        // Shared types are registered once per module, so the names are limited to one module's
        // entries.
        for (const XSRegistration *r : RemClassRegistry().find(nsText, QString::fromLatin1(xml)))
            if (r->unit == QLatin1String("WSCargas"))
                out << r->name;
        return out;
    };
    // One XML name in two namespaces gives four classes with numeric suffixes, and find returns
    // the two of each namespace in the order shown.
    EXPECT_EQ(names(ns, "Protocolos"),
              QStringList({QStringLiteral("Protocolos2"), QStringLiteral("Protocolos")}));
    EXPECT_EQ(
        names(kDC + QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Protocolos"),
        QStringList({QStringLiteral("Protocolos4"), QStringLiteral("Protocolos3")}));

    // A type shared by the four logistics modules is registered once per module, in load order.
    QStringList units;
    for (const XSRegistration *r : RemClassRegistry().find(
             kDC + QStringLiteral("Dominio.ObjetosDeValor"), QStringLiteral("Localidade")))
        if (!r->type->isElement())
            units << r->unit;
    EXPECT_EQ(units, QStringList({QStringLiteral("WSCargas"), QStringLiteral("WSNFe"),
                                  QStringLiteral("WSCTe"), QStringLiteral("WSMDFe")}));

    // Two tracking classes under the one XML name.
    const auto datasets = RemClassRegistry().find(
        QStringLiteral("http://sivirafull.provider.invalid/sivirafull/Service.asmx"),
        QStringLiteral("ReturnDataset"));
    // Exactly two classes, ReturnDataset then ReturnDataset2, share the one tracking XML name.
    ASSERT_EQ(datasets.size(), 2);
    EXPECT_EQ(datasets[0]->name, QStringLiteral("ReturnDataset"));
    EXPECT_EQ(datasets[1]->name, QStringLiteral("ReturnDataset2"));
}

namespace {

struct ItemNameCase {
    // A null ns means the tracking namespace; otherwise ns is appended to the data-contract
    // prefix.
    const char *unit, *ns, *xml, *member, *item;  // empty item: none registered
};

const ItemNameCase kItemNameCases[] = {
    {"WSCargas", "ZUV.WebService", "PaginacaoOfint", "Itens", "int"},
    {"WSCargas", "Dominio.ObjetosDeValor", "Cliente", "Cidades", "anyType"},
    {"WSCargas", "Dominio.ObjetosDeValor.Embarcador.Carga", "ModeloVeicular", "DivisaoCapacidade",
     "DivisaoCapacidadeModeloVeicular"},
    {"WSIntegracaoRavex", nullptr, "Viagem", "Entregas", ""},
    {"WSIntegracaoRavex", nullptr, "Entrega", "NotasFiscais", ""},
    {"WSIntegracaoRavex", nullptr, "NotaFiscal", "Itens", ""},
    {"WSIntegracaoRavex", nullptr, "RoteiroViagem", "Coordenadas", "CoordenadaRoteiro"},
};

class ArrayItemName : public Registered, public ::testing::WithParamInterface<ItemNameCase> {};

}  // namespace

TEST_P(ArrayItemName, OfMembers)
{
    const ItemNameCase &c = GetParam();
    // This picks the namespace rule from the field comment above.
    const QString nsText = c.ns ? kDC + QString::fromLatin1(c.ns) : kRavex;
    const auto found = RemClassRegistry().find(nsText, QString::fromLatin1(c.xml));
    ASSERT_FALSE(found.isEmpty());
    // The first registration found is used. For a type registered by several modules, that is the
    // one from the first module in the list.
    EXPECT_EQ(RemClassRegistry().arrayItemName(*found.first()->type, QString::fromLatin1(c.member)),
              QString::fromLatin1(c.item));
}

INSTANTIATE_TEST_SUITE_P(Members, ArrayItemName, ::testing::ValuesIn(kItemNameCases),
                         [](const auto &info) {
                             return korva::testing::caseName(std::string(info.param.xml) + "_"
                                                             + info.param.member);
                         });

// This is a plain TEST, outside the fixture, so it works from whatever state the registries are
// in. It leaves them unregistered at the end.
TEST(Registration, RegisterAllIsIdempotentAndUnregisterAllEmptiesTheRegistries)
{
    contracts::registerAll();
    const qsizetype entries = RemClassRegistry().entries().size();
    const qsizetype calls = InvRegistry().journal().size();
    // A second registerAll adds neither entries nor journal lines.
    contracts::registerAll();
    EXPECT_EQ(RemClassRegistry().entries().size(), entries);
    EXPECT_EQ(InvRegistry().journal().size(), calls);
    EXPECT_TRUE(contracts::isRegistered());
    contracts::unregisterAll();
    EXPECT_FALSE(contracts::isRegistered());
    // unregisterAll empties both registries, not just the flag isRegistered reads.
    EXPECT_TRUE(InvRegistry().interfaces().isEmpty());
    EXPECT_TRUE(RemClassRegistry().entries().isEmpty());
    contracts::registerAll();
    // Registering again after an unload restores the same number of entries as the first time.
    EXPECT_EQ(RemClassRegistry().entries().size(), entries);
    contracts::unregisterAll();
}
