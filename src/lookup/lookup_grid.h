#pragma once
// Grid chores the lookups share: the SQL-wait cursor, hiding a ROWID column
// after every opening, the ordering of a clicked title, and the key of the
// current row.
#include <QVariant>

namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

// Shows the SQL-wait cursor while it lives.
class SqlWaitCursor {
public:
    SqlWaitCursor();
    ~SqlWaitCursor();
    SqlWaitCursor(const SqlWaitCursor &) = delete;
    SqlWaitCursor &operator=(const SqlWaitCursor &) = delete;
};

// Keeps every column whose field is ROWID (any case) hidden.
void hideRowIdColumns(grid::DataGrid *grid);

// The grid's query ordered by the clicked column (ascending), its WHERE line
// kept; an error while reopening reaches the caller.
void sortByTitle(grid::DataGrid *grid, int column);

// Value of the 0-based result column `column` of the current row; Null when
// the query is closed, empty or lacks the column.
QVariant currentValue(grid::DataGrid *grid, int column);

}  // namespace korva::lookup
