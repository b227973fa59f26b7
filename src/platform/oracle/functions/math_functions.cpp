// Oracle's mathematical functions on SQLite: POWER, SQRT, EXP, LN, LOG,
// BITAND, REMAINDER and the trigonometric ones. Whole powers and the
// remainder are exact decimals; the others are computed in double
// precision and keep its 15 significant digits. A domain error is
// ORA-01428 naming the argument, a result past Oracle's range ORA-01426.
#include <array>
#include <cmath>

#include "platform/oracle/functions/internal/oracle_format_value.h"

namespace korva::oracle {

namespace {

[[noreturn]] void outOfRange(sqlite3_value *v, const SessionSettings &s)
{
    throw OracleError("ORA-01428: argument '" + textArg(v, s) + "' is out of range");
}

// Oracle's NUMBER ends below 1E126.
void resultDouble(sqlite3_context *ctx, double r)
{
    if (!std::isfinite(r) || std::fabs(r) >= 1e126)
        throw OracleError("ORA-01426: numeric overflow");
    resultNumber(ctx, Decimal::fromDouble(r));
}

// x^n for a whole n by squaring, exact to Decimal's 36 digits.
Decimal wholePower(Decimal x, std::int64_t n)
{
    const bool invert = n < 0;
    std::uint64_t k =
        invert ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
    Decimal r = Decimal::fromInt(1);
    for (; k > 0; k >>= 1) {
        if (k & 1)
            r = r * x;
        if (k > 1)
            x = x * x;
    }
    return invert ? Decimal::divide(Decimal::fromInt(1), r) : r;
}

void oraPower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const Decimal base = numberArg(argv[0], s), exponent = numberArg(argv[1], s);
        // A negative base takes only whole exponents; zero no negative one.
        if ((base.isNegative() && !exponent.isWhole()) || (base.isZero() && exponent.isNegative()))
            outOfRange(argv[0], s);
        const double approx = std::pow(base.toDouble(), exponent.toDouble());
        if (!std::isfinite(approx) || std::fabs(approx) >= 1e126)
            throw OracleError("ORA-01426: numeric overflow");
        const auto whole = exponent.toInt64();
        if (whole && *whole >= -1000 && *whole <= 1000 && std::fabs(approx) > 1e-120)
            return resultNumber(ctx, wholePower(base, *whole));
        resultDouble(ctx, approx);
    });
}

void oraSqrt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const Decimal x = numberArg(argv[0], s);
        if (x.isNegative())
            outOfRange(argv[0], s);
        resultDouble(ctx, std::sqrt(x.toDouble()));
    });
}

void oraExp(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        resultDouble(ctx, std::exp(numberArg(argv[0], s).toDouble()));
    });
}

void oraLn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const Decimal x = numberArg(argv[0], s);
        if (x.sign() <= 0)
            outOfRange(argv[0], s);
        resultDouble(ctx, std::log(x.toDouble()));
    });
}

// LOG(base, x): the base positive and not 1, x positive.
void oraLog(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const Decimal base = numberArg(argv[0], s), x = numberArg(argv[1], s);
        if (base.sign() <= 0 || base == Decimal::fromInt(1))
            outOfRange(argv[0], s);
        if (x.sign() <= 0)
            outOfRange(argv[1], s);
        resultDouble(ctx, std::log(x.toDouble()) / std::log(base.toDouble()));
    });
}

// BITAND of the arguments' whole parts, in two's complement. Oracle takes
// 128 bits; past 64 the argument is refused here.
void oraBitand(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        std::int64_t v[2];
        for (int i = 0; i < 2; ++i) {
            const auto whole = numberArg(argv[i], s).truncated(0).toInt64();
            if (!whole)
                outOfRange(argv[i], s);
            v[i] = *whole;
        }
        sqlite3_result_int64(ctx, v[0] & v[1]);
    });
}

// REMAINDER(a, b) = a - b * N, N the whole number nearest a / b (the even
// one when a / b lies halfway).
void oraRemainder(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const Decimal a = numberArg(argv[0], s), b = numberArg(argv[1], s);
        if (b.isZero())
            throw OracleError("ORA-01476: divisor is equal to zero");
        const Decimal q = Decimal::divide(a, b);
        Decimal n = q.truncated(0);
        const Decimal twiceFraction = (q - n).abs() * Decimal::fromInt(2);
        const int half = twiceFraction.compare(Decimal::fromInt(1));
        const bool odd = (n.toInt64().value_or(0) & 1) != 0;
        if (half > 0 || (half == 0 && odd))
            n = n + Decimal::fromInt(q.sign());
        resultNumber(ctx, a - b * n);
    });
}

template <double (*Op)(double)>
void oraTrigonometric(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        resultDouble(ctx, Op(numberArg(argv[0], s).toDouble()));
    });
}

// ASIN and ACOS take -1 to 1.
template <double (*Op)(double)>
void oraInverseTrigonometric(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const double x = numberArg(argv[0], s).toDouble();
        if (x < -1 || x > 1)
            outOfRange(argv[0], s);
        resultDouble(ctx, Op(x));
    });
}

void oraAtan2(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const double y = numberArg(argv[0], s).toDouble(), x = numberArg(argv[1], s).toDouble();
        resultDouble(ctx, std::atan2(y, x));
    });
}

const std::array<FunctionSpec, 17> kMath{{
    {"ORA_POWER", 2, 2, oraPower},
    {"ORA_SQRT", 1, 1, oraSqrt},
    {"ORA_EXP", 1, 1, oraExp},
    {"ORA_LN", 1, 1, oraLn},
    {"ORA_LOG", 2, 2, oraLog},
    {"ORA_BITAND", 2, 2, oraBitand},
    {"ORA_REMAINDER", 2, 2, oraRemainder},
    {"ORA_SIN", 1, 1, oraTrigonometric<+[](double x) { return std::sin(x); }>},
    {"ORA_COS", 1, 1, oraTrigonometric<+[](double x) { return std::cos(x); }>},
    {"ORA_TAN", 1, 1, oraTrigonometric<+[](double x) { return std::tan(x); }>},
    {"ORA_ASIN", 1, 1, oraInverseTrigonometric<+[](double x) { return std::asin(x); }>},
    {"ORA_ACOS", 1, 1, oraInverseTrigonometric<+[](double x) { return std::acos(x); }>},
    {"ORA_ATAN", 1, 1, oraTrigonometric<+[](double x) { return std::atan(x); }>},
    {"ORA_ATAN2", 2, 2, oraAtan2},
    {"ORA_SINH", 1, 1, oraTrigonometric<+[](double x) { return std::sinh(x); }>},
    {"ORA_COSH", 1, 1, oraTrigonometric<+[](double x) { return std::cosh(x); }>},
    {"ORA_TANH", 1, 1, oraTrigonometric<+[](double x) { return std::tanh(x); }>},
}};

}  // namespace

std::span<const FunctionSpec> mathFunctions()
{
    return kMath;
}

}  // namespace korva::oracle
