#include "lookup/internal/lookup_grid.h"

#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/title_sort.h"

#include <QHeaderView>

namespace korva::lookup {

void hideRowIdColumns(grid::DataGrid *grid)
{
    auto apply = [grid] {
        int firstShown = -1;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const bool hide = grid->fieldName(c).toUpper() == QLatin1String("ROWID");
            grid->setColumnHidden(c, hide);
            if (!hide && firstShown < 0)
                firstShown = c;
        }
        // The keys move the current cell; it must not sit in a hidden column.
        if (firstShown >= 0 && grid->isColumnHidden(grid->selectedColumn()))
            grid->setSelectedColumn(firstShown);
    };
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, apply);
    apply();
}

void fitColumnsOnEveryResult(grid::DataGrid *grid)
{
    // A screenful of rows decides, not the whole first page.
    QHeaderView *header = grid->horizontalHeader();
    header->setResizeContentsPrecision(64);
    // A stretched last column would be squeezed below its title when the
    // columns before it are wide ("nscrição Estad"): every column keeps the
    // width of its title and values, and the grid scrolls sideways instead.
    header->setStretchLastSection(false);
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid,
                     [grid] { grid->resizeColumnsToContents(); });
}

void sortByTitle(grid::DataGrid *grid, int column)
{
    data::TQuery *query = grid->query();
    if (!query || column < 0 || column >= grid->columnCount())
        return;
    grid::sortByField(*query, grid->fieldName(column));
}

QVariant currentValue(grid::DataGrid *grid, int column)
{
    data::TQuery *query = grid->query();
    if (!query || !query->active() || query->isEmpty() || column < 0
        || column >= query->fieldCount())
        return QVariant();
    return query->fields(column).value();
}

}  // namespace korva::lookup
