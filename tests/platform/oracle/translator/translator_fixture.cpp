/*
 * Runs Oracle SQL on one of two backends and returns the rows as one text, so tests compare both
 * backends against the same expected string. The constructor sets either pg_ or db_, never both,
 * and every method checks pg_ to pick the backend. On PostgreSQL every call goes to a
 * PostgresSession. On SQLite the text is translated against a schema read from the in-memory
 * connection, and each resulting statement is prepared, bound by name, stepped and rendered field
 * by field. script splits a text on "/" lines and feeds each piece to run, while native skips
 * translation.
 */
#include "translator_fixture.h"

#include "postgres_session.h"

#include "platform/oracle/functions/functions.h"
#include "platform/oracle/translator/sqlite/sqlite_errors.h"
#include "platform/oracle/translator/sqlite/sqlite_schema.h"

#include <cstdio>
#include <sstream>

namespace korva::oracle::testing {
namespace {

// Renders by the value's storage class, so an integer prints with no decimal point and a real with
// at most 15 significant digits: 0.1 + 0.2, stored as 0.30000000000000004, prints as 0.3.
std::string render(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(stmt, i));
        return buf;
    }
    case SQLITE_BLOB:
        return "<blob>";
    default:
        // Text: the pointer lasts only until the statement steps again, so it is copied into the
        // returned string here.
        return reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    }
}

// Binds by the variant's active type. std::monostate, which runSqlite leaves for a bind name
// absent from the Binds list, binds NULL just as an empty text does. SQLITE_TRANSIENT makes SQLite
// copy the text, so the string need not outlive the call.
void bindValue(sqlite3_stmt *stmt, int index, const Value &v)
{
    if (const auto *i = std::get_if<long long>(&v))
        sqlite3_bind_int64(stmt, index, *i);
    else if (const auto *d = std::get_if<double>(&v))
        sqlite3_bind_double(stmt, index, *d);
    else if (const auto *s = std::get_if<std::string>(&v); s && !s->empty())
        sqlite3_bind_text(stmt, index, s->c_str(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(stmt, index);  // '' binds as NULL, as Oracle stores it
}

}  // namespace

const char *backendName(Backend backend)
{
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TranslatorDb::TranslatorDb(Backend backend, const std::string &postgresIcuLocale)
    : backend_(backend)
{
    if (backend == Backend::Postgres) {
        pg_ = std::make_unique<PostgresSession>(postgresIcuLocale);
        // A PostgreSQL object keeps db_ null, which the destructor and handle() rely on.
        return;
    }
    // A new in-memory database per object, so tests never share tables; the registered functions
    // are the ones translated SQLite text calls.
    sqlite3_open(":memory:", &db_);
    registerFunctions(db_);
}

TranslatorDb::~TranslatorDb()
{
    if (db_)
        sqlite3_close(db_);
}

std::string TranslatorDb::run(const std::string &oracleSql, const Binds &binds)
{
    return pg_ ? pg_->run(oracleSql, binds) : runSqlite(oracleSql, binds);
}

std::string TranslatorDb::runSqlite(const std::string &oracleSql, const Binds &binds)
{
    // The schema is read from the live connection, so tables made by earlier run or script calls
    // are known to the translator. A TranslationError becomes the returned text rather than a test
    // failure, so cases can compare refusals.
    std::shared_ptr<const Translation> t;
    try {
        const SqliteSchema schema(db_);
        t = translate(oracleSql, &schema);
    } catch (const TranslationError &e) {
        return std::string("error: ") + e.what();
    }
    std::string result;
    // A translation may hold several statements; they run in order, and the first failure ends the
    // run with its message.
    for (const SqliteStatement &st : t->statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, st.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "error: " + sqliteErrorAsOracle(sqlite3_errmsg(db_), st.sql);
        // SQLite bind positions start at 1, so name i goes to position i + 1. A name listed twice
        // takes its last value; a name not listed binds NULL.
        for (std::size_t i = 0; i < st.binds.size(); ++i) {
            Value v;
            for (const auto &[name, value] : binds) {
                if (name == st.binds[i])
                    v = value;
            }
            bindValue(stmt, static_cast<int>(i + 1), v);
        }
        std::string rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!rows.empty())
                rows += ";";
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                rows += (c > 0 ? "|" : "") + render(stmt, c);
        }
        // The message is read while the failing statement still exists, and the statement is
        // finalized before returning.
        if (rc != SQLITE_DONE) {
            std::string message = "error: " + sqliteErrorAsOracle(sqlite3_errmsg(db_), st.sql);
            sqlite3_finalize(stmt);
            return message;
        }
        sqlite3_finalize(stmt);
        // Only a statement that returns rows replaces result, so the text is that of the last such
        // statement, and "" when none does, as for an INSERT.
        if (st.returnsRows)
            result = rows;
    }
    return result;
}

// Translation errors are not caught here, so a refused text ends the test with an exception. Only
// the first statement's names are reported, read from the prepared statement without stepping it.
std::vector<std::string> TranslatorDb::columnNames(const std::string &oracleSql)
{
    if (pg_)
        return pg_->columnNames(oracleSql);
    std::vector<std::string> names;
    const SqliteSchema schema(db_);
    const auto t = translate(oracleSql, &schema);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, t->statements.at(0).sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << t->statements.at(0).sql;
        return names;
    }
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        names.emplace_back(sqlite3_column_name(stmt, c));
    sqlite3_finalize(stmt);
    return names;
}

// Failures go through EXPECT, so the test goes on after a failing set-up statement; sqlite3_free
// accepts the null error left by a success.
void TranslatorDb::native(const std::string &sql)
{
    if (pg_) {
        const std::string error = pg_->exec(sql);
        EXPECT_EQ(error, "") << sql;
        return;
    }
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
}

void TranslatorDb::script(const std::string &oracleStatements)
{
    std::istringstream in(oracleStatements);
    std::string line, statement;
    // A piece holding only blanks, such as the text before the first statement, is skipped. A
    // result that starts with "error" fails the test but does not stop the script.
    auto flush = [&] {
        if (statement.find_first_not_of(" \t\r\n") != std::string::npos) {
            const std::string r = run(statement);
            EXPECT_EQ(r.rfind("error", 0), std::string::npos) << r << "\nin: " << statement;
        }
        statement.clear();
    };
    // Any line other than one holding only "/" is kept with its newline, so a "--" comment still
    // ends at its line.
    while (std::getline(in, line)) {
        if (line == "/")
            flush();
        else
            statement += line + "\n";
    }
    // The last statement need not be followed by "/".
    flush();
}

}  // namespace korva::oracle::testing
