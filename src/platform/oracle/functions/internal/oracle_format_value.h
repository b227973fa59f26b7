#pragma once
// Between SQLite values and Oracle's types for the ORA_ functions: what an
// argument is (NULL, number, date, text; '' is NULL), Oracle's implicit
// conversions under the session's settings, results back to SQLite, and
// registration of a family of functions.
#include <span>
#include <sqlite3.h>
#include <string>

#include "platform/oracle/functions/internal/datetime_value.h"
#include "platform/oracle/functions/function_support.h"
#include "platform/oracle/functions/functions.h"
#include "platform/oracle/functions/numeric_decimal.h"
#include "platform/oracle/functions/oracle_error.h"
#include "platform/oracle/functions/internal/oracle_format_number.h"

namespace korva::oracle {

enum class ValueKind { Null, Number, Date, Text };

// A TEXT argument in the stored date form is a date.
ValueKind kindOf(sqlite3_value *v);
inline bool isNull(sqlite3_value *v)
{
    return kindOf(v) == ValueKind::Null;
}

SessionSettings &settingsOf(sqlite3_context *ctx);
inline NumericCharacters numericCharacters(const SessionSettings &s)
{
    return {s.decimalSeparator, s.groupSeparator};
}

// Conversions as Oracle makes them implicitly; callers check NULL first.
// A text that is not a number raises ORA-01722, a date ORA-00932.
Decimal numberArg(sqlite3_value *v, const SessionSettings &s);
// A date, or text in the session's date format; a number raises ORA-00932.
DateTime dateArg(sqlite3_value *v, const SessionSettings &s);
// Text; numbers as TO_CHAR(n) would write them.
std::string textArg(sqlite3_value *v, const SessionSettings &s);
// A whole number for positions and counts (fractions truncated).
std::int64_t integerArg(sqlite3_value *v, const SessionSettings &s);

// Runs body(session settings) guarded, unless an argument is NULL: then
// the result is NULL, as for most of Oracle's single-row functions.
template <class Body>
void unlessNull(sqlite3_context *ctx, int argc, sqlite3_value **argv, Body body)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i]))
                return sqlite3_result_null(ctx);
        body(settingsOf(ctx));
    });
}

// INTEGER when whole and within 64 bits, else REAL of 15 significant digits.
void resultNumber(sqlite3_context *ctx, const Decimal &d);
void resultDate(sqlite3_context *ctx, const DateTime &d);
// '' becomes NULL, as Oracle has it.
void resultText(sqlite3_context *ctx, const std::string &s);

using ScalarFunction = void (*)(sqlite3_context *, int, sqlite3_value **);

struct FunctionSpec {
    const char *name;
    int minArgs;
    int maxArgs;  // -1: any number from minArgs up
    ScalarFunction function;
    bool deterministic = true;
};

// Registers every arity of every function with `settings` as user data.
int registerScalars(sqlite3 *db, SessionSettings *settings, std::span<const FunctionSpec> specs);

// The families, each in its own file.
std::span<const FunctionSpec> numericFunctions();
std::span<const FunctionSpec> datetimeFunctions();
std::span<const FunctionSpec> conversionFunctions();
std::span<const FunctionSpec> textFunctions();
std::span<const FunctionSpec> characterFunctions();
std::span<const FunctionSpec> mathFunctions();
std::span<const FunctionSpec> regexpFunctions();
int registerSumFunction(sqlite3 *db, SessionSettings *settings);

}  // namespace korva::oracle
