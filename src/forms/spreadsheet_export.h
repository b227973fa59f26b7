#pragma once
// A report form's spreadsheet export: the query goes to an xlsx file (see
// spreadsheet_writer.h), then the user is asked whether to open it.
#include <QString>

class QWidget;

namespace korva::data {
class TQuery;
}

namespace korva::forms {

// What a report form keeps between its exports: every export adds one more
// empty worksheet behind the data's worksheet, so the n-th export of a form
// writes a workbook of n + 1 worksheets.
struct SpreadsheetExportState {
    int emptySheets = 0;
};

// Writes `query` to `path` and asks whether to open it: true when the file
// was written and the user answered Yes. A failure shows a message, leaves
// the query where it stopped and returns false; nothing is thrown.
bool exportQueryToSpreadsheet(data::TQuery &query, const QString &path,
                              SpreadsheetExportState &state, QWidget *parent = nullptr);

}  // namespace korva::forms
