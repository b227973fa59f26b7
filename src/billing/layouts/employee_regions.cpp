/*
 * Opens a temporary query for the current database user's employee row and returns its
 * VISUALIZAR_REGIOES, or 0 when there is no row.
 */
#include "billing/layouts/employee_regions.h"

#include "platform/data/temp_query.h"

namespace korva::billing {

double VisualizarRegioes()
{
    data::TempQuery q;
    q->setSql({QStringLiteral("SELECT * FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = USER")});
    q->open();
    if (q->isEmpty())
        return 0;
    return q->fieldByName(QStringLiteral("VISUALIZAR_REGIOES")).asFloat();
}

}  // namespace korva::billing
