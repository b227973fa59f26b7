// One small parameterised statement opened over and over with new values, as
// the billing layout opens the titles of each client group: microseconds per
// open through TQuery, against the same translated statement run through
// plain SQLite (prepared once, then bind / step / reset), each with and
// without one read transaction around all the opens.
//
// Reads $KORVA_BENCH_DIR/demo-20000.db (build it with `korva demo-db --out
// FILE --scale 20000` or run report_command_bench once); the file is only read.
#include "platform/data/connection_setup.h"
#include "platform/data/database.h"
#include "platform/data/dialect.h"
#include "platform/data/query.h"
#include "billing/layouts/report_filters.h"
#include "billing/layouts/report_statements.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace korva;

// One client group: a client code and a load-list sequence. They are held as double because they
// are bound with setAsFloat.
struct Group {
    double cliente = 0;
    double romaneio = 0;
};

// The demo database, the whole period and the client groups of its orders.
struct Demo {
    std::unique_ptr<data::TDatabase> db;
    billing::ReportFilters filters;
    std::vector<Group> groups;
};

// Built on the first call only. When the file is missing, the static stays null, so every later
// call returns null without looking again and both benchmarks skip.
Demo *demo()
{
    static std::unique_ptr<Demo> d = [] {
        const QString file =
            QDir(qEnvironmentVariable("KORVA_BENCH_DIR")).filePath(QStringLiteral("demo-20000.db"));
        if (!QFileInfo::exists(file))
            return std::unique_ptr<Demo>();
        auto d = std::make_unique<Demo>();
        d->db = std::make_unique<data::TDatabase>();
        d->db->setDatabaseName(QStringLiteral("Data_Base"));
        d->db->setParams({QStringLiteral("DATABASE NAME=") + file});
        d->db->open();
        data::TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // The earliest and latest truncated billing dates over all orders, so the filters cover
        // every order in the file.
        q.setSqlText(QStringLiteral("SELECT MIN(TRUNC(DATA_FATURAMENTO)) INICIO, "
                                    "MAX(TRUNC(DATA_FATURAMENTO)) FIM FROM KORVA_VEN.PEDIDO"));
        q.open();
        d->filters.inicio = q.fields(0).asDateTime().date();
        d->filters.fim = q.fields(1).asDateTime().date();
        q.close();
        // The distinct client and load-list pairs that have a load list. The benchmarks cycle
        // through these as their parameter values.
        q.setSqlText(QStringLiteral("SELECT DISTINCT CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO "
                                    "FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL"));
        q.open();
        for (; !q.eof(); q.next())
            d->groups.push_back({q.fields(0).asFloat(), q.fields(1).asFloat()});
        return d;
    }();
    return d.get();
}

// BEGIN ... COMMIT around a benchmark's loop when asked for.
struct ReadTransaction {
    // When on is false, db_ stays null and neither BEGIN nor COMMIT is sent. Because tx lives
    // until the benchmark function returns, one transaction spans the whole timed loop.
    ReadTransaction(sqlite3 *db, bool on) : db_(on ? db : nullptr)
    {
        if (db_)
            sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction()
    {
        if (db_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3 *db_;
};

// The argument picks whether the loop runs inside one read transaction (1) or not (0). Each
// iteration closes the query, sets the next group's two parameters and opens it again, and the
// other filters stay as bindFilters set them.
void BM_ReopenQuery(benchmark::State &state)
{
    Demo *d = demo();
    if (!d) {
        state.SkipWithError("no demo-20000.db in $KORVA_BENCH_DIR");
        return;
    }
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(billing::statementText(billing::Statement::Vencimentos));
    billing::bindFilters(q, d->filters);
    const ReadTransaction tx(data::sqliteHandle(d->db->connection()), state.range(0) != 0);
    size_t i = 0;
    for (auto _ : state) {
        // Takes the groups round-robin. With 3 groups, iterations use 0, 1, 2, 0, 1, ...
        const Group &g = d->groups[i++ % d->groups.size()];
        q.close();
        q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(g.cliente);
        q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(g.romaneio);
        q.open();
        // Reading field 3 only when the query has rows keeps the open from being optimized away.
        benchmark::DoNotOptimize(q.isEmpty() ? 0.0 : q.fields(3).asFloat());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReopenQuery)->ArgName("in_transaction")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Binds a QVariant by its type. Null becomes NULL, Double and LongLong bind natively, and anything
// else binds as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the text, because the temporary
// byte array dies at the end of the statement.
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (v.isNull())
        sqlite3_bind_null(stmt, index);
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(stmt, index, v.toDouble());
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(stmt, index, v.toLongLong());
    else
        sqlite3_bind_text(stmt, index, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

void BM_ReopenPlainSqlite(benchmark::State &state)
{
    Demo *d = demo();
    if (!d) {
        state.SkipWithError("no demo-20000.db in $KORVA_BENCH_DIR");
        return;
    }
    // Uses the same SQLite handle TQuery uses, so both benchmarks read through one connection and
    // one cache.
    sqlite3 *db = data::sqliteHandle(d->db->connection());
    // Only the first step of the plan is prepared and run.
    const data::Plan plan = data::makePlan(
        data::Dialect::SqliteOracle, billing::statementText(billing::Statement::Vencimentos), db);
    const data::PlanStep &step = plan.steps.at(0);
    // The same values TQuery binds, by the translation's bind names.
    data::TQuery params;
    params.setSqlText(billing::statementText(billing::Statement::Vencimentos));
    billing::bindFilters(params, d->filters);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, step.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const ReadTransaction tx(db, state.range(0) != 0);
    size_t i = 0;
    for (auto _ : state) {
        const Group &g = d->groups[i++ % d->groups.size()];
        params.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(g.cliente);
        params.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(g.romaneio);
        // step.binds lists the bind names in placeholder order. SQLite indices start at 1, so name
        // b goes to index b + 1.
        for (qsizetype b = 0; b < step.binds.size(); ++b)
            bindValue(stmt, static_cast<int>(b) + 1,
                      data::sqliteBindValue(params.paramByName(step.binds[b])));
        double total = 0;
        // Steps through every row and keeps column 3 of the last one. The reset lets the next
        // iteration run the same prepared statement with new bindings.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            total = sqlite3_column_double(stmt, 3);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(stmt);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReopenPlainSqlite)
    ->ArgName("in_transaction")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
