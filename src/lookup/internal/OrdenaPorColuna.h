#pragma once
// OrdenaPorColuna: sorts a data grid's query by a clicked column, toggling
// between ascending and descending on repeated clicks. The WHERE condition of
// the statement stays; any earlier ORDER BY goes. When the new statement
// fails, "Erro no filtro!" is shown, the previous statement is opened again
// and the click ends silently.
namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

void OrdenaPorColuna(grid::DataGrid *grid, int column);

}  // namespace korva::lookup
