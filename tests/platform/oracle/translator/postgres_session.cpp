/*
 * Gives each test a PostgreSQL database of its own, cloned from a shared template that already
 * holds the function script, and runs Oracle SQL on it through translateForPostgres. The
 * constructor takes the server URI from KORVA_TEST_PG, makes sure the template exists, and creates
 * the per-test database; the destructor drops it again. run translates, binds parameters by name,
 * executes each translated statement and renders rows as text, turning server errors into Oracle
 * messages. exec sends raw SQL, and columnNames describes a query without running it. Every method
 * returns early when no connection was made.
 */
#include "postgres_session.h"

#include "platform/oracle/translator/postgres/internal/libpq_helpers.h"
#include "platform/oracle/translator/postgres/postgres_errors.h"
#include "platform/oracle/functions/postgres_functions.h"
#include "platform/oracle/translator/postgres/postgres_schema.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace korva::oracle::testing {
namespace {

using libpq::Catalog;
using libpq::numbered;
using libpq::withDatabase;

// Records a test failure and returns nullptr when the connection fails. Notices are discarded so
// server messages stay out of the test output.
PGconn *connect(const std::string &uri)
{
    PGconn *c = PQconnectdb(uri.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        ADD_FAILURE() << "test server: " << PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
    }
    PQsetNoticeProcessor(
        c, [](void *, const char *) {}, nullptr);
    return c;
}

// Reports whether one SQL text succeeded. On failure it records the first 200 characters of the
// statement with the server's message.
bool command(PGconn *c, const std::string &sql)
{
    PGresult *r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        ADD_FAILURE() << sql.substr(0, 200) << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return ok;
}

// The template database holding this version of the functions, sorting
// text under the server's collation or under ICU's `icuLocale`.
std::string templateName(const std::string &icuLocale)
{
    // The name carries the script's version and a hash of its text reduced modulo a constant, so a
    // changed script leads to a new template instead of reusing an old one. The locale is appended
    // lowercased, with every non-alphanumeric character turned into '_'.
    const std::string script = postgresFunctionsScript();
    std::string name = "korva_tpl_" + std::to_string(postgresFunctionsVersion()) + "_"
                       + std::to_string(std::hash<std::string>{}(script) % 1000000007);
    for (char c : icuLocale)
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                    : '_';
    return name;
}

bool ensureTemplate(PGconn *admin, const std::string &adminUri, const std::string &icuLocale)
{
    const std::string name = templateName(icuLocale);
    const std::string create = icuLocale.empty()
                                   ? "CREATE DATABASE " + name
                                   : "CREATE DATABASE " + name
                                         + " TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE '"
                                         + icuLocale + "'";
    // The advisory lock serialises this across test processes sharing one server. One process
    // creates and fills a missing template while the others wait, then find it.
    if (!command(admin, "SELECT pg_advisory_lock(7263002)"))
        return false;
    PGresult *r =
        PQexec(admin, ("SELECT 1 FROM pg_database WHERE datname = '" + name + "'").c_str());
    const bool exists = PQntuples(r) == 1;
    PQclear(r);
    bool ok = exists;
    // An existing template is used as it is. A new one is filled by splitting the script at each
    // "-- next\n" marker and running the pieces in order, stopping at the first failure.
    if (!exists && command(admin, create)) {
        if (PGconn *t = connect(withDatabase(adminUri, name))) {
            ok = true;
            const std::string script = postgresFunctionsScript();
            std::size_t from = 0;
            while (ok && from < script.size()) {
                std::size_t next = script.find("-- next\n", from);
                if (next == std::string::npos)
                    next = script.size();
                ok = command(t, script.substr(from, next - from));
                // Skips the 8 characters of the marker. After the last piece, from passes the end
                // and the loop stops.
                from = next + 8;
            }
            PQfinish(t);
        }
        // A template that could not be filled completely is dropped, so a later run creates it
        // again.
        if (!ok)
            command(admin, "DROP DATABASE IF EXISTS " + name);
    }
    // Released whatever the outcome, so processes waiting on the lock can continue.
    command(admin, "SELECT pg_advisory_unlock(7263002)");
    return ok;
}

// Renders NULL as "NULL" and any non-NUMERIC column as the server's text.
std::string render(const PGresult *r, int row, int col)
{
    if (PQgetisnull(r, row, col))
        return "NULL";
    const std::string v = PQgetvalue(r, row, col);
    if (PQftype(r, col) != 1700)  // NUMERIC
        return v;
    // As the data layer reads a NUMERIC: whole numbers exactly, others as a
    // double of 15 significant digits.
    const std::size_t dot = v.find('.');
    // '10.000' and '10' both come out as '10'. '2.500' has a non-zero digit after the point, so it
    // goes through strtod and prints as '2.5'.
    if (dot == std::string::npos || v.find_first_not_of('0', dot + 1) == std::string::npos)
        return v.substr(0, dot);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::strtod(v.c_str(), nullptr));
    return buf;
}

}  // namespace

PostgresSession::PostgresSession(const std::string &icuLocale)
{
    const char *server = std::getenv("KORVA_TEST_PG");
    if (!server || !*server) {
        ADD_FAILURE() << "KORVA_TEST_PG is not set: run the tests through scripts/test.sh, or "
                         "start scripts/pg-server.sh and export the URI it prints";
        return;
    }
    admin_ = server;
    static std::atomic<int> counter{0};
    // The process id keeps names apart between parallel test processes. The counter, shared by all
    // sessions in one process, keeps them apart within it.
    name_ = "korva_t_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    PGconn *admin = connect(admin_);
    if (!admin)
        return;
    // A database left behind under the same name is dropped first, and FORCE ends any connections
    // still on it.
    const bool ready =
        ensureTemplate(admin, admin_, icuLocale)
        && command(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)")
        && command(admin, "CREATE DATABASE " + name_ + " TEMPLATE " + templateName(icuLocale));
    PQfinish(admin);
    // conn_ is assigned only when every step above succeeded.
    if (ready)
        conn_ = connect(withDatabase(admin_, name_));
}

PostgresSession::~PostgresSession()
{
    // The session's own connection is closed before the drop, and the drop runs only when that
    // connection was made.
    if (!conn_)
        return;
    PQfinish(conn_);
    if (PGconn *admin = connect(admin_)) {
        command(admin, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        PQfinish(admin);
    }
}

// Returns an empty string on success and the server's error message otherwise.
std::string PostgresSession::exec(const std::string &sql)
{
    if (!conn_)
        return "no PostgreSQL test database";
    PGresult *r = PQexec(conn_, sql.c_str());
    std::string error;
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        error = PQresultErrorMessage(r);
    PQclear(r);
    return error;
}

std::string PostgresSession::run(const std::string &oracleSql, const Binds &binds)
{
    if (!conn_)
        return "error: no PostgreSQL test database";
    // Strings and NULLs are typed as text for the translator, long long and double as numbers.
    BindTypes types;
    for (const auto &[name, value] : binds)
        types[name] = std::holds_alternative<std::string>(value)      ? BindType::Text
                      : std::holds_alternative<std::monostate>(value) ? BindType::Text
                                                                      : BindType::Number;
    std::shared_ptr<const Translation> t;
    const Catalog catalog(conn_);
    try {
        t = translateForPostgres(oracleSql, &catalog, types);
    } catch (const TranslationError &e) {
        return std::string("error: ") + e.what();
    }
    std::string result;
    for (const SqliteStatement &st : t->statements) {
        std::vector<std::string> texts(st.binds.size());
        std::vector<const char *> values(st.binds.size(), nullptr);
        // Each placeholder name is looked up among the binds, so a name used by several
        // placeholders fills each of them. A double is formatted by std::to_string with six
        // decimal places.
        for (std::size_t i = 0; i < st.binds.size(); ++i) {
            for (const auto &[name, value] : binds) {
                if (name != st.binds[i])
                    continue;
                if (const auto *n = std::get_if<long long>(&value))
                    texts[i] = std::to_string(*n);
                else if (const auto *d = std::get_if<double>(&value))
                    texts[i] = std::to_string(*d);
                else if (const auto *s = std::get_if<std::string>(&value))
                    texts[i] = *s;
                // '' binds as NULL, as Oracle stores it
                if (!std::holds_alternative<std::monostate>(value) && !texts[i].empty())
                    values[i] = texts[i].c_str();
            }
        }
        const std::string sql = numbered(st.sql);
        PGresult *r = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0);
        // A failure stops the remaining statements. Its SQLSTATE and message are turned into an
        // Oracle-style message.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
            const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const std::string message =
                postgresErrorAsOracle(state ? state : "", PQresultErrorMessage(r), st.sql);
            PQclear(r);
            return "error: " + message;
        }
        // Rows are joined with ';' and columns with '|'. Each statement that returns rows replaces
        // the previous result, so only the last one's rows are returned.
        if (st.returnsRows) {
            std::string rows;
            for (int row = 0; row < PQntuples(r); ++row) {
                if (row > 0)
                    rows += ";";
                for (int c = 0; c < PQnfields(r); ++c)
                    rows += (c > 0 ? "|" : "") + render(r, row, c);
            }
            result = rows;
        }
        PQclear(r);
    }
    return result;
}

std::vector<std::string> PostgresSession::columnNames(const std::string &oracleSql)
{
    std::vector<std::string> names;
    if (!conn_)
        return names;
    const Catalog catalog(conn_);
    // Translated with no bind types. Only the first statement is prepared, unnamed, and then
    // described, which yields the column names without executing the query.
    const auto t = translateForPostgres(oracleSql, &catalog, {});
    const std::string sql = numbered(t->statements.at(0).sql);
    PGresult *p = PQprepare(conn_, "", sql.c_str(), 0, nullptr);
    const bool prepared = PQresultStatus(p) == PGRES_COMMAND_OK;
    if (!prepared)
        ADD_FAILURE() << PQresultErrorMessage(p) << " in " << sql;
    PQclear(p);
    if (!prepared)
        return names;
    PGresult *d = PQdescribePrepared(conn_, "");
    for (int c = 0; c < PQnfields(d); ++c)
        names.emplace_back(PQfname(d, c));
    PQclear(d);
    return names;
}

}  // namespace korva::oracle::testing
