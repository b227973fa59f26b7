#pragma once
// The filters of a billing or titles run and how they reach a statement's
// parameters: numbers as floating point, the period as dates, the children
// flag as "S"/"N". A code of 0 means all; the category pair follows the
// "Outras Categorias" switch (off: every sale category).
#include <QDate>

namespace korva::data {
class TQuery;
}

namespace korva::billing {

struct ReportFilters {
    QDate inicio;
    QDate fim;
    double empresa = 0;
    double regiao = 0;
    double equipe = 0;
    double representante = 0;
    double cliente = 0;
    bool outrasCategorias = false;  // CATEGORIA 1 with `categoria`, else 0 and 0
    double categoria = 0;
    bool objetoCusto = false;  // the list under CHAVE 1 of KORVA.CLAUSULA_IN applies
    bool incluirFilhos = true;
};

// Binds every filter parameter that the query's text names (the titles
// statement has no team parameter).
void bindFilters(data::TQuery &query, const ReportFilters &filters);

// Opens `vencimentos` (Q_Vencimentos) on the titles of the client and load
// list of the billing query's current row; returns their TOTAL_VALOR (0
// when there is none). The period, agent and company are the filters bound
// before with bindFilters: they stay while the run opens one client after
// the other, so they are bound once.
double openClientTitles(data::TQuery &vencimentos, data::TQuery &relatorio);

}  // namespace korva::billing
