#pragma once
// Grid chores the lookups share: hiding a ROWID column and fitting the
// columns after every opening, the ordering of a clicked title, and the key
// of the current row.
#include <QVariant>

namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

// Keeps every column whose field is ROWID (any case) hidden.
void hideRowIdColumns(grid::DataGrid *grid);
// Sizes the columns to the titles and the rows shown, after every new
// result, so a name is not cut while another column has room to spare.
void fitColumnsOnEveryResult(grid::DataGrid *grid);

// The grid's query ordered by the clicked column (ascending, with the
// SQL-wait cursor), its WHERE line kept; an error while reopening reaches
// the caller.
void sortByTitle(grid::DataGrid *grid, int column);

// Value of the 0-based result column `column` of the current row; Null when
// the query is closed, empty or lacks the column.
QVariant currentValue(grid::DataGrid *grid, int column);

}  // namespace korva::lookup
