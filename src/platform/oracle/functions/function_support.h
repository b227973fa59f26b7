#pragma once
// What the ORA_ functions share with other SQL functions registered on the
// same SQLite connection (the ERP stand-in's packages): how an error leaves
// a function, and which text is a date under the session's date format.
// Which text is a number is Decimal::parse (numeric_decimal.h).
#include "platform/oracle/functions/oracle_error.h"

#include <sqlite3.h>

#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace korva::oracle {

// Runs a SQL function's body; an exception becomes the function's error
// with its message unchanged (OracleError carries Oracle's text).
template <typename Body>
void guarded(sqlite3_context *ctx, Body &&body)
{
    try {
        body();
    } catch (const OracleError &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception &e) {
        // Nothing may unwind through SQLite's C frames.
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Text to a date as Oracle converts it implicitly under the date format
// `oracleFormat`: text in the stored form ('YYYY-MM-DD[ HH:MM:SS]', blanks
// around it allowed) is a date already; other text is read as
// TO_DATE(text, oracleFormat) reads it. Returns the stored form
// 'YYYY-MM-DD HH:MM:SS'; throws OracleError with Oracle's message
// (ORA-01843, ORA-01839, ORA-01830, ...).
std::string textToStoredDate(std::string_view text, std::string_view oracleFormat);

}  // namespace korva::oracle
