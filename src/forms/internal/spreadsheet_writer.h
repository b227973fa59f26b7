#pragma once
// Writes a query's records to an xlsx workbook: a heading row of display
// labels, then one row per record from the first to the last, in field
// order. Cells follow the field's type: Float and Integer fields as numbers
// (null: 0), date fields as dates with a date format (null: the date value
// 0), every other field as its display text (null: an empty cell). The data
// goes to the first worksheet, "Relatório"; `emptySheets` empty worksheets
// follow it. Column widths are the writer's defaults.
//
// Values a worksheet cannot hold exactly are written as their text (see
// xlsx_file.h). The file is replaced only by a complete workbook. Throws
// SpreadsheetError; TooManyRows when the records do not fit in a worksheet:
// nothing is written then, and the query stands on its first record (a
// buffered result is counted before writing) or, read on demand, on the
// first record that did not fit.
#include "forms/internal/spreadsheet_error.h"

#include <QString>

namespace korva::data {
class TQuery;
}

namespace korva::forms {

void writeQueryWorkbook(data::TQuery &query, const QString &path, int emptySheets);

}  // namespace korva::forms
