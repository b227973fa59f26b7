// Pages per second and peak memory of the report engine on a 1,000-page
// layout shaped like the billing report: generation to display lists, PDF
// writing and rendering to screen images. Each benchmark reports the
// process's peak resident set (ru_maxrss) after it ran; run one benchmark
// per process (--benchmark_filter) to read a stage's own peak.
#include "billing_fixture.h"
#include "../../support/run_benchmarks.h"

#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/pdf/streamed_pdf.h"
#include "platform/report/engine/text_cache.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace korva::report;

constexpr int kPages = 1000;
double g_startRssMb = 0;  // after Qt start-up, before any fixture

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void finish(benchmark::State &state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["start_rss_MB"] = g_startRssMb;
}

void BM_GenerateDisplayLists(benchmark::State &state)
{
    bench::BillingFixture fixture(kPages);
    int pages = 0;
    size_t items = 0;
    for (auto _ : state) {
        auto doc = generate(fixture.report);
        pages = doc->pageCount();
        items = 0;
        for (int i = 0; i < pages; ++i)
            items += doc->page(i).items.size();
        state.counters["shaped_strings"] = static_cast<double>(doc->texts().shapedCount());
    }
    state.counters["items/page"] = static_cast<double>(items) / pages;
    finish(state, pages);
}
BENCHMARK(BM_GenerateDisplayLists)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WritePdf(benchmark::State &state)
{
    bench::BillingFixture fixture(kPages);
    auto doc = generate(fixture.report);
    QTemporaryDir dir;
    const QString file = dir.filePath("billing.pdf");
    for (auto _ : state)
        writePdf(*doc, file);
    state.counters["KB/page"] =
        static_cast<double>(QFileInfo(file).size()) / 1024.0 / doc->pageCount();
    finish(state, doc->pageCount());
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateAndWritePdf(benchmark::State &state)
{
    bench::BillingFixture fixture(kPages);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        auto doc = generate(fixture.report);
        writePdf(*doc, dir.filePath("billing.pdf"));
        pages = doc->pageCount();
    }
    finish(state, pages);
}
BENCHMARK(BM_GenerateAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The PDF device: each page written as it is completed, then freed.
void BM_GenerateStreamedPdf(benchmark::State &state)
{
    bench::BillingFixture fixture(kPages);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        Generator generator(fixture.report);
        pdf::StreamedPdf pdf(generator, dir.filePath("billing.pdf"));
        generator.run();
        pdf.finish();
        pages = generator.pageCount();
    }
    finish(state, pages);
}
BENCHMARK(BM_GenerateStreamedPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// Screen images at 96 dpi (about 100 % zoom on a common screen).
void BM_RenderScreenImages(benchmark::State &state)
{
    bench::BillingFixture fixture(kPages);
    auto doc = generate(fixture.report);
    for (auto _ : state) {
        for (int i = 0; i < doc->pageCount(); ++i)
            benchmark::DoNotOptimize(renderPage(doc->page(i), 96).constBits());
    }
    finish(state, doc->pageCount());
}
BENCHMARK(BM_RenderScreenImages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    g_startRssMb = peakRssMb();
    return korva::bench::runBenchmarks(argc, argv);
}
