// Oracle date functions on SQLite: SYSDATE, ADD_MONTHS, LAST_DAY,
// MONTHS_BETWEEN. Dates travel as 'YYYY-MM-DD HH:MM:SS' text.
#include <array>

#include "platform/oracle/functions/internal/oracle_format_value.h"

namespace korva::oracle {

namespace {

void oraSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    guarded(ctx, [&] { resultDate(ctx, DateTime::now()); });
}

void oraAddMonths(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        resultDate(ctx, dateArg(argv[0], s).plusMonths(integerArg(argv[1], s)));
    });
}

void oraLastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultDate(ctx, dateArg(argv[0], settingsOf(ctx)).lastDayOfMonth());
    });
}

void oraMonthsBetween(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        resultNumber(ctx, dateArg(argv[0], s).monthsSince(dateArg(argv[1], s)));
    });
}

// ORA_AS_DATE(x): x read as a date the way a comparison with a date reads
// it (a text under the session's date format), as 'YYYY-MM-DD HH:MM:SS'.
void oraAsDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultDate(ctx, dateArg(argv[0], settingsOf(ctx)));
    });
}

const std::array<FunctionSpec, 5> kDatetime{{
    {"ORA_SYSDATE", 0, 0, oraSysdate, false},
    {"ORA_ADD_MONTHS", 2, 2, oraAddMonths},
    {"ORA_LAST_DAY", 1, 1, oraLastDay},
    {"ORA_MONTHS_BETWEEN", 2, 2, oraMonthsBetween},
    {"ORA_AS_DATE", 1, 1, oraAsDate},
}};

}  // namespace

std::span<const FunctionSpec> datetimeFunctions()
{
    return kDatetime;
}

}  // namespace korva::oracle
