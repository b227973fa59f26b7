// `korva report --pdf FILE --quebra-cliente` over the whole period of a demo
// database, every other filter off, run in this process exactly as the
// command runs it (options, session, the report window offscreen, the run).
// One iteration is one command; its time is split into:
//   statement_ms   the cost-object list, binding and opening the statement
//   generation_ms  the pages, with each client's titles read per client group
//   pdf_ms         writing the file
// and `report_over_statement` is (generation + PDF) / statement. Pages are
// written to the file as they are generated, so pdf_ms is the time spent
// writing them. peak_rss_mb is the process's peak resident memory after the
// run and peak_rss_bytes_per_row that peak over the detail rows printed (it
// never shrinks, so run one scale per process for a clean figure:
// --benchmark_filter=/20000).
//
// Scales: 20,000 orders; 100,000 too with KORVA_BENCH_LARGE=1. The demo
// files are built once in $KORVA_BENCH_DIR (default: a temporary folder
// removed at exit), as demo-<orders>.db.
#include "erpdb/data_layer_hooks.h"
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"
#include "report_command.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace korva;

QString benchDir()
{
    static QTemporaryDir temp;
    const QString dir = qEnvironmentVariable("KORVA_BENCH_DIR");
    return dir.isEmpty() ? temp.path() : dir;
}

// The demo file of a scale and the period that covers all of it.
QStringList demoArgs(long long orders)
{
    erpdb::DemoOptions options;
    options.orders = orders;
    const QString file = QDir(benchDir()).filePath(QStringLiteral("demo-%1.db").arg(orders));
    if (!QFileInfo::exists(file))
        erpdb::createDemoDatabase(file, options, erpdb::generateRolePassword());
    const QDate base = erpdb::demoBaseDate(options.seed);
    const QString format = QStringLiteral("dd/MM/yyyy");
    return {QStringLiteral("--db"),      file,
            QStringLiteral("--empresa"), QStringLiteral("0"),
            QStringLiteral("--de"),      base.addDays(-200).toString(format),
            QStringLiteral("--ate"),     base.toString(format)};
}

void BM_ReportPdf(benchmark::State &state)
{
    const QStringList args =
        demoArgs(state.range(0))
        + QStringList{QStringLiteral("--quebra-cliente"), QStringLiteral("--pdf"),
                      QDir(benchDir()).filePath(QStringLiteral("report.pdf"))};
    reports::RunTimings t;
    for (auto _ : state) {
        if (apps::runReportCommand(args, &t) != 0) {
            state.SkipWithError("korva report failed");
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["statement_ms"] = t.statement;
    state.counters["generation_ms"] = t.generation;
    state.counters["pdf_ms"] = t.pdf;
    state.counters["report_over_statement"] = (t.generation + t.pdf) / std::max(t.statement, 1e-3);
    state.counters["pages"] = t.pages;
    state.counters["rows"] = t.rows;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_rss_bytes_per_row"] =
        static_cast<double>(usage.ru_maxrss) * 1024.0 / std::max(t.rows, 1);
}

void scales(benchmark::internal::Benchmark *b)
{
    b->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (qEnvironmentVariableIntValue("KORVA_BENCH_LARGE") == 1)
        b->Arg(100000);
}

BENCHMARK(BM_ReportPdf)->Apply(scales);

}  // namespace
