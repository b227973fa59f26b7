#pragma once
// Starting a program that shows a written spreadsheet to the user.
#include <QString>

class QWidget;

namespace korva::forms {

// The file's absolute path as a file URL ("file:///...", percent-encoded).
QString spreadsheetUrl(const QString &path);

// Runs `program url`: true when it ended with exit code 0, or still runs
// after a short wait (a viewer that stays open); false when it could not
// start or failed.
bool startSpreadsheetViewer(const QString &program, const QString &url);

// The warning shown when no program could show the spreadsheet.
void warnNoSpreadsheetViewer(QWidget *parent);

}  // namespace korva::forms
