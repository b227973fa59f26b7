// A title click on a grid of 100,000 rows: the statement is ordered by the
// clicked column and opened again, the grid resets and paints. The time per
// click is how long the window does not answer. Runs offscreen.
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/title_sort.h"

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace korva;

// Builds CLIENTE with the given number of rows through a temporary "fill" connection, then opens
// the TDatabase named "Data_Base" on the file for the grid's query.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<data::TDatabase> db;

    explicit Fixture(int rows)
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        {
            QSqlDatabase c =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            c.setDatabaseName(path);
            c.open();
            QSqlQuery q(c);
            q.exec(QStringLiteral("CREATE TABLE CLIENTE (CODIGO NUMBER(10), NOME VARCHAR2(40), "
                                  "CIDADE VARCHAR2(30), LIMITE NUMBER(12,2), CADASTRO DATE)"));
            // NOME uses (i * 7919) % rows, so names are not in CODIGO order. With 100,000 rows, i
            // = 1 gives 'Cliente 7919' and i = 2 gives 'Cliente 15838'. CIDADE repeats every 500
            // rows, LIMITE every 1,000 and CADASTRO every 1,500 days.
            q.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO CLIENTE SELECT i, 'Cliente ' || ((i * 7919) % %1), "
                    "'Cidade ' || (i % 500), (i % 1000) * 10.5, "
                    "strftime('%Y-%m-%d %H:%M:%S', '2020-01-01', '+' || (i % 1500) || ' days') "
                    "FROM n")
                    .arg(rows));
            c.close();
        }
        // This comes after the inner scope, so the "fill" QSqlDatabase copy is gone before it is
        // removed.
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        db = std::make_unique<data::TDatabase>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("DATABASE NAME=") + path});
        db->open();
    }
};

void BM_TitleClickSort(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    // The fixture is local, so each argument builds a fresh database in its own temporary
    // directory.
    Fixture fixture(rows);
    data::TQuery query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT CODIGO, NOME, CIDADE, LIMITE, CADASTRO FROM CLIENTE")});
    query.open();
    grid::DataGrid grid;
    grid.setQuery(&query);
    // Each title click calls sortByField with the clicked column's field name, which orders the
    // statement by that field and opens it again.
    QObject::connect(&grid, &grid::DataGrid::titleClicked, &grid,
                     [&](int column) { grid::sortByField(query, grid.fieldName(column)); });
    grid.resize(800, 600);
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
    QHeaderView *header = grid.horizontalHeader();
    int column = 0;
    for (auto _ : state) {
        column = column == 1 ? 2 : 1;  // NOME, CIDADE, NOME, ...: a real re-sort each time
        // The click point is 5 px inside the section's left edge, at the vertical middle of the
        // header.
        const QPoint p(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
        grid.repaint();  // the window shows the sorted rows
    }
    // After all the clicks, the query must still hold every row. Otherwise the results are
    // skipped.
    if (query.recordCount() != rows)
        state.SkipWithError("rows lost");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TitleClickSort)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
