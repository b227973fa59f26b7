// The report-like statement (report_statement.h) and the billing report's
// statement (Q_RelatorioComQuebra), translated for PostgreSQL, against the
// same statements written by hand for PostgreSQL (report_postgres.sql,
// billing_postgres.sql), on a database of its own on the server that
// KORVA_BENCH_PG (else KORVA_TEST_PG) names: 2,500 orders of 4 items over
// 200 load lists, 15 representatives, 97 clients, 50 products, a note
// with one item for three orders in four (the notes indexed by order, their
// items by note, as an ERP's are). Both forms must return the same
// number of rows. KORVA_BENCH_EXPLAIN=1 prints each statement, the
// planning and execution times of three EXPLAIN ANALYZE runs and the plan
// of the third (EXPLAIN (ANALYZE, BUFFERS, VERBOSE)).
// On a shared machine compare them with --benchmark_repetitions=15
// --benchmark_enable_random_interleaving=true and their medians.
#include "platform/oracle/functions/postgres_functions.h"
#include "platform/oracle/translator/postgres/internal/libpq_helpers.h"
#include "platform/oracle/translator/postgres/postgres_schema.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"

#include "report_statement.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace korva::oracle;

// Reads a whole file given relative to KORVA_SOURCE_DIR, and throws when it cannot be opened.
std::string fileText(const std::string &relative)
{
    std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/" + relative);
    if (!in)
        throw std::runtime_error("cannot read " + relative);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Accepts both command and row results. The result is cleared before throwing, and the error
// begins with the first 200 characters of the statement.
void exec(PGconn *c, const std::string &sql)
{
    PGresult *r = PQexec(c, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    const std::string error = PQresultErrorMessage(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql.substr(0, 200) + ": " + error);
}

// On failure, the handle is finished before throwing so it does not leak. The empty notice
// processor silences server notices such as those from DROP DATABASE IF EXISTS.
PGconn *connect(const std::string &uri)
{
    PGconn *c = PQconnectdb(uri.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string error = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("PostgreSQL server: " + error);
    }
    PQsetNoticeProcessor(
        c, [](void *, const char *) {}, nullptr);
    return c;
}

using libpq::Catalog;
using libpq::numbered;
using libpq::withDatabase;

// ITEM_PEDIDO's first column (i - 1) / 4 + 1 gives four items per order: i = 1..4 go to order 1, i
// = 5..8 to order 2. NOTA_SAIDA and ITEM_NOTA skip every i divisible by 4, giving 1,875 notes for
// the 2,500 orders. ANALYZE comes last, so the planner has statistics for the benchmarks.
const char *const kSeed = R"(
INSERT INTO "KORVA_VEN"."TRANSPORTADORA" SELECT i, 'Transportadora ' || i FROM generate_series(1, 10) i;
INSERT INTO "KORVA_VEN"."ROMANEIO"
  SELECT i, 'ABC' || (1000 + i), CASE WHEN i % 10 = 0 THEN NULL ELSE i % 10 + 1 END FROM generate_series(1, 200) i;
INSERT INTO "KORVA_VEN"."PRODUTO"
  SELECT i, 1000 + i, 'Produto ' || i, CASE WHEN i % 2 = 0 THEN 'KG' ELSE 'UN' END, 1.5 FROM generate_series(1, 50) i;
INSERT INTO "KORVA_GER"."OBJETO_CUSTO" VALUES (1, 'Raiz', NULL), (2, 'Filho', 1), (3, 'Neto', 2);
INSERT INTO "KORVA_VEN"."CATEGORIA_PEDIDO" VALUES (1, 'Venda', 'V', NULL), (2, 'Venda obra', 'V', 2),
  (3, 'Devolucao', 'D', NULL);
INSERT INTO "KORVA_VEN"."EQUIPE_VENDA" VALUES (1, 10, 'Equipe 10'), (2, 20, 'Equipe 20');
INSERT INTO "KORVA_FIN"."REPRESENTANTE"
  SELECT i, i, 'Representante ' || i, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END FROM generate_series(1, 15) i;
INSERT INTO "KORVA_FIN"."CLIENTE"
  SELECT i, 'Cliente ' || i, CASE WHEN i % 9 = 0 THEN NULL ELSE 'Fantasia ' || i END, NULL, i % 5 + 1
  FROM generate_series(1, 97) i;
INSERT INTO "KORVA_VEN"."PEDIDO"
  SELECT i, 1, timestamp '2024-03-01' + (i % 28) * interval '1 day' + (i % 24) * interval '1 hour',
         i % 200 + 1, i % 15 + 1, i % 97 + 1, i % 5 + 1, CASE WHEN i % 3 = 0 THEN NULL ELSE i % 2 + 1 END,
         i % 3 + 1, 1, CASE WHEN i % 50 = 0 THEN 'C' ELSE 'F' END,
         CASE WHEN i % 7 = 0 THEN 5 ELSE 0 END, 0, CASE WHEN i % 11 = 0 THEN 2 ELSE 0 END
  FROM generate_series(1, 2500) i;
INSERT INTO "KORVA_VEN"."ITEM_PEDIDO"
  SELECT (i - 1) / 4 + 1, (i * 7) % 50 + 1, i % 9 + 1, CASE WHEN i % 5 = 0 THEN NULL ELSE (i % 13) * 1.25 END,
         i % 8, CASE WHEN i % 17 = 0 THEN 0.75 ELSE 0 END, 3.125 + (i % 11) * 0.3, 3.5 + (i % 7) * 0.25,
         CASE WHEN i % 6 = 0 THEN 0 ELSE 1 END
  FROM generate_series(1, 10000) i;
INSERT INTO "KORVA_MAT"."NOTA_SAIDA"
  SELECT i, i, CASE WHEN i % 20 = 0 THEN 'C' ELSE 'A' END FROM generate_series(1, 2500) i WHERE i % 4 <> 0;
INSERT INTO "KORVA_NFE"."ITEM_NOTA"
  SELECT i, 1000 + ((i * 4 - 3) * 7) % 50 + 1, (i % 5) * 0.5 FROM generate_series(1, 2500) i WHERE i % 4 <> 0;
CREATE INDEX ON "KORVA_MAT"."NOTA_SAIDA" ("SEQUENCIAL_PEDIDO");
CREATE INDEX ON "KORVA_NFE"."ITEM_NOTA" ("ID_NOTA_FISCAL");
ANALYZE;
)";

// A database of its own on the server, with the korva_ora functions, the
// tables of the library's statements and the rows above; dropped at exit.
class BenchDatabase {
public:
    // KORVA_BENCH_PG is used unless unset or empty, then KORVA_TEST_PG. The database name carries
    // the process id. It is dropped with FORCE before creation in case one of that name remains.
    // Functions, schema and seed rows are loaded in that order, each needing the one before.
    BenchDatabase()
    {
        const char *server = std::getenv("KORVA_BENCH_PG");
        if (!server || !*server)
            server = std::getenv("KORVA_TEST_PG");
        if (!server || !*server)
            throw std::runtime_error("set KORVA_BENCH_PG (or KORVA_TEST_PG) to a PostgreSQL URI");
        admin_ = server;
        name_ = "korva_bench_" + std::to_string(getpid());
        PGconn *admin = connect(admin_);
        exec(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        exec(admin, "CREATE DATABASE " + name_);
        PQfinish(admin);
        c_ = connect(withDatabase(admin_, name_));
        // The functions script is split into pieces and each piece is sent as its own exec.
        for (const std::string &sql : libpq::pieces(postgresFunctionsScript(), "-- next"))
            exec(c_, sql);
        // The schema file holds Oracle DDL. Each piece is translated without a catalog, and every
        // resulting statement is executed.
        for (const std::string &ddl :
             libpq::pieces(fileText("tests/platform/oracle/translator/corpus/schema.sql"), "/"))
            for (const SqliteStatement &st : translateForPostgres(ddl, nullptr, {})->statements)
                exec(c_, st.sql);
        exec(c_, kSeed);
        // The catalog is read only after all tables exist and are seeded, so the translated
        // statements see the full schema.
        catalog_ = std::make_unique<Catalog>(c_);
    }
    // Closes the bench connection first, then connects to the admin URI to drop the database.
    // Errors on that path are ignored.
    ~BenchDatabase()
    {
        PQfinish(c_);
        if (PGconn *admin = PQconnectdb(admin_.c_str())) {
            PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str()));
            PQfinish(admin);
        }
    }
    // Copying is removed because two copies would finish the same connection and drop the database
    // twice.
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    PGconn *connection() const { return c_; }
    const Catalog &catalog() const { return *catalog_; }

private:
    std::string admin_;
    std::string name_;
    PGconn *c_ = nullptr;
    std::unique_ptr<Catalog> catalog_;
};

// Built on the first benchmark that needs it and destroyed at program exit, which drops the
// database.
BenchDatabase &database()
{
    static BenchDatabase db;
    return db;
}

// Each bind's value (as text) and type by its name.
struct Bind {
    // Passed as-is to libpq as a text parameter, so it must be in a form the server can read for
    // the parameter's type.
    const char *value;
    // Given to the translator as the bind's type; the hand-written path does not use it.
    BindType type;
};
using BindValues = std::map<std::string, Bind>;

// A zero number filter, as in the billing filters below, turns that filter off.
const BindValues kReportBinds = {
    {"CODIGO_REPRESENTANTE", {"0", BindType::Number}},
    {"INICIO", {"2024-03-01 00:00:00", BindType::Date}},
    {"FIM", {"2024-03-31 00:00:00", BindType::Date}},
};

// The report's filters: the whole month, every other filter off.
const BindValues kBillingBinds = {
    {"CODIGO_REPRESENTANTE", {"0", BindType::Number}},
    {"CODIGO_EQUIPE_VENDA", {"0", BindType::Number}},
    {"SEQUENCIAL_REGIAO_VENDA", {"0", BindType::Number}},
    {"DATA_FATURAMENTO_INICIO", {"2024-03-01 00:00:00", BindType::Date}},
    {"DATA_FATURAMENTO_FIM", {"2024-03-31 00:00:00", BindType::Date}},
    {"CATEGORIA", {"0", BindType::Number}},
    {"SEQUENCIAL_CATEGORIA", {"0", BindType::Number}},
    {"CODIGO_EMPRESA", {"0", BindType::Number}},
    {"CODIGO_CLIENTE", {"0", BindType::Number}},
    {"CODIGO_OBJETO_CUSTO", {"0", BindType::Number}},
    {"INCLUIR_FILHOS", {"N", BindType::Text}},
};

// The hand-written statements take the binds in this order.
const std::vector<std::string> kReportOrder = {"CODIGO_REPRESENTANTE", "INICIO", "FIM"};
// binds.at throws when one of these names is missing from the map it is used with.
const std::vector<std::string> kBillingOrder = {
    "CODIGO_REPRESENTANTE",    "CODIGO_EQUIPE_VENDA",  "SEQUENCIAL_REGIAO_VENDA",
    "DATA_FATURAMENTO_INICIO", "DATA_FATURAMENTO_FIM", "CATEGORIA",
    "SEQUENCIAL_CATEGORIA",    "CODIGO_EMPRESA",       "CODIGO_CLIENTE",
    "CODIGO_OBJETO_CUSTO",     "INCLUIR_FILHOS"};

// One statement prepared on the bench database with its parameters.
class Prepared {
public:
    // Each instance gets a unique server-side statement name (s1, s2, ...) from the shared
    // counter. values_ points at the map's string literals in bindNames order, and that order is
    // the parameter position. No parameter types are given to PQprepare.
    Prepared(const std::string &sql, const std::vector<std::string> &bindNames,
             const BindValues &binds)
        : c_(database().connection()), name_("s" + std::to_string(++counter_))
    {
        for (const std::string &b : bindNames)
            values_.push_back(binds.at(b).value);
        PGresult *r = PQprepare(c_, name_.c_str(), sql.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error("prepare: " + error);
        // The plans are printed only when KORVA_BENCH_EXPLAIN begins with '1'.
        if (const char *explain = std::getenv("KORVA_BENCH_EXPLAIN"); explain && *explain == '1')
            printPlan(sql);
    }

    // Executes the prepared statement with text parameters and returns its row count. It throws
    // unless rows came back.
    long run()
    {
        PGresult *r = PQexecPrepared(c_, name_.c_str(), static_cast<int>(values_.size()),
                                     values_.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        const long rows = PQntuples(r);
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok)
            throw std::runtime_error(error);
        return rows;
    }

private:
    // The plan of the third run: the first ones also compile the
    // functions the statement calls and fill the server's caches.
    void printPlan(const std::string &sql)
    {
        std::fprintf(stderr, "--- %s\n%s\n", name_.c_str(), sql.c_str());
        // Runs 1 and 2 print only their Planning Time and Execution Time lines; run 3 prints every
        // line of the plan. The error message is printed for every run and is empty when the run
        // succeeds.
        for (int run = 1; run <= 3; ++run) {
            PGresult *r = PQexecParams(c_, ("EXPLAIN (ANALYZE, BUFFERS, VERBOSE) " + sql).c_str(),
                                       static_cast<int>(values_.size()), nullptr, values_.data(),
                                       nullptr, nullptr, 0);
            for (int i = 0; i < PQntuples(r); ++i) {
                const std::string line = PQgetvalue(r, i, 0);
                if (run == 3 || line.rfind("Planning Time", 0) == 0
                    || line.rfind("Execution Time", 0) == 0)
                    std::fprintf(stderr, "%s\n", line.c_str());
            }
            std::fprintf(stderr, "%s", PQresultErrorMessage(r));
            PQclear(r);
        }
    }

    // Shared by every Prepared, so statement names never repeat on the single connection.
    static inline int counter_ = 0;
    PGconn *c_;
    std::string name_;
    std::vector<const char *> values_;
};

// Gives each bind's type to the translator together with the seeded database's catalog, and
// prepares only the first translated statement. Its bind names set the parameter order.
Prepared translated(const std::string &oracle, const BindValues &binds)
{
    BindTypes types;
    for (const auto &[name, bind] : binds)
        types[name] = bind.type;
    const auto t = translateForPostgres(oracle, &database().catalog(), types);
    const SqliteStatement &st = t->statements.at(0);
    return Prepared(numbered(st.sql), st.binds, binds);
}

// The row count of the last run becomes a counter, so the translated and hand-written forms can be
// checked for equal row counts.
void runBench(benchmark::State &state, Prepared statement)
{
    long rows = 0;
    for (auto _ : state)
        rows = statement.run();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PostgresReportTranslated(benchmark::State &state)
{
    // The report statement in its Oracle form, translated for PostgreSQL.
    runBench(state, translated(korva::bench::kOracleReport, kReportBinds));
}
BENCHMARK(BM_PostgresReportTranslated)->Unit(benchmark::kMillisecond);

void BM_PostgresReportHandWritten(benchmark::State &state)
{
    // The same report written by hand for PostgreSQL, with binds in kReportOrder.
    runBench(state, Prepared(fileText("bench/platform/oracle/translator/report_postgres.sql"),
                             kReportOrder, kReportBinds));
}
BENCHMARK(BM_PostgresReportHandWritten)->Unit(benchmark::kMillisecond);

void BM_PostgresBillingTranslated(benchmark::State &state)
{
    // The billing report's Oracle statement, translated with the month's filters.
    runBench(state, translated(fileText("src/billing/layouts/statements/Q_RelatorioComQuebra.sql"),
                               kBillingBinds));
}
BENCHMARK(BM_PostgresBillingTranslated)->Unit(benchmark::kMillisecond);

void BM_PostgresBillingHandWritten(benchmark::State &state)
{
    // The hand-written billing statement, with the same values in kBillingOrder.
    runBench(state, Prepared(fileText("bench/platform/oracle/translator/billing_postgres.sql"),
                             kBillingOrder, kBillingBinds));
}
BENCHMARK(BM_PostgresBillingHandWritten)->Unit(benchmark::kMillisecond);

}  // namespace
