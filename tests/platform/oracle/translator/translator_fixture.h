#pragma once
// A database on which Oracle texts run translated: an in-memory SQLite
// connection with the ORA_ functions (translate()), or a fresh database on
// the PostgreSQL test server with the korva_ora functions
// (translateForPostgres()). Rows come back rendered as text, the same way
// for both, so a test compares them with the rows Oracle gives.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/oracle/translator/translator.h"

namespace korva::oracle::testing {

using Value = std::variant<std::monostate, long long, double, std::string>;
using Binds = std::vector<std::pair<std::string, Value>>;

enum class Backend { Sqlite, Postgres };

// "Sqlite" / "Postgres", for test names.
const char *backendName(Backend backend);

class PostgresSession;

class TranslatorDb {
public:
    // postgresIcuLocale: on PostgreSQL, a database that sorts text under
    // ICU's collation of that locale (say "en-US").
    explicit TranslatorDb(Backend backend = Backend::Sqlite,
                          const std::string &postgresIcuLocale = {});
    ~TranslatorDb();
    TranslatorDb(const TranslatorDb &) = delete;
    TranslatorDb &operator=(const TranslatorDb &) = delete;

    Backend backend() const { return backend_; }
    // The SQLite connection (null on PostgreSQL).
    sqlite3 *handle() const { return db_; }

    // Runs every statement of the translation. Rows of the last statement
    // that returns rows: fields joined by '|', rows by ';'. Integers print
    // as such, reals with 15 significant digits, NULL as "NULL". A failure
    // gives "error: <message>": a translation's refusal, or the database's
    // error as the library shows it (Oracle's, through sqliteErrorAsOracle or
    // postgresErrorAsOracle).
    std::string run(const std::string &oracleSql, const Binds &binds = {});

    // The column names the database reports for a query.
    std::vector<std::string> columnNames(const std::string &oracleSql);

    // Runs Oracle statements separated by lines holding only "/"; fails the
    // current test on the first error.
    void script(const std::string &oracleStatements);

    // Runs the backend's own SQL, untranslated (test set-up such as stand-in
    // routines); fails the current test on an error.
    void native(const std::string &sql);

private:
    std::string runSqlite(const std::string &oracleSql, const Binds &binds);

    Backend backend_;
    sqlite3 *db_ = nullptr;
    std::unique_ptr<PostgresSession> pg_;
};

}  // namespace korva::oracle::testing
