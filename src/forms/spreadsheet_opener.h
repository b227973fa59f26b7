#pragma once
// Opens a written spreadsheet for the user: the desktop's application for
// the file first (xdg-open), then LibreOffice. Each program gets the file as
// a file URL. Only when neither starts does the user see a warning.
#include <QString>
#include <QStringList>

class QWidget;

namespace korva::forms {

// The programs tried, in order.
QStringList defaultSpreadsheetViewers();

// Runs `program url`: true when it ended with exit code 0, or still runs
// after a short wait (a viewer that stays open); false when it could not
// start or failed.
bool startSpreadsheetViewer(const QString &program, const QString &url);

void openSpreadsheet(const QString &path, QWidget *parent = nullptr,
                     const QStringList &viewers = defaultSpreadsheetViewers());

}  // namespace korva::forms
