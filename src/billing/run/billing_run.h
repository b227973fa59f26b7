#pragma once
// BillingRun: what one press of "&Visualiza" or "&Imprime" on the billing
// report form does. It picks the billing text and layout (analytic) or the
// titles statement (synthetic), binds the filters, hands the cost-object
// list to the statements through the scratch list (key 1), opens the
// statement and shows the layout in a preview window, prints it, or writes
// it as PDF. The three layouts and their print-time handlers (user label,
// logo, the titles of each client group with their total, the shading of
// the titles rows) live as long as the run object, as they lived with the
// form: the logo is asked for once per layout and the shading runs on from
// one run to the next.
#include "billing/layouts/report_filters.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace korva::data {
class TQuery;
}
namespace korva::report {
class Report;
}

namespace korva::billing {

struct RunRequest {
    ReportFilters filters;       // filters.objetoCusto is decided by the run
    QString objetosCusto;        // the cost-object memo's whole text, one code per line
    bool quebraCliente = false;  // "&Quebrar por Cliente"
    bool sintetico = false;      // "Sintético" checked
    QString periodo;             // "<start> a <end>" as the date edits display them
};

enum class RunDevice { Screen, Printer };

enum class Layout { RB_Relatorio, PpReport1, PpReport2 };

// Where the time of the last run that wrote a PDF went (milliseconds).
struct RunTimings {
    double statement = 0;   // the cost-object list, binding and opening the statement
    double generation = 0;  // the pages, print-time handlers included
    double pdf = 0;         // writing the file
    int pages = 0;
    int rows = 0;  // detail rows printed (PDF runs)
};

class BillingRun {
public:
    // owner: parent of the preview window; empresa: the form's company list,
    // whose current row prints in every page header. Both outlive the run.
    BillingRun(QWidget *owner, data::TQuery &empresa);
    ~BillingRun();
    BillingRun(const BillingRun &) = delete;
    BillingRun &operator=(const BillingRun &) = delete;

    // The run of one button press. Database errors throw. Returns false when
    // a cost-object line is not a registered code: its message was shown
    // through the prompter and nothing was opened; the caller moves the focus
    // to the memo.
    bool execute(const RunRequest &request, RunDevice device);

    // When not empty, a run writes its layout as PDF to this file (device
    // "PDFFile") instead of showing the preview or printing.
    void setPdfOutput(const QString &path);
    // When on, a run stops once its statement is open: no layout prints and
    // the titles statement stays open too (`korva report --csv`).
    void setStatementOnly(bool on);
    // With the statement-only mode on, the statement is read forward only:
    // lastQuery() hands it over before its first row, to be read once,
    // front to back, by an export that writes each row as it comes
    // (`korva report --csv/--xlsx`, whose memory then does not grow with the
    // rows). The caller closes it.
    void setStreamedStatement(bool on);
    // Called with the pages completed so far while a PDF is generated.
    void setProgress(std::function<void(int pages)> progress);

    // The statement the last run opened (Q_Relatorio or Q_Titulo), or nullptr.
    // A run that wrote a PDF reads its statement forward only; asked for
    // here, the statement runs again and keeps all its rows (a streamed
    // statement-only run's is handed over as it is). Throws DatabaseError
    // when that fails.
    data::TQuery *lastQuery();
    // lastQuery(), opened again when the run closed it after showing it (the
    // synthetic kind): the rows an export of that run writes.
    data::TQuery *rowsForExport();
    // The layout the last run showed, printed or wrote, or nullptr.
    report::Report *lastLayout();
    const RunTimings &lastTimings() const;

    report::Report &layout(Layout which);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace korva::billing
