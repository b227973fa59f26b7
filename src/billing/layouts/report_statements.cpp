/*
 * Maps each Statement to the dataset name that holds it and loads its text from a compiled-in Qt
 * resource named after that dataset. It also picks one of the four billing variants for a run and
 * lists the parameter names each statement binds. name() is the single place where enumerators
 * become strings; statementName, statementText and the error messages all go through it.
 */
#include "billing/layouts/report_statements.h"

#include <QFile>

#include <array>
#include <stdexcept>

namespace korva::billing {

namespace {

// allStatements hands out a span over this static array, so the span stays valid for the whole
// program. A new enumerator has to be added here by hand as well.
constexpr std::array kAll = {
    Statement::RelatorioSemQuebra,
    Statement::RelatorioComQuebra,
    Statement::RelatorioSemQuebraPermissao,
    Statement::RelatorioComQuebraPermissao,
    Statement::Titulo,
    Statement::Vencimentos,
    Statement::VencimentosPeriodo,
    Statement::Empresa,
    Statement::Parametros,
    Statement::ValidaObjetoCusto,
};

// The switch has no default, so a compiler can warn when an enumerator is missing. The throw after
// it is reached only for a value outside the enumeration.
const char *name(Statement statement)
{
    switch (statement) {
    case Statement::RelatorioSemQuebra:
        return "Q_RelatorioSemQuebra";
    case Statement::RelatorioComQuebra:
        return "Q_RelatorioComQuebra";
    case Statement::RelatorioSemQuebraPermissao:
        return "Q_RelatorioSemQuebraPermissao";
    case Statement::RelatorioComQuebraPermissao:
        return "Q_RelatorioComQuebraPermissao";
    case Statement::Titulo:
        return "Q_Titulo";
    case Statement::Vencimentos:
        return "Q_Vencimentos";
    case Statement::VencimentosPeriodo:
        return "Q_VencimentosPeriodo";
    case Statement::Empresa:
        return "Q_Empresa";
    case Statement::Parametros:
        return "Q_Parametros";
    case Statement::ValidaObjetoCusto:
        return "Q_ValidaObjetoCusto";
    }
    throw std::logic_error("unknown report statement");
}

// The agent comes first, and the team follows it only when `withTeam` is set. The titles statement
// is listed without the team, which matches the parameter that bindFilters skips there.
QStringList billingFilters(bool withTeam)
{
    QStringList names = {QStringLiteral("CODIGO_REPRESENTANTE")};
    if (withTeam)
        names << QStringLiteral("CODIGO_EQUIPE_VENDA");
    names << QStringLiteral("SEQUENCIAL_REGIAO_VENDA") << QStringLiteral("DATA_FATURAMENTO_INICIO")
          << QStringLiteral("DATA_FATURAMENTO_FIM") << QStringLiteral("CATEGORIA")
          << QStringLiteral("SEQUENCIAL_CATEGORIA") << QStringLiteral("CODIGO_EMPRESA")
          << QStringLiteral("CODIGO_CLIENTE") << QStringLiteral("CODIGO_OBJETO_CUSTO")
          << QStringLiteral("INCLUIR_FILHOS");
    return names;
}

}  // namespace

std::span<const Statement> allStatements()
{
    return kAll;
}

QString statementName(Statement statement)
{
    return QString::fromLatin1(name(statement));
}

QString statementText(Statement statement)
{
    // For example, Statement::Titulo reads ":/billing/statements/Q_Titulo.sql".
    QFile file(QStringLiteral(":/billing/statements/") + statementName(statement)
               + QStringLiteral(".sql"));
    // A resource that is not compiled in throws logic_error, naming the statement.
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error(std::string("report statement missing: ") + name(statement));
    // The text is decoded as UTF-8 and returned unchanged.
    return QString::fromUtf8(file.readAll());
}

// For example, clientBreak true with seesAllRegions false gives RelatorioComQuebraPermissao, and
// clientBreak false with seesAllRegions true gives RelatorioSemQuebra.
Statement billingStatement(bool clientBreak, bool seesAllRegions)
{
    if (seesAllRegions)
        return clientBreak ? Statement::RelatorioComQuebra : Statement::RelatorioSemQuebra;
    return clientBreak ? Statement::RelatorioComQuebraPermissao
                       : Statement::RelatorioSemQuebraPermissao;
}

QStringList statementParameters(Statement statement)
{
    switch (statement) {
    case Statement::RelatorioSemQuebra:
    case Statement::RelatorioComQuebra:
    case Statement::RelatorioSemQuebraPermissao:
    case Statement::RelatorioComQuebraPermissao:
        return billingFilters(true);
    case Statement::Titulo:
        return billingFilters(false);
    case Statement::Vencimentos:
        return {QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("DATA_FATURAMENTO_INICIO"),
                QStringLiteral("DATA_FATURAMENTO_FIM"), QStringLiteral("CODIGO_CLIENTE"),
                QStringLiteral("SEQUENCIAL_ROMANEIO"),  QStringLiteral("CODIGO_EMPRESA")};
    case Statement::VencimentosPeriodo:
        return {QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("DATA_FATURAMENTO_INICIO"),
                QStringLiteral("DATA_FATURAMENTO_FIM"), QStringLiteral("CODIGO_EMPRESA")};
    case Statement::Empresa:
        // The company list binds no parameters.
        return {};
    case Statement::Parametros:
        return {QStringLiteral("CODIGO_EMPRESA")};
    case Statement::ValidaObjetoCusto:
        // This name is lower case, spelled exactly as that text spells it.
        return {QStringLiteral("codigo_objeto_custo")};
    }
    throw std::logic_error("unknown report statement");
}

}  // namespace korva::billing
