#include "erpdb/packages.h"

#include "erpdb/internal/accounting.h"
#include "erpdb/erp_error.h"
#include "erpdb/error_messages.h"
#include "erpdb/internal/nls_conversion.h"
#include "erpdb/sqlite_statement.h"
#include "platform/oracle/functions/function_support.h"
#include "platform/oracle/functions/functions.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <string>

namespace korva::erpdb {

namespace {

// Package state of one connection, shared by the functions registered on it.
struct ConnectionState {
    // This flag keeps a NULL company distinct from company 0.
    bool hasCompany = false;
    double company = 0;
    // Holds one count per registered function plus one held by registerErpFunctions while its loop
    // runs.
    std::atomic<int> references{0};
};

// Passed as the destroy callback of sqlite3_create_function_v2, which SQLite calls when a function
// is dropped or replaced, when the connection closes, and also when registration fails.
void release(void *p)
{
    auto *state = static_cast<ConnectionState *>(p);
    if (--state->references == 0)
        delete state;
}

ConnectionState *stateOf(sqlite3_context *ctx)
{
    return static_cast<ConnectionState *>(sqlite3_user_data(ctx));
}

oracle::SessionSettings *settingsOf(sqlite3_context *ctx)
{
    return oracle::sessionSettings(sqlite3_context_db_handle(ctx));
}

// Without session settings, the user defaults to KORVA.
std::string sessionUser(sqlite3_context *ctx)
{
    const oracle::SessionSettings *settings = settingsOf(ctx);
    return settings ? settings->user : std::string("KORVA");
}

void resultNumber(sqlite3_context *ctx, double value)
{
    // Integral values below 9e15 in magnitude (under 2^53, so exact) come back as INTEGER: 3.0
    // gives 3, while 2.5 stays a double.
    if (std::floor(value) == value && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

// A number argument as Oracle would take it: numbers as they are, text
// converted under the session's decimal separator.
bool numberArgument(sqlite3_context *ctx, sqlite3_value *value, double &out)
{
    // Returns false for NULL and leaves out unchanged; a failed text conversion throws ErpError
    // instead of returning.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(value);
        return true;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const std::string_view view(text ? text : "",
                                    static_cast<std::size_t>(sqlite3_value_bytes(value)));
        if (view.empty())
            return false;  // '' is NULL
        const oracle::SessionSettings *settings = settingsOf(ctx);
        // After SET_NLS_PARAMETERS, "1,5" reads as 1.5; without session settings, the decimal
        // separator is '.'.
        const auto number = textToNumber(view, settings ? settings->decimalSeparator : '.');
        out = std::holds_alternative<long long>(number)
                  ? static_cast<double>(std::get<long long>(number))
                  : std::get<double>(number);
        return true;
    }
    }
}

// Switches the session to Brazilian conventions, which every later text conversion on this
// connection uses.
void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    oracle::SessionSettings *settings = settingsOf(ctx);
    if (!settings) {
        sqlite3_result_error(
            ctx, "ORA-06550: session settings are not available on this connection", -1);
        return;
    }
    settings->dateFormat = "DD/MM/YYYY HH24:MI:SS";
    settings->decimalSeparator = ',';
    settings->groupSeparator = '.';
    sqlite3_result_null(ctx);
}

// A NULL or '' argument clears the company. Invalid text throws before the assignment, so the
// stored state stays as it was.
void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    oracle::guarded(ctx, [&] {
        ConnectionState *state = stateOf(ctx);
        double company = 0;
        state->hasCompany = numberArgument(ctx, argv[0], company);
        state->company = company;
        sqlite3_result_null(ctx);
    });
}

// Returns NULL until a company has been set.
void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    const ConnectionState *state = stateOf(ctx);
    if (state->hasCompany)
        resultNumber(ctx, state->company);
    else
        sqlite3_result_null(ctx);
}

// Returns 1 only when KORVA__USUARIO_EMPRESA has a row for the session user and that company; a
// NULL or '' company gives 0.
void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    oracle::guarded(ctx, [&] {
        double company = 0;
        if (!numberArgument(ctx, argv[0], company)) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        SqliteStatement q(
            sqlite3_context_db_handle(ctx),
            "SELECT 1 FROM KORVA__USUARIO_EMPRESA WHERE USUARIO = ? AND CODIGO_EMPRESA = ?");
        q.bind(1, sessionUser(ctx));
        q.bind(2, company);
        sqlite3_result_int(ctx, q.step() ? 1 : 0);
    });
}

// NULL passes through as NULL. The answer buffer is local, so SQLite must copy it
// (SQLITE_TRANSIENT).
void mensagemErroFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString raw = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray answer = mensagemErro(raw).toUtf8();
    sqlite3_result_text(ctx, answer.constData(), static_cast<int>(answer.size()), SQLITE_TRANSIENT);
}

// Registered with zero and with one argument. A missing or NULL company becomes 0, which
// postAccounting treats as every company, and the cast truncates a fraction, so 3.7 posts company
// 3.
void ctbOnline(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    oracle::guarded(ctx, [&] {
        double company = 0;
        if (argc == 0 || !numberArgument(ctx, argv[0], company))
            company = 0;
        const int posted = postAccounting(sqlite3_context_db_handle(ctx), sessionUser(ctx),
                                          static_cast<long long>(company));
        sqlite3_result_int(ctx, posted);
    });
}

// Copies the pending errors of the session user only.
void gravaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    oracle::guarded(ctx, [&] {
        recordInconsistencies(sqlite3_context_db_handle(ctx), sessionUser(ctx));
        sqlite3_result_null(ctx);
    });
}

// Discards the pending errors of the session user only.
void zeraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    oracle::guarded(ctx, [&] {
        clearPendingErrors(sqlite3_context_db_handle(ctx), sessionUser(ctx));
        sqlite3_result_null(ctx);
    });
}

// Non-text values are returned as they are. Text '' becomes NULL, "12,50" under a comma separator
// becomes 12.5, and "7" becomes the integer 7.
void textoParaNumero(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    oracle::guarded(ctx, [&] {
        double value = 0;
        if (!numberArgument(ctx, argv[0], value))
            sqlite3_result_null(ctx);
        else
            resultNumber(ctx, value);
    });
}

// Uses the session date format, or DD-MON-RR when there are no settings, and returns the stored
// "YYYY-MM-DD HH:MM:SS" text.
void textoParaData(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    oracle::guarded(ctx, [&] {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const std::string_view view(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
        if (view.empty()) {
            sqlite3_result_null(ctx);
            return;
        }
        const oracle::SessionSettings *settings = settingsOf(ctx);
        const std::string date = textToDate(view, settings ? settings->dateFormat : "DD-MON-RR");
        sqlite3_result_text(ctx, date.c_str(), static_cast<int>(date.size()), SQLITE_TRANSIENT);
    });
}

using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

struct Registration {
    const char *name;
    int arguments;
    Function function;
    bool directOnly;  // has side effects: not from triggers or views
};

// CTB_ONLINE appears twice because SQLite keys each function by name and argument count, so both
// arities need an entry.
const Registration kFunctions[] = {
    {"KORVA__SET_NLS_PARAMETERS", 0, setNlsParameters, true},
    {"KORVA__PKG_KORVA__SET_EMPRESA", 1, setEmpresa, true},
    {"KORVA__PKG_KORVA__GET_EMPRESA", 0, getEmpresa, false},
    {"KORVA__PERMISSAO_EMPRESA", 1, permissaoEmpresa, false},
    {"KORVA__PKG_ERRO__MENSAGEM_ERRO", 1, mensagemErroFunction, false},
    {"KORVA_FIS__PKG_CONTABIL__CTB_ONLINE", 1, ctbOnline, true},
    {"KORVA_FIS__PKG_CONTABIL__CTB_ONLINE", 0, ctbOnline, true},
    {"KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA", 0, gravaInconsistencia, true},
    {"KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA", 0, zeraInconsistencia, true},
    {"ERPDB_TEXTO_PARA_NUMERO", 1, textoParaNumero, false},
    {"ERPDB_TEXTO_PARA_DATA", 1, textoParaData, false},
};

}  // namespace

// Returns the first failing code. Functions registered before the failure stay registered.
int registerErpFunctions(sqlite3 *db)
{
    if (!oracle::sessionSettings(db)) {
        const int rc = oracle::registerFunctions(db);
        if (rc != SQLITE_OK)
            return rc;
    }
    // Each registration adds its count before the call, because SQLite runs release even when the
    // call fails. The final release drops this function's hold, so the state is freed at once if
    // no registration succeeded.
    auto *state = new ConnectionState;
    state->references = 1;  // held until the loop ends
    int result = SQLITE_OK;
    for (const Registration &r : kFunctions) {
        ++state->references;
        const int flags = SQLITE_UTF8 | (r.directOnly ? SQLITE_DIRECTONLY : 0);
        const int rc = sqlite3_create_function_v2(db, r.name, r.arguments, flags, state, r.function,
                                                  nullptr, nullptr, release);
        if (rc != SQLITE_OK) {
            result = rc;
            break;
        }
    }
    release(state);
    return result;
}

}  // namespace korva::erpdb
