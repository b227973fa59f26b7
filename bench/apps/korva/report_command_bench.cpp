// `korva report --pdf FILE` over the whole period of a demo database, every
// other filter off, run in this process exactly as the command runs it
// (options, session, the report window offscreen, the run), for each layout:
// the analytic report with the client break (RB_Relatorio, /0), without it
// (ppReport1, /1) and the synthetic one (ppReport2, /2).
// One iteration is one command, timed whole (report_ms), and split into:
//   open_ms        the cost-object list, binding and opening the statement
//                  (a PDF run reads the billing rows as the pages need them)
//   generation_ms  the pages, with each client's titles read per client group
//   pdf_ms         writing the file
// Pages are written to the file as they are generated, so pdf_ms is the time
// the run spent on them: laying out each page's content, and waiting for the
// writer's thread (which compresses and writes meanwhile) when it fell
// behind, and at the end. statement_ms is the statement alone: the same command
// with --csv instead of --pdf, until its statement is open (SQLite sorts every
// row before the first; the CSV reads the others as it writes them), and
// `report_over_statement` is report_ms / statement_ms.
// peak_rss_mb is the process's peak resident memory after the PDF command,
// before the statement-only one, and peak_rss_bytes_per_row that peak over
// the detail rows printed (it never shrinks, so run one scale and layout per process
// for a clean figure: --benchmark_filter=/20000/0). base_rss_mb is the peak
// after the same command over a period without orders (one blank page):
// the libraries, fonts and windows every report needs, which a host that
// already shows windows has resident anyway; peak_rss_above_base_bytes_per_row
// is what the report's rows added to it, per row.
//
// Scales: 20,000 orders; 100,000 too with KORVA_BENCH_LARGE=1. The empty
// period's base is measured with the client break whatever the layout. The demo
// files are built once in $KORVA_BENCH_DIR (default: a temporary folder
// removed at exit), as demo-<orders>.db.
#include "../../support/demo_report_args.h"
#include "report_command.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace korva;

using bench::benchDir;

QStringList demoArgs(long long orders, bool emptyPeriod = false)
{
    return bench::demoReportArgs(orders, emptyPeriod);
}

// The options that pick each layout, by the benchmark's second argument.
QStringList layoutArgs(long long layout)
{
    switch (layout) {
    case 0:
        return {QStringLiteral("--quebra-cliente")};
    case 1:
        return {};
    default:
        return {QStringLiteral("--sintetico")};
    }
}

void BM_ReportPdf(benchmark::State &state)
{
    const QStringList common = demoArgs(state.range(0)) + layoutArgs(state.range(1));
    const QStringList pdf = common
                            + QStringList{QStringLiteral("--pdf"),
                                          QDir(benchDir()).filePath(QStringLiteral("report.pdf"))};
    const QStringList statementOnly =
        common
        + QStringList{QStringLiteral("--csv"),
                      QDir(benchDir()).filePath(QStringLiteral("report.csv"))};
    billing::RunTimings t;
    billing::RunTimings statement;
    double reportMs = 0;
    rusage usage{};
    const QStringList emptyPdf =
        demoArgs(state.range(0), true)
        + QStringList{QStringLiteral("--quebra-cliente"), QStringLiteral("--pdf"),
                      QDir(benchDir()).filePath(QStringLiteral("empty.pdf"))};
    billing::RunTimings empty;
    if (apps::runReportCommand(emptyPdf, &empty) != 0 || empty.rows != 0) {
        state.SkipWithError("korva report over an empty period failed");
        return;
    }
    getrusage(RUSAGE_SELF, &usage);
    const double baseKb = static_cast<double>(usage.ru_maxrss);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const int status = apps::runReportCommand(pdf, &t);
        reportMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        getrusage(RUSAGE_SELF, &usage);
        if (status != 0 || apps::runReportCommand(statementOnly, &statement) != 0) {
            state.SkipWithError("korva report failed");
            return;
        }
    }
    state.counters["statement_ms"] = statement.statement;
    state.counters["report_ms"] = reportMs;
    state.counters["open_ms"] = t.statement;
    state.counters["generation_ms"] = t.generation;
    state.counters["pdf_ms"] = t.pdf;
    state.counters["report_over_statement"] = reportMs / std::max(statement.statement, 1e-3);
    state.counters["pages"] = t.pages;
    state.counters["rows"] = t.rows;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_rss_bytes_per_row"] =
        static_cast<double>(usage.ru_maxrss) * 1024.0 / std::max(t.rows, 1);
    state.counters["base_rss_mb"] = baseKb / 1024.0;
    state.counters["peak_rss_above_base_bytes_per_row"] =
        (static_cast<double>(usage.ru_maxrss) - baseKb) * 1024.0 / std::max(t.rows, 1);
}

void scales(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1);
    for (long long layout : {0, 1, 2}) {
        b->Args({20000, layout});
        if (qEnvironmentVariableIntValue("KORVA_BENCH_LARGE") == 1)
            b->Args({100000, layout});
    }
}

BENCHMARK(BM_ReportPdf)->Apply(scales);

}  // namespace
