#pragma once
// PrintPrompter: the question asked before printing (printer, page range,
// copies). Unless a caller passes its own, the question goes to the
// application's prompter (platform/ui), so a scripted prompter answers it in
// tests and no dialog waits for a human.
#include <QString>

class QPrinter;
class QWidget;

namespace korva::report {

struct PrintRequest {
    int pageCount = 0;             // pages that can be printed; 0 when not generated yet
    bool allowPrintToFile = true;  // offer "print to file"
    QString documentName = QStringLiteral("Report");
};

class PrintPrompter {
public:
    virtual ~PrintPrompter() = default;
    // Sets up printer (the chosen printer, page range, copies). Returns false
    // when the user cancels.
    virtual bool prompt(QPrinter &printer, const PrintRequest &request) = 0;
};

// The prompter used when a caller passes none: the one set here (not owned),
// else the application's prompter.
void setDefaultPrintPrompter(PrintPrompter *prompter);
PrintPrompter *defaultPrintPrompter();

// Names the print job and asks prompter (nullptr: the default one; parent is
// the dialog's parent window). False when the user cancelled.
bool askPrinter(QPrinter &printer, const PrintRequest &request, PrintPrompter *prompter,
                QWidget *parent = nullptr);

}  // namespace korva::report
