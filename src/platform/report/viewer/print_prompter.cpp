#include "platform/report/viewer/internal/print_prompter.h"

#include "platform/ui/prompter.h"

#include <QPrinter>

#include <algorithm>

namespace korva::report {

namespace {

PrintPrompter *g_defaultPrompter = nullptr;

// While the pages are not generated yet the range may name any page; the
// pages that do not exist are not printed.
constexpr int kUnknownLastPage = 9999;

// The print dialog of the application's prompter.
class ApplicationPrintPrompter final : public PrintPrompter {
public:
    explicit ApplicationPrintPrompter(QWidget *parent) : parent_(parent) {}
    bool prompt(QPrinter &printer, const PrintRequest &request) override
    {
        ui::PrintRequest r;
        r.allowPageRange = true;
        r.allowPrintToFile = request.allowPrintToFile;
        r.minPage = 1;
        r.maxPage = request.pageCount > 0 ? request.pageCount : kUnknownLastPage;
        return ui::prompter().print(printer, r, parent_);
    }

private:
    QWidget *parent_;
};

}  // namespace

void setDefaultPrintPrompter(PrintPrompter *prompter)
{
    g_defaultPrompter = prompter;
}

PrintPrompter *defaultPrintPrompter()
{
    return g_defaultPrompter;
}

bool askPrinter(QPrinter &printer, const PrintRequest &request, PrintPrompter *prompter,
                QWidget *parent)
{
    printer.setDocName(request.documentName);
    if (!prompter)
        prompter = g_defaultPrompter;
    ApplicationPrintPrompter application(parent);
    return (prompter ? prompter : &application)->prompt(printer, request);
}

}  // namespace korva::report
