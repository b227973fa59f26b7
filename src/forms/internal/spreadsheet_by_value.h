#pragma once
// The older spreadsheet layout: one worksheet (the writer's default name),
// each cell typed by its value rather than by its field's type.
//
// Columns 1 to `columns` receive fields 1 to `columns` (0: every field; more
// than the query has: every field). The headings (display labels) are
// written with the first record, so a query without records gives a sheet
// without headings. A column starts at the default width and widens to a
// heading's length + 3, and to a value's length + 5, whenever it is narrower.
//
// A value is written as a number when its text reads as one under the
// run-time decimal separator (numeric fields always), as a date when it reads
// as one under the run-time short date format, optionally followed by a time
// (date fields always), and as its text otherwise; a null leaves the cell
// empty. The limits of xlsx_file.h hold: what a worksheet cannot hold exactly
// stays text. Throws SpreadsheetError (TooManyRows as the other layout).
#include "forms/internal/spreadsheet_error.h"

#include <QString>

namespace korva::data {
class TQuery;
}

namespace korva::forms {

void writeQueryByValue(data::TQuery &query, const QString &path, int columns);

}  // namespace korva::forms
