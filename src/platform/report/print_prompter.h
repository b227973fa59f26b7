#pragma once
// PrintPrompter: the question asked before printing (printer, page range,
// copies). Production code uses DialogPrintPrompter (QPrintDialog); tests
// inject their own to answer without a human.
#include <QString>

class QPrinter;
class QWidget;

namespace korva::report {

struct PrintRequest {
    int pageCount = 0;             // pages that can be printed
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

// The prompter used when a caller passes none: the one set here (a test's,
// or the application's), else the standard dialog. Not owned.
void setDefaultPrintPrompter(PrintPrompter *prompter);
PrintPrompter *defaultPrintPrompter();

// The standard print dialog, page-range selection enabled.
class DialogPrintPrompter : public PrintPrompter {
public:
    explicit DialogPrintPrompter(QWidget *parent = nullptr) : parent_(parent) {}
    bool prompt(QPrinter &printer, const PrintRequest &request) override;

private:
    QWidget *parent_;
};

}  // namespace korva::report
