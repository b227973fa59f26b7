// Translation time of the longest library statement, cold and cached, and
// the run time of a translated report-like statement (translated with the
// database's column types, as the data layer does) against the same
// statement written by hand for SQLite, on the same few thousand rows.
// On a shared machine compare the two with --benchmark_repetitions=15
// --benchmark_enable_random_interleaving=true and their medians.
#include "platform/oracle/functions/functions.h"
#include "platform/oracle/translator/sqlite/sqlite_schema.h"
#include "platform/oracle/translator/translator.h"

#include "report_statement.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace korva::oracle;

// Reads the named file under the translator's test corpus directory into one string, copying the
// whole stream buffer at once.
std::string corpusFile(const char *name)
{
    std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/tests/platform/oracle/translator/corpus/"
                     + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits on a line holding only "/", the separator "\n/\n". For example "A\n/\nB" gives {"A",
// "B"}, a trailing separator as in "A\n/\n" gives {"A", ""}, and text with no separator comes back
// whole as one element.
std::vector<std::string> statements(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = text.find("\n/\n", start);
        out.push_back(
            text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos)
            return out;
        // Skips the three separator characters so the next piece starts right after the "/" line.
        start = sep + 3;
    }
}

// Keeps the largest file in the billing statements directory by byte count. On a tie the strict
// ">" keeps the file met first, in the iterator's unspecified order.
std::string longestStatement()
{
    std::string longest;
    for (const auto &entry : std::filesystem::directory_iterator(
             std::filesystem::path(KORVA_SOURCE_DIR) / "src/billing/layouts/statements")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().size() > longest.size())
            longest = text.str();
    }
    return longest;
}

void BM_TranslateLongestCold(benchmark::State &state)
{
    const std::string sql = longestStatement();
    for (auto _ : state) {
        // Clearing before every call makes each iteration a full translation, and the clear itself
        // is timed too.
        clearCache();
        benchmark::DoNotOptimize(translate(sql));
    }
    // The label records the input size, so the timings can be read against the statement's length.
    state.SetLabel(std::to_string(sql.size()) + " bytes");
}
BENCHMARK(BM_TranslateLongestCold)->Unit(benchmark::kMicrosecond);

void BM_TranslateLongestCached(benchmark::State &state)
{
    const std::string sql = longestStatement();
    // One untimed translation before the loop, so the timed calls run on a translator that has
    // already seen this text, unlike the cold benchmark.
    translate(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(translate(sql));
}
BENCHMARK(BM_TranslateLongestCached)->Unit(benchmark::kMicrosecond);

void check(sqlite3 *db, int rc)
{
    // SQLITE_DONE and SQLITE_ROW count as success so the same check can wrap exec, prepare and the
    // last step result. Any other code throws with the connection's latest message.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// 1,000 orders of 4 items each over 200 load lists, 10 carriers (one load
// list in ten has none), 50 products.
sqlite3 *openReportData()
{
    // Each benchmark gets its own in-memory database. The custom functions are registered before
    // any translated SQL runs on it.
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    registerFunctions(db);
    for (const std::string &ddl : statements(corpusFile("schema.sql"))) {
        // One schema statement can translate to several SQLite statements, which are run in order.
        for (const SqliteStatement &st : translate(ddl)->statements)
            check(db, sqlite3_exec(db, st.sql.c_str(), nullptr, nullptr, nullptr));
    }
    // Each insert counts with a recursive CTE n(i). Load list i gets carrier i % 10 + 1, or NULL
    // when i % 10 = 0, so carriers 2 to 10 are used. Order i goes to load list i % 200 + 1 on
    // March day i % 28 + 1. Item i belongs to order (i - 1) / 4 + 1, so orders 1 to 1000 get 4
    // items each, and its weight is NULL when i % 5 = 0. ANALYZE gives the planner statistics
    // before either report is prepared.
    const char *seed = R"(
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)
      SELECT 1;
      INSERT INTO KORVA_VEN__TRANSPORTADORA SELECT i, 'Transportadora ' || i FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) SELECT i FROM n);
      INSERT INTO KORVA_VEN__ROMANEIO SELECT i, 'ABC' || (1000 + i), CASE WHEN i % 10 = 0 THEN NULL ELSE i % 10 + 1 END FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) SELECT i FROM n);
      INSERT INTO KORVA_VEN__PRODUTO SELECT i, 1000 + i, 'Produto ' || i, CASE WHEN i % 2 = 0 THEN 'KG' ELSE 'UN' END, 1.5 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) SELECT i FROM n);
      INSERT INTO KORVA_VEN__PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, DATA_FATURAMENTO, SEQUENCIAL_ROMANEIO, CODIGO_REPRESENTANTE, CODIGO_CLIENTE, SITUACAO)
        SELECT i, 1, printf('2024-03-%02d %02d:%02d:00', i % 28 + 1, i % 24, i % 60), i % 200 + 1, i % 15 + 1, i % 97 + 1, 'F' FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) SELECT i FROM n);
      INSERT INTO KORVA_VEN__ITEM_PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_PESO, VALOR_UNITARIO, EXPEDIDO)
        SELECT (i - 1) / 4 + 1, (i * 7) % 50 + 1, i % 9 + 1, CASE WHEN i % 5 = 0 THEN NULL ELSE (i % 13) * 1.25 END, 3.125 + (i % 11) * 0.3, 1 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) SELECT i FROM n);
      ANALYZE;
    )";
    // sqlite3_exec runs the script statement by statement and stops at the first error, which
    // check turns into an exception.
    check(db, sqlite3_exec(db, seed, nullptr, nullptr, nullptr));
    return db;
}

using korva::bench::kOracleReport;

// The same statement as a SQLite developer would write it (binary doubles,
// SQLite's own functions: fast, but not Oracle's rounding or rendering).
const char *const kHandWritten = R"(
SELECT date(P.DATA_FATURAMENTO) || ' 00:00:00', P.SEQUENCIAL_ROMANEIO, T.RAZAO_SOCIAL,
       printf(' %08d', PR.CODIGO_PRODUTO) || ' - ' || PR.DESCRICAO_FATURAMENTO,
       round(I.VALOR_UNITARIO, 2), coalesce(I.QUANTIDADE_PESO, 0) * I.VALOR_UNITARIO,
       sum(coalesce(I.QUANTIDADE_PESO, 0)) OVER (PARTITION BY P.SEQUENCIAL_ROMANEIO)
  FROM KORVA_VEN__PEDIDO P
  JOIN KORVA_VEN__ITEM_PEDIDO I ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
  JOIN KORVA_VEN__PRODUTO PR ON I.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
  JOIN KORVA_VEN__ROMANEIO RO ON P.SEQUENCIAL_ROMANEIO = RO.SEQUENCIAL_ROMANEIO
  LEFT JOIN KORVA_VEN__TRANSPORTADORA T ON RO.SEQUENCIAL_TRANSPORTADORA = T.SEQUENCIAL_TRANSPORTADORA
 WHERE (?1 = 0 OR P.CODIGO_REPRESENTANTE = ?1)
   AND date(P.DATA_FATURAMENTO) || ' 00:00:00' BETWEEN ?2 AND ?3
 ORDER BY 2, 4
)";

// Runs one already prepared statement to the end and returns how many rows it produced. Each bind
// kind picks a value by 1-based position: 0 gives integer 0, 1 gives the first of March and 2
// gives the thirty-first of March.
long runAll(sqlite3 *db, sqlite3_stmt *stmt, const std::vector<int> &kinds)
{
    // Resetting first lets a statement that already stepped to SQLITE_DONE run again and accept
    // new binds.
    sqlite3_reset(stmt);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        if (kinds[i] == 0)
            sqlite3_bind_int(stmt, index, 0);
        else if (kinds[i] == 1)
            sqlite3_bind_text(stmt, index, "2024-03-01 00:00:00", -1, SQLITE_STATIC);
        else
            sqlite3_bind_text(stmt, index, "2024-03-31 00:00:00", -1, SQLITE_STATIC);
    }
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        ++rows;
    // A finished run leaves rc at SQLITE_DONE, which check accepts, while an error during stepping
    // throws.
    check(db, rc);
    return rows;
}

void BM_RunTranslatedReport(benchmark::State &state)
{
    sqlite3 *db = openReportData();
    // The schema reads column types from the open database, so the translation sees the same types
    // the data layer would.
    const SqliteSchema schema(db);
    const auto translation = translate(kOracleReport, &schema);
    const SqliteStatement &st = translation->statements.at(0);
    std::vector<int> kinds;
    for (const std::string &b : st.binds)
        kinds.push_back(b == "INICIO" ? 1 : b == "FIM" ? 2 : 0);
    sqlite3_stmt *stmt = nullptr;
    // Preparing happens once outside the loop, so iterations time only reset, bind and stepping.
    check(db, sqlite3_prepare_v2(db, st.sql.c_str(), -1, &stmt, nullptr));
    long rows = 0;
    for (auto _ : state)
        rows = runAll(db, stmt, kinds);
    // The row count of the last run goes into the label so both report benchmarks can be checked
    // to return the same rows.
    state.SetLabel(std::to_string(rows) + " rows");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RunTranslatedReport)->Unit(benchmark::kMillisecond);

void BM_RunHandWrittenReport(benchmark::State &state)
{
    sqlite3 *db = openReportData();
    sqlite3_stmt *stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, kHandWritten, -1, &stmt, nullptr));
    long rows = 0;
    for (auto _ : state)
        rows = runAll(db, stmt, {0, 1, 2});
    state.SetLabel(std::to_string(rows) + " rows");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RunHandWrittenReport)->Unit(benchmark::kMillisecond);

}  // namespace
