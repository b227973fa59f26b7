// Peak memory of `korva report --csv` and `--xlsx` (analytic, client break,
// every other filter off, the whole period of a demo database) at three
// sizes. Each export runs as its own `korva` process, so its peak resident
// memory (peak_rss_mb, the child's ru_maxrss) is its own, from a clean
// start; rows is the number of rows the CSV holds, bytes_per_row what the
// peak grows by per row from one size to the next. The exports read the
// statement forward only and write each row as it comes, so the peak stays
// flat while the rows grow.
//
// Sizes: 5,000, 20,000 and 100,000 orders (about 8,000, 32,000 and 160,000
// rows); KORVA_BENCH_LARGE=1 replaces them by 20,000, 100,000 and 600,000
// (about 10^6 rows). The demo files are built once in $KORVA_BENCH_DIR
// (default: a temporary folder removed at exit), as demo-<orders>.db.
#include "../../support/demo_report_args.h"
#include "../../support/korva_peak_memory.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace korva;

using bench::benchDir;

QStringList demoArgs(long long orders)
{
    return bench::demoReportArgs(orders) + QStringList{QStringLiteral("--quebra-cliente")};
}

long csvRows(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    long lines = 0;
    while (!f.atEnd())
        lines += f.readLine().endsWith('\n');
    return lines - 1;  // the header
}

void BM_ExportPeak(benchmark::State &state, const char *option)
{
    const long long orders = state.range(0);
    const QString out =
        QDir(benchDir()).filePath(QStringLiteral("export.%1").arg(QLatin1String(option + 2)));
    const QStringList args = demoArgs(orders) + QStringList{QLatin1String(option), out};
    long peakKb = -1;
    for (auto _ : state) {
        QFile::remove(out);
        peakKb = bench::peakKbOfKorvaReport(KORVA_PROGRAM, args);
        if (peakKb < 0) {
            state.SkipWithError("korva report failed");
            return;
        }
    }
    // rows are counted on the CSV of the same size (written first)
    static std::map<long long, long> rowsBySize;
    if (QLatin1String(option) == QLatin1String("--csv"))
        rowsBySize[orders] = csvRows(out);
    static std::map<std::string, std::pair<long, double>> previous;  // rows, peak by option
    const long rows = rowsBySize[orders];
    const double peakMb = static_cast<double>(peakKb) / 1024.0;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_rss_mb"] = peakMb;
    auto &before = previous[option];
    if (before.first > 0 && rows > before.first)
        state.counters["bytes_per_row"] =
            (peakMb - before.second) * 1024.0 * 1024.0 / static_cast<double>(rows - before.first);
    before = {rows, peakMb};
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1);
    if (qEnvironmentVariableIntValue("KORVA_BENCH_LARGE") == 1)
        b->Arg(20000)->Arg(100000)->Arg(600000);
    else
        b->Arg(5000)->Arg(20000)->Arg(100000);
}

BENCHMARK_CAPTURE(BM_ExportPeak, csv, "--csv")->Apply(sizes);
BENCHMARK_CAPTURE(BM_ExportPeak, xlsx, "--xlsx")->Apply(sizes);

}  // namespace
