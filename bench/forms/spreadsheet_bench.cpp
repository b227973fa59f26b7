// Spreadsheet export: rows per second of writing a buffered query to an xlsx
// file, and the peak memory of the process (max resident set) while doing so.
#include "forms/spreadsheet_writer.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

using namespace korva::data;

constexpr int kRows = 100'000;

// A SQLite file with kRows rows of a typical report: an integer, a name, an
// amount and a date.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        {
            QSqlDatabase c =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            c.setDatabaseName(path);
            c.open();
            QSqlQuery q(c);
            q.exec(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(9), NOME VARCHAR2(40), "
                                  "VALOR NUMBER(12,2), DATA DATE)"));
            q.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO ITEM SELECT i, 'Cliente ' || i, i * 0.25, "
                    "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i % 365) || ' days') FROM n")
                    .arg(kRows));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        db = std::make_unique<TDatabase>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("DATABASE NAME=") + path});
        db->open();
    }
};

long peakResidentKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_WriteWorkbook(benchmark::State &state)
{
    static Fixture f;
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM WHERE ID <= %1")
                     .arg(state.range(0)));
    q.open();
    const long before = peakResidentKb();
    const QString file = f.dir.filePath(QStringLiteral("out.xlsx"));
    for (auto _ : state)
        korva::forms::writeQueryWorkbook(q, file, 1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_MB"] = static_cast<double>(peakResidentKb()) / 1024.0;
    state.counters["peak_growth_MB"] = static_cast<double>(peakResidentKb() - before) / 1024.0;
}
BENCHMARK(BM_WriteWorkbook)->Arg(10'000)->Arg(kRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
