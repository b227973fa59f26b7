// Demo generation rate (orders per second) and the size of the file, at the
// scale given as the argument.
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds a demo database with as many orders as the benchmark argument, 100,000 in the
// registration below. The counters come from the last iteration's summary and file size, because
// every iteration produces the same database.
void BM_CreateDemoDatabase(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    const QString password = korva::erpdb::generateRolePassword();
    korva::erpdb::DemoOptions options;
    options.orders = state.range(0);
    korva::erpdb::DemoSummary summary;
    double bytes = 0;
    for (auto _ : state) {
        // Deleting the previous file first makes each iteration build the database from nothing
        // instead of reusing the last run's file.
        QFile::remove(file);
        summary = korva::erpdb::createDemoDatabase(file, options, password);
        bytes = static_cast<double>(QFileInfo(file).size());
    }
    // kIsRate divides orders times iterations by the measured time. For example, 100,000 orders
    // times 2 iterations over 40 s gives 5,000 orders per second.
    state.counters["orders_per_second"] = benchmark::Counter(
        static_cast<double>(summary.orders) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["file_MiB"] = bytes / (1024.0 * 1024.0);
    // Adds up all six row counts of the last summary into one total.
    state.counters["rows"] =
        static_cast<double>(summary.orders + summary.items + summary.invoices + summary.invoiceItems
                            + summary.titles + summary.loadLists);
}

BENCHMARK(BM_CreateDemoDatabase)
    ->Arg(100000)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
