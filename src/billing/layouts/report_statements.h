#pragma once
// The statements of the billing-by-agent report, as Oracle text. Each lives
// in its own file under src/billing/layouts/statements/ (named after the dataset
// that holds it) and is compiled in as a resource; tests of the dialect
// layer and of the ERP stand-in read the same files.
//
// Billing texts: which one a run copies into Q_Relatorio depends on the
// client break and on whether the user sees every region (billingStatement).
#include <QString>
#include <QStringList>

#include <span>

namespace korva::billing {

enum class Statement {
    RelatorioSemQuebra,           // billing, base text
    RelatorioComQuebra,           // billing with the client column
    RelatorioSemQuebraPermissao,  // base text within the user's regions
    RelatorioComQuebraPermissao,  // client column within the user's regions
    Titulo,                       // receivable titles of the period (synthetic layout)
    Vencimentos,                  // titles of one client on one load list
    // The titles of every client and load list of the period, for a run on
    // the server: Q_Vencimentos without its client and load-list filters
    // (the same joins and the other filters), with the client and load list
    // as its first columns, the DISTINCT over those as well, the window
    // total PARTITION BY them instead of OVER (), and ORDER BY client, load
    // list, then the four columns of Q_Vencimentos in their order. A
    // client's rows are then Q_Vencimentos's rows for that client and load
    // list with the same total, in the order the server's DISTINCT gives
    // them there (it sorts by the selected columns).
    VencimentosPeriodo,
    Empresa,            // companies the user may see, plus "<TODAS>"
    Parametros,         // order-entry filter mode of one company
    ValidaObjetoCusto,  // one cost object by code
};

std::span<const Statement> allStatements();

// The dataset name that holds the text ("Q_RelatorioSemQuebra").
QString statementName(Statement statement);

// The Oracle text exactly as kept in its file.
QString statementText(Statement statement);

// The billing text for a run: with or without the client column, and
// restricted to the user's regions unless the user sees all of them.
Statement billingStatement(bool clientBreak, bool seesAllRegions);

// The parameters a run binds, by statement (names as the text spells them).
QStringList statementParameters(Statement statement);

}  // namespace korva::billing
