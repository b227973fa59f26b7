#include "platform/oracle/functions/internal/functions_extra.h"

#include <sqlite3.h>

namespace korva::oracle {
namespace {

void raiseFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const unsigned char *text = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    sqlite3_result_error(ctx, text ? reinterpret_cast<const char *>(text) : "ORA-20000: error", -1);
}

}  // namespace

int registerExtraFunctions(sqlite3 *db)
{
    // A double-quoted name that matches no column must be an error, as in
    // Oracle, not a string literal (SQLite's legacy reading): the translator
    // quotes every name, and the lookup dialogs rely on the error.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Not deterministic: SQLite must never fold or hoist a call that fails.
    return sqlite3_create_function_v2(db, "ORA_X_RAISE", 1, SQLITE_UTF8, nullptr, raiseFunction,
                                      nullptr, nullptr, nullptr);
}

}  // namespace korva::oracle
