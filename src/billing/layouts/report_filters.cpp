/*
 * Copies a run's ReportFilters onto a query's parameters and reopens the titles query for the
 * billing row in hand. Each filter is bound only when the query's text declares that parameter, so
 * one call serves statements with different parameter sets. openClientTitles relies on bindFilters
 * having run on `vencimentos` first: it rebinds only the client and load list and leaves the other
 * parameters as they were.
 */
#include "billing/layouts/report_filters.h"

#include "platform/data/query.h"

namespace korva::billing {

namespace {

// findParam gives null when the statement has no parameter of that name, and the filter is then
// skipped without error. For example, the Titulo text lacks CODIGO_EQUIPE_VENDA, so `equipe` is
// simply not bound there.
void bindNumber(data::TQuery &query, const char *name, double value)
{
    if (data::TParam *p = query.params().findParam(QString::fromLatin1(name)))
        p->setAsFloat(value);
}

}  // namespace

void bindFilters(data::TQuery &query, const ReportFilters &filters)
{
    bindNumber(query, "SEQUENCIAL_REGIAO_VENDA", filters.regiao);
    bindNumber(query, "CODIGO_EQUIPE_VENDA", filters.equipe);
    bindNumber(query, "CODIGO_REPRESENTANTE", filters.representante);
    bindNumber(query, "CODIGO_EMPRESA", filters.empresa);
    bindNumber(query, "CODIGO_CLIENTE", filters.cliente);
    // With the switch off, both CATEGORIA and SEQUENCIAL_CATEGORIA get 0 whatever `categoria`
    // holds. For example, categoria 7 with the switch off binds 0 and 0; with it on, it binds 1
    // and 7.
    bindNumber(query, "CATEGORIA", filters.outrasCategorias ? 1 : 0);
    bindNumber(query, "SEQUENCIAL_CATEGORIA", filters.outrasCategorias ? filters.categoria : 0);
    bindNumber(query, "CODIGO_OBJETO_CUSTO", filters.objetoCusto ? 1 : 0);
    if (data::TParam *p = query.params().findParam(QStringLiteral("DATA_FATURAMENTO_INICIO")))
        p->setAsDate(filters.inicio);
    if (data::TParam *p = query.params().findParam(QStringLiteral("DATA_FATURAMENTO_FIM")))
        p->setAsDate(filters.fim);
    // The flag reaches the text as the string "S" or "N", not as a number.
    if (data::TParam *p = query.params().findParam(QStringLiteral("INCLUIR_FILHOS")))
        p->setAsString(filters.incluirFilhos ? QStringLiteral("S") : QStringLiteral("N"));
}

// Unlike bindFilters, this uses paramByName, so both parameters must exist in the titles text. The
// client code is read from CODIGO_CLIENTE and the load list from ROMANEIO of the billing query's
// current row.
double openClientTitles(data::TQuery &vencimentos, data::TQuery &relatorio)
{
    // Closing first makes the new parameter values take effect on the following open.
    vencimentos.close();
    vencimentos.paramByName(QStringLiteral("CODIGO_CLIENTE"))
        .setAsFloat(relatorio.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat());
    vencimentos.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))
        .setAsFloat(relatorio.fieldByName(QStringLiteral("ROMANEIO")).asFloat());
    vencimentos.open();
    // An empty result returns 0 without reading TOTAL_VALOR, so a client with no titles adds
    // nothing.
    return vencimentos.isEmpty() ? 0
                                 : vencimentos.fieldByName(QStringLiteral("TOTAL_VALOR")).asFloat();
}

}  // namespace korva::billing
