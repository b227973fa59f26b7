#include "billing/run/billing_run.h"

#include "forms/U_Preview.h"
#include "forms/query_pipeline.h"
#include "platform/data/query.h"
#include "platform/data/read_transaction.h"
#include "platform/data/temp_query.h"
#include "platform/report/engine/generator.h"
#include "platform/report/viewer/report_output.h"
#include "platform/report/pdf/streamed_pdf.h"
#include "platform/ui/prompter.h"
#include "billing/run/internal/client_titles.h"
#include "billing/run/internal/cost_objects.h"
#include "billing/run/internal/layout_texts.h"
#include "billing/run/internal/print_handlers.h"
#include "billing/layouts/billing_layouts.h"
#include "billing/layouts/employee_regions.h"
#include "billing/layouts/report_statements.h"

#include <QElapsedTimer>

#include <optional>

namespace korva::billing {

namespace {

QString alias()
{
    return QString::fromLatin1(data::kDefaultAlias);
}

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

struct BillingRun::Impl {
    Impl(QWidget *owner, data::TQuery &empresa)
        : owner(owner), ppBDEPipeline5(QString::fromLatin1(kPipelineEmpresa), &empresa)
    {
        for (data::TQuery *q :
             {&Q_Relatorio, &Q_Titulo, &Q_Vencimentos, &Q_VencimentosPeriodo, &Q_ValidaObjetoCusto})
            q->setDatabaseName(alias());
        Q_Titulo.setSqlText(statementText(Statement::Titulo));
        Q_Vencimentos.setSqlText(statementText(Statement::Vencimentos));
        Q_VencimentosPeriodo.setSqlText(statementText(Statement::VencimentosPeriodo));
        Q_ValidaObjetoCusto.setSqlText(statementText(Statement::ValidaObjetoCusto));

        RB_Relatorio = createRB_Relatorio(ppBDEPipeline1, ppBDEPipeline3, ppBDEPipeline5);
        ppReport1 = createPpReport1(ppBDEPipeline2, ppBDEPipeline5);
        ppReport2 = createPpReport2(ppBDEPipeline4, ppBDEPipeline5);
        const struct {
            report::Report *layout;
            const char *user;
            const char *logo;
        } handlers[] = {{RB_Relatorio.get(), "ppNomeUsuario", "ppImage1"},
                        {ppReport1.get(), "ppNomeUsuario1", "ppImage2"},
                        {ppReport2.get(), "ppNomeUsuario2", "ppImage3"}};
        for (const auto &h : handlers) {
            attachLayoutTexts(*h.layout);
            attachUserLabel(*h.layout, h.user);
            attachLogo(*h.layout, h.logo);
        }
        attachClientTitles(*RB_Relatorio, ppBDEPipeline3, Q_Relatorio, filters);
        attachTitlesShading(*RB_Relatorio);
    }

    bool analytic(const RunRequest &request, RunDevice device);
    bool synthetic(const RunRequest &request, RunDevice device);
    bool streamed() const { return statementOnly && streamedStatement; }
    // The cost-object list for `target`; false (after the message) when a
    // line names no cost object.
    bool costObjects(const RunRequest &request);
    void show(report::Report &layout, RunDevice device, bool previewAlways);
    void preview(report::Report &layout);
    void writePdf(report::Report &layout);

    QWidget *owner;
    data::TQuery Q_Relatorio, Q_Titulo, Q_Vencimentos, Q_VencimentosPeriodo, Q_ValidaObjetoCusto;
    forms::QueryPipeline ppBDEPipeline1{QString::fromLatin1(kPipelineRelatorio1), &Q_Relatorio};
    forms::QueryPipeline ppBDEPipeline2{QString::fromLatin1(kPipelineRelatorio2), &Q_Relatorio};
    ClientTitles ppBDEPipeline3{QString::fromLatin1(kPipelineVencimentos), Q_Vencimentos,
                                Q_VencimentosPeriodo};
    forms::QueryPipeline ppBDEPipeline4{QString::fromLatin1(kPipelineTitulo), &Q_Titulo};
    forms::QueryPipeline ppBDEPipeline5;
    std::unique_ptr<report::Report> RB_Relatorio, ppReport1, ppReport2;

    ReportFilters filters;  // the current run's, read by the client titles
    QString pdfOutput;
    bool statementOnly = false;
    bool streamedStatement = false;
    std::function<void(int)> progress;
    data::TQuery *last = nullptr;
    report::Report *lastLayout = nullptr;
    bool shown = false;  // the last run showed, printed or wrote its layout
    RunTimings timings;
    QElapsedTimer statementTimer;
};

BillingRun::BillingRun(QWidget *owner, data::TQuery &empresa)
    : d_(std::make_unique<Impl>(owner, empresa))
{
}

BillingRun::~BillingRun() = default;

bool BillingRun::execute(const RunRequest &request, RunDevice device)
{
    d_->timings = RunTimings{};
    d_->shown = false;
    d_->statementTimer.start();
    return request.sintetico ? d_->synthetic(request, device) : d_->analytic(request, device);
}

bool BillingRun::Impl::analytic(const RunRequest &request, RunDevice device)
{
    const bool allRegions = VisualizarRegioes() == 1;
    // A PDF is written in one go, reading the billing rows once, front to
    // back: they are read as the pages need them instead of all held.
    const bool toPdf = !pdfOutput.isEmpty() && !statementOnly;
    Q_Relatorio.close();
    Q_Relatorio.clearSql();
    Q_Relatorio.setSqlText(statementText(billingStatement(request.quebraCliente, allRegions)));
    Q_Relatorio.setUniDirectional(toPdf || streamed());
    // each client group's titles are read again and again
    Q_Titulo.setUniDirectional(false);
    last = &Q_Relatorio;
    if (!costObjects(request))
        return false;
    bindFilters(Q_Relatorio, filters);
    ppReport1->find<report::Label>(QStringLiteral("ppLabel40"))->caption = request.periodo;
    RB_Relatorio->find<report::Label>(QStringLiteral("ppLabel47"))->caption = request.periodo;
    // The billing rows and every client's titles read one snapshot (after
    // the cost-object list was written), and no titles open starts a
    // transaction of its own. Only while no one waits on a person.
    std::optional<data::ReadTransaction> snapshot;
    if (toPdf)
        if (data::TDatabase *db = Q_Relatorio.database())
            snapshot.emplace(*db);
    try {
        Q_Relatorio.open();
        timings.statement = elapsedMs(statementTimer);
        if (!statementOnly)
            show(request.quebraCliente ? *RB_Relatorio : *ppReport1, device, false);
    } catch (...) {
        // a statement read forward only and left running would keep the
        // file locked after the snapshot ended
        if (Q_Relatorio.uniDirectional())
            Q_Relatorio.close();
        throw;
    }
    return true;
}

bool BillingRun::Impl::synthetic(const RunRequest &request, RunDevice device)
{
    // As the analytic run's billing rows: a PDF reads the titles once, front
    // to back, as its pages need them, instead of holding them all first.
    const bool toPdf = !pdfOutput.isEmpty() && !statementOnly;
    Q_Titulo.close();
    Q_Titulo.setUniDirectional(toPdf || streamed());
    last = &Q_Titulo;
    if (!costObjects(request))
        return false;
    bindFilters(Q_Titulo, filters);
    try {
        Q_Titulo.open();
        timings.statement = elapsedMs(statementTimer);
        if (statementOnly)
            return true;
        ppReport2->allowPrintToFile = true;
        show(*ppReport2, device, true);
    } catch (...) {
        // a statement read forward only and left running keeps the file locked
        if (Q_Titulo.uniDirectional())
            Q_Titulo.close();
        throw;
    }
    Q_Titulo.close();
    return true;
}

bool BillingRun::Impl::costObjects(const RunRequest &request)
{
    filters = request.filters;
    const CostObjectList list = transferCostObjects(request.objetosCusto, Q_ValidaObjetoCusto);
    if (list.refusedLine) {
        ui::messageDlg(unknownCostObjectMessage(*list.refusedLine), ui::MessageKind::Error,
                       ui::Button::Ok, owner);
        return false;
    }
    filters.objetoCusto = list.listed;
    return true;
}

void BillingRun::Impl::show(report::Report &layout, RunDevice device, bool previewAlways)
{
    lastLayout = &layout;
    if (!pdfOutput.isEmpty()) {
        writePdf(layout);
        return;
    }
    layout.deviceType =
        device == RunDevice::Screen ? report::kDeviceScreen : report::kDevicePrinter;
    // an export to PDF switched the print dialog off
    layout.showPrintDialog = true;
    if (device == RunDevice::Printer && !previewAlways)
        report::print(layout);
    else
        preview(layout);
    shown = true;
}

void BillingRun::Impl::preview(report::Report &layout)
{
    const std::unique_ptr<forms::TF_Preview> window(new forms::TF_Preview(owner));
    forms::F_Preview = window.get();
    struct Forget {
        ~Forget() { forms::F_Preview = nullptr; }
    } forget;
    window->Execute(&layout);
}

void BillingRun::Impl::writePdf(report::Report &layout)
{
    layout.deviceType = report::kDevicePdfFile;
    layout.outputFileName = pdfOutput;
    QElapsedTimer timer;
    timer.start();
    // Pages go to the file as they are completed; the time spent writing
    // them is the PDF's, the rest the generation's.
    report::Generator generator(layout);
    report::pdf::StreamedPdf pdf(generator, pdfOutput);
    int reported = 0;
    while (generator.step()) {
        if (progress && generator.pageCount() != reported)
            progress(reported = generator.pageCount());
    }
    timings.pages = generator.pageCount();
    timings.rows = generator.rowsDone();
    if (progress && timings.pages != reported)
        progress(timings.pages);
    pdf.finish();
    timings.pdf = pdf.writingMs();
    timings.generation = elapsedMs(timer) - timings.pdf;
    shown = true;
}

void BillingRun::setPdfOutput(const QString &path)
{
    d_->pdfOutput = path;
}

void BillingRun::setStatementOnly(bool on)
{
    d_->statementOnly = on;
}

void BillingRun::setStreamedStatement(bool on)
{
    d_->streamedStatement = on;
}

void BillingRun::setProgress(std::function<void(int pages)> progress)
{
    d_->progress = std::move(progress);
}

data::TQuery *BillingRun::lastQuery()
{
    data::TQuery *q = d_->last;
    if (q && q->uniDirectional() && !d_->streamed()) {
        // A PDF run read its statement forward only; whoever asks for it
        // afterwards (an export) reads every row: it runs again, buffered.
        q->setUniDirectional(false);
        if (q->active()) {
            q->close();
            q->open();
        }
    }
    return q;
}

data::TQuery *BillingRun::rowsForExport()
{
    data::TQuery *q = lastQuery();
    // The synthetic run closes its statement once the preview ends; the
    // export takes the rows that run showed: the same statement, binds and
    // cost-object list, opened again.
    if (q && !q->active() && d_->shown)
        q->open();
    return q;
}

report::Report *BillingRun::lastLayout()
{
    return d_->lastLayout;
}

const RunTimings &BillingRun::lastTimings() const
{
    return d_->timings;
}

report::Report &BillingRun::layout(Layout which)
{
    switch (which) {
    case Layout::RB_Relatorio:
        return *d_->RB_Relatorio;
    case Layout::PpReport1:
        return *d_->ppReport1;
    case Layout::PpReport2:
        break;
    }
    return *d_->ppReport2;
}

}  // namespace korva::billing
