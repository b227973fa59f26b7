/*
 * Holds a settable default prompter in a global pointer that is not owned, and asks the standard
 * print dialog for printer, page range and copies.
 */
#include "platform/report/print_prompter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace korva::report {

namespace {
PrintPrompter *g_defaultPrompter = nullptr;
}

void setDefaultPrintPrompter(PrintPrompter *prompter)
{
    g_defaultPrompter = prompter;
}

PrintPrompter *defaultPrintPrompter()
{
    return g_defaultPrompter;
}

bool DialogPrintPrompter::prompt(QPrinter &printer, const PrintRequest &request)
{
    printer.setDocName(request.documentName);
    // Clears any page range set on the printer by an earlier use.
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, parent_);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
                                                       | QAbstractPrintDialog::PrintShowPageSize
                                                       | QAbstractPrintDialog::PrintCollateCopies;
    if (request.allowPrintToFile)
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    // The maximum is at least 1, so a report with zero pages still gets a valid range.
    dialog.setMinMax(1, std::max(1, request.pageCount));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace korva::report
