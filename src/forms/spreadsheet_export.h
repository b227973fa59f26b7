#pragma once
// A report form's spreadsheet export: the query goes to an xlsx file (see
// spreadsheet_writer.h), then the user is asked whether to open it.
#include <QString>

#include <functional>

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
    // Opens a written file for the user; the default tries the desktop's
    // application for it, then LibreOffice.
    std::function<void(const QString &path, QWidget *parent)> open;
};

// Writes `query` to `path` and, when the user answers Yes, opens the file.
// A failure shows a message and leaves the query where it stopped; nothing
// is thrown.
void exportQueryToSpreadsheet(data::TQuery &query, const QString &path,
                              SpreadsheetExportState &state, QWidget *parent = nullptr);

}  // namespace korva::forms
