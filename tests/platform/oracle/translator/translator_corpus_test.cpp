// Every statement text the library runs (corpus/*.sql, statements separated
// by lines holding only "/", and the report's statements, one per file in
// src/billing/layouts/statements) translates and runs on an empty schema of its
// tables (corpus/schema.sql, itself Oracle DDL run through the translator).
#include "translator_fixture.h"

#include "platform/oracle/translator/postgres/internal/libpq_helpers.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korva::oracle::testing {
namespace {

// Reads the whole file into one string through the stream buffer, with no parsing.
std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Cuts a corpus file into statements at its lines holding only "/", through libpq::pieces.
std::vector<std::string> splitStatements(const std::string &text)
{
    return libpq::pieces(text, "/");
}

// Both paths are built from KORVA_SOURCE_DIR, so the tests do not depend on the working directory.
const std::filesystem::path kCorpus =
    std::filesystem::path(KORVA_SOURCE_DIR) / "tests/platform/oracle/translator/corpus";
const std::filesystem::path kReportStatements =
    std::filesystem::path(KORVA_SOURCE_DIR) / "src/billing/layouts/statements";

// Stand-ins for the ERP packages, enough for the statements to run: each
// gives its first argument, or 1.
void registerPackageStubs(TranslatorDb &tdb)
{
    // On PostgreSQL each stub is an SQL function in a quoted upper-case schema, package and member
    // joined by "__"; each takes a fixed argument list and returns its first argument or 1.
    if (tdb.backend() == Backend::Postgres) {
        tdb.native(R"(CREATE SCHEMA IF NOT EXISTS "KORVA";
CREATE SCHEMA IF NOT EXISTS "KORVA_FIS";
CREATE FUNCTION "KORVA"."SET_NLS_PARAMETERS"() RETURNS numeric LANGUAGE sql AS 'SELECT 1';
CREATE FUNCTION "KORVA"."PKG_KORVA__SET_EMPRESA"(text) RETURNS text LANGUAGE sql AS 'SELECT $1';
CREATE FUNCTION "KORVA"."PKG_KORVA__GET_EMPRESA"() RETURNS numeric LANGUAGE sql AS 'SELECT 1';
CREATE FUNCTION "KORVA"."PERMISSAO_EMPRESA"(numeric) RETURNS numeric LANGUAGE sql AS 'SELECT $1';
CREATE FUNCTION "KORVA"."PKG_ERRO__MENSAGEM_ERRO"(text) RETURNS text LANGUAGE sql AS 'SELECT $1';
CREATE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA"() RETURNS numeric
  LANGUAGE sql AS 'SELECT 1';
CREATE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA"() RETURNS numeric
  LANGUAGE sql AS 'SELECT 1';)");
        // Everything below is for SQLite only.
        return;
    }
    // SQLite has no schemas here, so schema, package and member are all joined by "__", the names
    // the translator prints (see BlocksBecomeCallsAndDml).
    sqlite3 *db = tdb.handle();
    const char *const routines[] = {
        "KORVA__SET_NLS_PARAMETERS",
        "KORVA__PKG_KORVA__SET_EMPRESA",
        "KORVA__PKG_KORVA__GET_EMPRESA",
        "KORVA__PERMISSAO_EMPRESA",
        "KORVA__PKG_ERRO__MENSAGEM_ERRO",
        "KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA",
        "KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA",
    };
    for (const char *name : routines) {
        // An argument count of -1 accepts any number of arguments; the capture-less lambda
        // converts to the plain function pointer SQLite takes and returns its first argument
        // unchanged, or 1 when called without any.
        sqlite3_create_function(
            db, name, -1, SQLITE_UTF8, nullptr,
            [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
                if (argc > 0)
                    sqlite3_result_value(ctx, argv[0]);
                else
                    sqlite3_result_int(ctx, 1);
            },
            nullptr, nullptr);
    }
}

void expectEveryStatementRuns(Backend backend, const std::vector<std::string> &statements)
{
    // Order matters: the schema's tables and the stubs must exist before any statement is
    // translated and run; each call builds a fresh database.
    TranslatorDb db(backend);
    db.script(readFile(kCorpus / "schema.sql"));
    registerPackageStubs(db);
    // An empty list would let the test pass without running anything.
    ASSERT_FALSE(statements.empty());
    for (const std::string &sql : statements) {
        // DADOS is what the session helper binds: a date for the DATE column.
        const bool date = sql.find("DATA )") != std::string::npos;
        const std::string result = db.run(
            sql, {{"CHAVE", 1LL}, {"DADOS", std::string(date ? "2024-03-05 00:00:00" : "42")}});
        // run() reports failure as text starting with "error", so only that prefix is checked; the
        // statement is printed with it.
        EXPECT_EQ(result.rfind("error", 0), std::string::npos) << result << "\nin:\n" << sql;
    }
}

class Corpus : public ::testing::TestWithParam<std::tuple<const char *, Backend>> {};

TEST_P(Corpus, EveryStatementTranslatesAndRunsOnAnEmptySchema)
{
    const auto &[file, backend] = GetParam();
    expectEveryStatementRuns(backend, splitStatements(readFile(kCorpus / file)));
}

// Test names are the file's stem plus the backend's name, e.g. session.sql on SQLite gives
// "session_" + backendName(Sqlite).
INSTANTIATE_TEST_SUITE_P(Files, Corpus,
                         ::testing::Combine(::testing::Values("session.sql", "forms.sql",
                                                              "report_form.sql", "lookup.sql"),
                                            ::testing::Values(Backend::Sqlite, Backend::Postgres)),
                         [](const auto &info) {
                             const std::string name = std::get<0>(info.param);
                             return name.substr(0, name.find('.')) + "_"
                                    + backendName(std::get<1>(info.param));
                         });

class ReportStatements : public ::testing::TestWithParam<Backend> {};

TEST_P(ReportStatements, EveryStatementTranslatesAndRunsOnAnEmptySchema)
{
    std::vector<std::string> statements;
    // Only .sql files are taken; directory order is unspecified, which does not matter since each
    // statement runs on its own.
    for (const auto &entry : std::filesystem::directory_iterator(kReportStatements))
        if (entry.path().extension() == ".sql")
            statements.push_back(readFile(entry.path()));
    // EXPECT, not ASSERT: a changed count is reported and the statements still run.
    EXPECT_EQ(statements.size(), 10u);
    expectEveryStatementRuns(GetParam(), statements);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportStatements,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) { return std::string(backendName(info.param)); });

// A block with a call and a DELETE becomes two statements; the parameterless call becomes a SELECT
// of the "__"-joined upper-cased stub name, and neither returns rows.
TEST(CorpusShapes, BlocksBecomeCallsAndDml)
{
    const auto t = translate(
        "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    ASSERT_EQ(t->kind, StatementKind::Block);
    ASSERT_EQ(t->statements.size(), 2u);
    EXPECT_EQ(t->statements[0].sql,
              "SELECT KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
    EXPECT_FALSE(t->statements[0].returnsRows);
    EXPECT_FALSE(t->statements[1].returnsRows);
    const auto call = translate("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
    ASSERT_EQ(call->statements.size(), 1u);
    // Bind names come upper-cased and without their colon.
    EXPECT_EQ(call->statements[0].binds, std::vector<std::string>{"EMPRESA"});
}

TEST(CorpusShapes, BillingStatementBindsEveryFilterByName)
{
    const std::string sql = readFile(kReportStatements / "Q_RelatorioSemQuebra.sql");
    const auto t = translate(sql);
    ASSERT_EQ(t->statements.size(), 1u);
    const std::vector<std::string> &binds = t->statements[0].binds;
    for (const char *name :
         {"CODIGO_REPRESENTANTE", "CODIGO_EQUIPE_VENDA", "SEQUENCIAL_REGIAO_VENDA",
          "DATA_FATURAMENTO_INICIO", "DATA_FATURAMENTO_FIM", "CATEGORIA", "SEQUENCIAL_CATEGORIA",
          "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_OBJETO_CUSTO", "INCLUIR_FILHOS"})
        EXPECT_NE(std::find(binds.begin(), binds.end(), name), binds.end()) << name;
    // Each ? in the printed text needs one bind name, so both counts must match; std::count gives
    // a signed difference_type, hence the cast.
    EXPECT_EQ(std::count(t->statements[0].sql.begin(), t->statements[0].sql.end(), '?'),
              static_cast<long>(binds.size()));
}

}  // namespace
}  // namespace korva::oracle::testing
