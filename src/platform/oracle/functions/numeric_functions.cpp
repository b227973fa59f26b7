// Oracle arithmetic and numeric functions on SQLite: + - * / with decimal
// results and date arithmetic, ROUND/TRUNC on numbers and dates, MOD, ABS,
// FLOOR, CEIL, SIGN, and the SUM aggregate/window function.
#include <array>
#include <memory>

#include "platform/oracle/functions/internal/oracle_format_value.h"

namespace korva::oracle {

namespace {

// Two integers that the 64-bit operation takes without overflow need no
// decimal arithmetic: the result is the same integer.
template <class Op>
bool integerFastPath(sqlite3_context *ctx, sqlite3_value **argv, Op op)
{
    // Only two INTEGER values qualify; NULL and every other type fall through to the decimal path.
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER
        || sqlite3_value_type(argv[1]) != SQLITE_INTEGER)
        return false;
    sqlite3_int64 r;
    // op returns true on overflow, which also sends the pair to the decimal path, so INT64_MAX + 1
    // yields the exact 9223372036854775808 instead of wrapping.
    if (op(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
        return false;
    sqlite3_result_int64(ctx, r);
    return true;
}

bool overflowAdd(sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64 *r)
{
    // Compiler builtin: true when the exact sum does not fit in 64 bits, the wrapped value then
    // being in r.
    return __builtin_add_overflow(a, b, r);
}

bool overflowSub(sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64 *r)
{
    return __builtin_sub_overflow(a, b, r);
}

bool overflowMul(sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64 *r)
{
    return __builtin_mul_overflow(a, b, r);
}

void oraAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (integerFastPath(ctx, argv, overflowAdd))
        return;
    guarded(ctx, [&] {
        ValueKind a = kindOf(argv[0]), b = kindOf(argv[1]);
        // NULL in either argument gives NULL; the integer path above never sees NULLs, since they
        // are not INTEGER.
        if (a == ValueKind::Null || b == ValueKind::Null)
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        if (a == ValueKind::Date && b == ValueKind::Date)
            throw OracleError("ORA-00975: date + date not allowed");
        // A date may stand on either side and gains the number as days; two dates are refused just
        // above.
        if (a == ValueKind::Date)
            return resultDate(ctx, dateArg(argv[0], s).plusDays(numberArg(argv[1], s)));
        if (b == ValueKind::Date)
            return resultDate(ctx, dateArg(argv[1], s).plusDays(numberArg(argv[0], s)));
        resultNumber(ctx, numberArg(argv[0], s) + numberArg(argv[1], s));
    });
}

void oraSub(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (integerFastPath(ctx, argv, overflowSub))
        return;
    guarded(ctx, [&] {
        ValueKind a = kindOf(argv[0]), b = kindOf(argv[1]);
        if (a == ValueKind::Null || b == ValueKind::Null)
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        // Date minus date is the count of days between them, a number, not a date.
        if (a == ValueKind::Date && b == ValueKind::Date)
            return resultNumber(ctx, dateArg(argv[0], s).daysSince(dateArg(argv[1], s)));
        // Date minus number reuses plusDays with the negated count.
        if (a == ValueKind::Date)
            return resultDate(ctx, dateArg(argv[0], s).plusDays(-numberArg(argv[1], s)));
        resultNumber(ctx, numberArg(argv[0], s) - numberArg(argv[1], s));
    });
}

void oraMul(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (integerFastPath(ctx, argv, overflowMul))
        return;
    guarded(ctx, [&] {
        // No date case here: both arguments go straight to numberArg.
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        resultNumber(ctx, numberArg(argv[0], s) * numberArg(argv[1], s));
    });
}

// Has no integer fast path, so the result is always decimal: 7 / 2 gives 3.5 where SQLite's
// integer division gives 3.
void oraDiv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        Decimal a = numberArg(argv[0], s), b = numberArg(argv[1], s);
        // Decimal::divide leaves the zero check to its caller.
        if (b.isZero())
            throw OracleError("ORA-01476: divisor is equal to zero");
        resultNumber(ctx, Decimal::divide(a, b));
    });
}

void oraNeg(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultNumber(ctx, -numberArg(argv[0], settingsOf(ctx)));
    });
}

// ROUND and TRUNC decide at run time: a date argument takes a format unit,
// a number a count of decimal places.
template <bool Round>
void oraRoundOrTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        ValueKind k = kindOf(argv[0]);
        // A NULL value or a NULL second argument gives NULL before any conversion.
        if (k == ValueKind::Null || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        if (k == ValueKind::Date) {
            // Without a unit, a date is rounded or truncated to the day, DD.
            std::string unit = argc > 1 ? textArg(argv[1], s) : std::string("DD");
            DateTime d = dateArg(argv[0], s);
            return resultDate(ctx, Round ? d.rounded(unit) : d.truncated(unit));
        }
        Decimal x = numberArg(argv[0], s);
        std::int64_t places = argc > 1 ? integerArg(argv[1], s) : 0;
        // Places default to 0 and are clamped to ±1000, so the int cast cannot overflow and the
        // rounding exponent stays bounded.
        if (places > 1000)
            places = 1000;
        if (places < -1000)
            places = -1000;
        resultNumber(ctx, Round ? x.rounded(static_cast<int>(places))
                                : x.truncated(static_cast<int>(places)));
    });
}

void oraMod(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        Decimal a = numberArg(argv[0], s), b = numberArg(argv[1], s);
        // A zero divisor returns the dividend unchanged rather than raising an error.
        if (b.isZero())
            return resultNumber(ctx, a);
        // The quotient is truncated toward zero, so the remainder takes the dividend's sign:
        // MOD(-7, 2) truncates -3.5 to -3, and -7 - 2 × (-3) = -1.
        Decimal q = Decimal::divide(a, b).truncated(0);
        Decimal r = a - b * q;
        // The quotient may have rounded up to the next whole number.
        if (!r.isZero() && r.sign() != a.sign())
            r = r + (a.sign() * b.sign() > 0 ? b : -b);
        resultNumber(ctx, r);
    });
}

// Applies a one-argument Decimal function with NULL passthrough; the wrappers below turn member
// functions into the plain function pointers this parameter needs.
template <Decimal (*Op)(const Decimal &)>
void unaryNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultNumber(ctx, Op(numberArg(argv[0], settingsOf(ctx))));
    });
}

Decimal absOf(const Decimal &d)
{
    return d.abs();
}
Decimal floorOf(const Decimal &d)
{
    return d.floor();
}
Decimal ceilOf(const Decimal &d)
{
    return d.ceil();
}
Decimal signOf(const Decimal &d)
{
    // Gives -1, 0 or 1 as a number.
    return Decimal::fromInt(d.sign());
}

// SUM keeps an exact decimal running total; its inverse step lets SQLite
// slide window frames without re-summing.
struct SumState {
    Decimal total;
    // Non-NULL values now counted in the total, so an empty or all-NULL frame yields NULL while a
    // true total of 0 yields 0.
    std::int64_t count = 0;
};

SumState *sumState(sqlite3_context *ctx, bool create)
{
    // The aggregate context holds only a pointer, since SQLite hands back zeroed raw memory in
    // which no Decimal is constructed; with create false nothing is allocated, and a group that
    // never stored a state gets nullptr.
    auto **slot =
        static_cast<SumState **>(sqlite3_aggregate_context(ctx, create ? sizeof(SumState *) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new SumState;
    return *slot;
}

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return;
        // Converts before touching the state, so a failed conversion leaves the total and count
        // unchanged.
        Decimal x = numberArg(argv[0], settingsOf(ctx));
        SumState *st = sumState(ctx, true);
        if (!st)
            return sqlite3_result_error_nomem(ctx);
        st->total = st->total + x;
        ++st->count;
    });
}

// SQLite calls this as a row leaves the window frame; it mirrors sumStep by subtracting the value
// and lowering the count.
void sumInverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return;
        Decimal x = numberArg(argv[0], settingsOf(ctx));
        SumState *st = sumState(ctx, true);
        if (!st)
            return sqlite3_result_error_nomem(ctx);
        st->total = st->total - x;
        --st->count;
    });
}

// Reports the current total without freeing it; SQLite calls it for window results, and sumFinal
// once more at the end.
void sumValue(sqlite3_context *ctx)
{
    guarded(ctx, [&] {
        SumState *st = sumState(ctx, false);
        if (!st || st->count == 0)
            return sqlite3_result_null(ctx);
        resultNumber(ctx, st->total);
    });
}

void sumFinal(sqlite3_context *ctx)
{
    sumValue(ctx);
    // With size 0, SQLite allocates nothing and returns NULL for a group that never allocated;
    // otherwise the state is freed and the slot cleared.
    if (auto **slot = static_cast<SumState **>(sqlite3_aggregate_context(ctx, 0))) {
        delete *slot;
        *slot = nullptr;
    }
}

const std::array<FunctionSpec, 12> kNumeric{{
    {"ORA_ADD", 2, 2, oraAdd},
    {"ORA_SUB", 2, 2, oraSub},
    {"ORA_MUL", 2, 2, oraMul},
    {"ORA_DIV", 2, 2, oraDiv},
    {"ORA_NEG", 1, 1, oraNeg},
    {"ORA_ROUND", 1, 2, oraRoundOrTrunc<true>},
    {"ORA_TRUNC", 1, 2, oraRoundOrTrunc<false>},
    {"ORA_MOD", 2, 2, oraMod},
    {"ORA_ABS", 1, 1, unaryNumeric<absOf>},
    {"ORA_FLOOR", 1, 1, unaryNumeric<floorOf>},
    {"ORA_CEIL", 1, 1, unaryNumeric<ceilOf>},
    {"ORA_SIGN", 1, 1, unaryNumeric<signOf>},
}};

}  // namespace

std::span<const FunctionSpec> numericFunctions()
{
    // The array has static storage, so the span stays valid for the program's lifetime.
    return kNumeric;
}

int registerSumFunction(sqlite3 *db, SessionSettings *settings)
{
    // SQLite keeps the settings pointer as user data and, with no destructor given, never frees
    // it, so the caller must keep it alive while the function stays registered.
    return sqlite3_create_window_function(db, "ORA_SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                          settings, sumStep, sumFinal, sumValue, sumInverse,
                                          nullptr);
}

}  // namespace korva::oracle
