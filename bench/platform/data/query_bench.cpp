// Buffered results: how fast a query's rows are fetched into the buffer and
// walked, and the cost of one small parameterised statement.
#include "../../support/item_database.h"

#include "platform/data/query.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korva::data;

constexpr int kMaxRows = 1'000'000;

// One SQLite file with kMaxRows rows in ITEM, shared by every benchmark.
korva::bench::ItemDatabase &fixture()
{
    static korva::bench::ItemDatabase f(kMaxRows);
    return f;
}

void BM_OpenBuffered(benchmark::State &state)
{
    fixture();
    const auto rows = state.range(0);
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM WHERE ID <= :N"));
    q.paramByName(QStringLiteral("N")).setAsInteger(rows);
    for (auto _ : state) {
        q.close();
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["cell_bytes_per_row"] = static_cast<double>(4 * sizeof(QVariant));
}
BENCHMARK(BM_OpenBuffered)->Arg(10'000)->Arg(100'000)->Arg(kMaxRows)->Unit(benchmark::kMillisecond);

// The same statements read on demand: open reads one row, then the first
// screenful (50 rows) is asked for, as a grid does.
void BM_OpenOnDemand(benchmark::State &state)
{
    fixture();
    const auto rows = state.range(0);
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setFetchOnDemand(true);
    q.setSqlText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM WHERE ID <= :N"));
    q.paramByName(QStringLiteral("N")).setAsInteger(rows);
    for (auto _ : state) {
        q.close();
        q.open();
        q.fetchMore(49);
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(BM_OpenOnDemand)->Arg(10'000)->Arg(100'000)->Arg(kMaxRows)->Unit(benchmark::kMillisecond);

void BM_WalkBuffered(benchmark::State &state)
{
    fixture();
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM"));
    q.open();
    for (auto _ : state) {
        double sum = 0;
        TField &valor = q.fieldByName(QStringLiteral("VALOR"));
        for (q.first(); !q.eof(); q.next())
            sum += valor.asFloat();
        benchmark::DoNotOptimize(sum);
        q.last();
        q.setRecNo(q.recordCount() / 2);
    }
    state.SetItemsProcessed(state.iterations() * q.recordCount());
}
BENCHMARK(BM_WalkBuffered)->Unit(benchmark::kMillisecond);

void BM_SmallStatement(benchmark::State &state)
{
    fixture();
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :ID"));
    qint64 id = 1;
    for (auto _ : state) {
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        q.close();
        q.open();
        benchmark::DoNotOptimize(q.fields(0).value());
        id = id % kMaxRows + 1;
    }
}
BENCHMARK(BM_SmallStatement)->Unit(benchmark::kMicrosecond);

}  // namespace
