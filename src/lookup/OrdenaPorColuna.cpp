/*
 * Sorts a data grid's query on a clicked column by rewriting its statement and reopening it. The
 * SQL lines are joined into one text and rewritten by toggledOrderStatement. If reopening throws,
 * the saved lines are restored and reopened before ui::abortSilently is called.
 */
#include "lookup/internal/OrdenaPorColuna.h"

#include "lookup/internal/lookup_grid.h"
#include "lookup/lookup_statement.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "platform/ui/wait_cursor.h"

namespace korva::lookup {

void OrdenaPorColuna(grid::DataGrid *grid, int column)
{
    ui::SqlWaitCursor wait;
    data::TQuery *query = grid ? grid->query() : nullptr;
    if (!query || column < 0 || column >= grid->columnCount())
        return;
    // Saved before the rewrite so that a failing statement can be replaced by the earlier one.
    const QStringList previous = query->sql();
    QString text;
    for (const QString &line : previous)
        text += line + u'\n';
    // setSql keeps the values of the parameters whose names stay.
    query->setSqlText(toggledOrderStatement(text, grid->fieldName(column)));
    try {
        query->close();
        query->open();
    } catch (const std::exception &) {
        ui::messageDlg(QStringLiteral("Erro no filtro!"), ui::MessageKind::Error, ui::Button::Ok,
                       grid);
        query->setSql(previous);
        query->close();
        query->open();
        ui::abortSilently();
    }
}

}  // namespace korva::lookup
