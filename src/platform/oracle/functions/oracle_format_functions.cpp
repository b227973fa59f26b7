// Oracle's conversion functions on SQLite: TO_CHAR, TO_DATE, TO_NUMBER and
// the || operator (ORA_CONCAT), all under the session's NLS settings.
#include <array>
#include <memory>

#include "platform/oracle/functions/internal/oracle_format_date.h"
#include "platform/oracle/functions/internal/oracle_format_value.h"

namespace korva::oracle {

namespace {

// A value as Oracle writes it in text without an explicit format.
std::string implicitText(sqlite3_value *v, const SessionSettings &s)
{
    switch (kindOf(v)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Date:
        return formatDate(dateArg(v, s), s.dateFormat);
    default:
        return textArg(v, s);
    }
}

// The decimal and group characters a call names as its third argument
// (the translator passes the two of NLS_NUMERIC_CHARACTERS), else the
// session's.
NumericCharacters charactersOf(int argc, sqlite3_value **argv, const SessionSettings &s)
{
    if (argc < 3)
        return numericCharacters(s);
    const std::string chars = textArg(argv[2], s);
    if (chars.size() != 2)
        throw OracleError("ORA-12702: invalid NLS parameter string used in SQL function");
    return {chars[0], chars[1]};
}

void oraToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        ValueKind k = kindOf(argv[0]);
        if (k == ValueKind::Null || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        if (argc == 1)
            return resultText(ctx, implicitText(argv[0], s));
        std::string format = textArg(argv[1], s);
        if (k == ValueKind::Date && argc > 2)
            throw OracleError("ORA-12702: invalid NLS parameter string used in SQL function");
        if (k == ValueKind::Date)
            return resultText(ctx, formatDate(dateArg(argv[0], s), format));
        // The format is read once per statement while it stays the same
        // text under the same characters.
        const NumericCharacters chars = charactersOf(argc, argv, s);
        const auto *kept = static_cast<const NumberFormat *>(sqlite3_get_auxdata(ctx, 1));
        if (kept && kept->sameAs(format, chars))
            return resultText(ctx, kept->apply(numberArg(argv[0], s)));
        auto fresh = std::make_unique<NumberFormat>(format, chars);
        resultText(ctx, fresh->apply(numberArg(argv[0], s)));
        // SQLite may free it at once: nothing uses it after this.
        sqlite3_set_auxdata(ctx, 1, fresh.release(),
                            [](void *p) { delete static_cast<NumberFormat *>(p); });
    });
}

void oraToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        ValueKind k = kindOf(argv[0]);
        if (k == ValueKind::Null || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        std::string text = textArg(argv[0], s);
        if (argc == 1)
            return resultDate(ctx, dateArg(argv[0], s));
        try {
            resultDate(ctx, parseDate(text, textArg(argv[1], s), DateTime::now()));
        } catch (const OracleError &) {
            // A date already in the stored form (a bound date value) stays
            // itself whatever the model says.
            if (k != ValueKind::Date)
                throw;
            resultDate(ctx, *DateTime::parse(text));
        }
    });
}

void oraToNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        ValueKind k = kindOf(argv[0]);
        if (k == ValueKind::Null || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        if (k == ValueKind::Number && argc == 1)
            return resultNumber(ctx, numberArg(argv[0], s));
        std::string text = textArg(argv[0], s);
        if (argc > 1)
            return resultNumber(
                ctx, parseNumber(text, textArg(argv[1], s), charactersOf(argc, argv, s)));
        auto d = Decimal::parse(text, s.decimalSeparator);
        if (!d)
            throw OracleError("ORA-01722: invalid number");
        resultNumber(ctx, *d);
    });
}

void oraConcat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const SessionSettings &s = settingsOf(ctx);
        resultText(ctx, implicitText(argv[0], s) + implicitText(argv[1], s));
    });
}

const std::array<FunctionSpec, 4> kConversion{{
    {"ORA_TO_CHAR", 1, 3, oraToChar},
    {"ORA_TO_DATE", 1, 2, oraToDate},
    {"ORA_TO_NUMBER", 1, 3, oraToNumber},
    {"ORA_CONCAT", 2, 2, oraConcat},
}};

}  // namespace

std::span<const FunctionSpec> conversionFunctions()
{
    return kConversion;
}

}  // namespace korva::oracle
