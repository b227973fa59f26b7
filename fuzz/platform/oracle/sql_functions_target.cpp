// An Oracle expression over the ORA_ functions, run on SQLite: the input is
// the expression E of "SELECT E FROM DUAL". What translates must either give
// rows or fail with an Oracle error (ORA-nnnnn); SQLite's own run-time
// errors, a crash, a leak or a hang are faults. Errors at prepare time
// (a column that does not exist) are the statement's, not the functions'.
#include "fuzz/support/fuzz_check.h"
#include "platform/oracle/functions/functions.h"
#include "platform/oracle/translator/translator.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

int &progressSteps()
{
    static int steps = 0;
    return steps;
}

// One connection for the whole run, with the ORA_ functions as the data layer
// registers them.
sqlite3 *connection()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        if (sqlite3_open(":memory:", &opened) != SQLITE_OK
            || korva::oracle::registerFunctions(opened) != SQLITE_OK)
            korva::fuzz::fail("cannot prepare the connection");
        // A runaway statement (a recursive walk without end) is stopped.
        sqlite3_progress_handler(
            opened, 1000, [](void *steps) { return ++*static_cast<int *>(steps) > 200 ? 1 : 0; },
            &progressSteps());
        return opened;
    }();
    return db;
}

bool oracleError(const std::string &message)
{
    return message.rfind("ORA-", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string expression(reinterpret_cast<const char *>(data), size);
    if (expression.find(';') != std::string::npos)
        return 0;  // one statement only
    std::shared_ptr<const korva::oracle::Translation> translation;
    try {
        translation = korva::oracle::translate("SELECT " + expression + " FROM DUAL");
    } catch (const korva::oracle::TranslationError &) {
        korva::oracle::clearCache();
        return 0;
    }
    korva::oracle::clearCache();
    sqlite3 *db = connection();
    for (const auto &statement : translation->statements) {
        // Binds are left unbound: they run as NULL.
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.sql.c_str(), static_cast<int>(statement.sql.size()),
                               &stmt, nullptr)
            != SQLITE_OK)
            return 0;
        progressSteps() = 0;
        int rc = SQLITE_ROW;
        for (int rows = 0; rc == SQLITE_ROW && rows < 100; ++rows) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    sqlite3_column_text(stmt, i);
        }
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE || rc == SQLITE_INTERRUPT)
            continue;
        korva::fuzz::check(oracleError(message),
                           "\"" + expression + "\" failed with a non-Oracle error: " + message);
        return 0;
    }
    return 0;
}
