// The same property as sql_functions_target.cpp on a PostgreSQL server: an
// Oracle expression E, run as "SELECT E FROM DUAL" through the PostgreSQL
// printer with the korva_ora functions, gives rows or an error that reaches
// the user as Oracle's (ORA-nnnnn, through postgresErrorAsOracle). A server
// error that does not, a crash or a leak is a fault. A name the expression
// makes up (a column, a table or a function that does not exist) is the
// statement's error, as the SQLite target skips what fails to prepare.
//
// The server is the one KORVA_TEST_PG names (scripts/test.sh exports it; a
// fuzzing run starts scripts/pg-server.sh and exports its URI); the target
// works in a database of its own, made afresh at the first input. Without
// the variable the target fails: its replay never skips.
#include "fuzz/support/fuzz_check.h"
#include "platform/oracle/functions/postgres_functions.h"
#include "platform/oracle/translator/postgres/internal/libpq_helpers.h"
#include "platform/oracle/translator/postgres/postgres_errors.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

namespace libpq = korva::oracle::libpq;

struct Server {
    std::string admin;     // the server's URI
    std::string database;  // this run's own database
    PGconn *conn = nullptr;
};

Server &server()
{
    static Server s;
    return s;
}

void run(PGconn *c, const std::string &sql)
{
    PGresult *r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string message = ok ? "" : PQresultErrorMessage(r);
    PQclear(r);
    korva::fuzz::check(ok, "cannot prepare the fuzz database: " + message);
}

PGconn *connectTo(const std::string &uri)
{
    PGconn *c = PQconnectdb(uri.c_str());
    korva::fuzz::check(PQstatus(c) == CONNECTION_OK,
                       std::string("cannot reach the server: ") + PQerrorMessage(c));
    PQsetNoticeProcessor(
        c, [](void *, const char *) {}, nullptr);
    return c;
}

// A fresh database with the functions, and a statement timeout that stops a
// runaway statement as the SQLite target's progress handler does.
PGconn *connection()
{
    Server &s = server();
    if (s.conn)
        return s.conn;
    const char *uri = std::getenv("KORVA_TEST_PG");
    korva::fuzz::check(uri && *uri, "KORVA_TEST_PG is not set: start scripts/pg-server.sh and "
                                    "export the URI it prints");
    s.admin = uri;
    s.database = "korva_fuzz_" + std::to_string(getpid());
    PGconn *admin = connectTo(s.admin);
    run(admin, "DROP DATABASE IF EXISTS " + s.database + " WITH (FORCE)");
    run(admin, "CREATE DATABASE " + s.database);
    PQfinish(admin);
    s.conn = connectTo(libpq::withDatabase(s.admin, s.database));
    for (const std::string &statement :
         libpq::pieces(korva::oracle::postgresFunctionsScript(), "-- next"))
        run(s.conn, statement);
    run(s.conn, "SET statement_timeout = '2s'");
    return s.conn;
}

// The library sends the server text it holds as QString, so always valid
// UTF-8; bytes that are no UTF-8 are refused by the server before any
// function runs (22021) and are not this target's subject.
bool validUtf8(const std::string &text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        const auto second = static_cast<unsigned char>(text[i + 1 < text.size() ? i + 1 : i]);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)
            || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return false;  // overlong, a surrogate, or past U+10FFFF
        i += length;
    }
    return true;
}

bool oracleError(const std::string &message)
{
    return message.rfind("ORA-", 0) == 0;
}

// SQLSTATEs of a statement that names what does not exist, and of the
// timeout above.
bool skipped(const std::string &state)
{
    return state == "42703" || state == "42P01" || state == "42883" || state == "57014";
}

}  // namespace

// The database is made before the first input, outside any unit's time.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    connection();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string expression(reinterpret_cast<const char *>(data), size);
    if (expression.find(';') != std::string::npos || expression.find('\0') != std::string::npos
        || !validUtf8(expression))
        return 0;  // one statement only; libpq takes C strings
    PGconn *c = connection();
    std::shared_ptr<const korva::oracle::Translation> translation;
    try {
        const libpq::Catalog catalog(c);
        translation = korva::oracle::translateForPostgres("SELECT " + expression + " FROM DUAL",
                                                          &catalog, {});
    } catch (const korva::oracle::TranslationError &) {
        korva::oracle::clearCache();
        return 0;
    }
    korva::oracle::clearCache();
    for (const auto &statement : translation->statements) {
        // Binds are left unbound: they run as NULL.
        const std::string sql = libpq::numbered(statement.sql);
        const std::vector<const char *> values(statement.binds.size(), nullptr);
        PGresult *r = PQexecParams(c, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            PQclear(r);
            continue;
        }
        const char *stateField = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const std::string state = stateField ? stateField : "";
        const std::string message =
            korva::oracle::postgresErrorAsOracle(state, PQresultErrorMessage(r), statement.sql);
        PQclear(r);
        if (skipped(state))
            return 0;
        korva::fuzz::check(oracleError(message), "\"" + expression
                                                     + "\" failed with a non-Oracle error (" + state
                                                     + "): " + message);
        return 0;
    }
    return 0;
}

// The replay calls this once every input ran: the run's database goes.
extern "C" void korvaFuzzAtEnd()
{
    Server &s = server();
    if (!s.conn)
        return;
    PQfinish(s.conn);
    s.conn = nullptr;
    PGconn *admin = connectTo(s.admin);
    run(admin, "DROP DATABASE IF EXISTS " + s.database + " WITH (FORCE)");
    PQfinish(admin);
}
