/*
 * Converts between SQLite values and the Oracle kinds (NULL, number, text, date) that the scalar
 * functions work with, and registers those functions on a connection. kindOf classifies an
 * argument, and numberArg, dateArg, textArg and integerArg coerce one, throwing OracleError with
 * Oracle's message text when the kinds clash. resultNumber, resultDate and resultText write
 * results back. Dates travel as text: any text that DateTime::parse accepts counts as a date.
 * Session settings such as the decimal separator and date format reach each function through the
 * user-data pointer that registerScalars attaches to every registration, and settingsOf reads that
 * pointer back.
 */
#include "platform/oracle/functions/internal/oracle_format_value.h"

#include <string_view>

#include "platform/oracle/functions/internal/oracle_format_date.h"

namespace korva::oracle {

namespace {

std::string_view rawText(sqlite3_value *v)
{
    // sqlite3_value_bytes is called after sqlite3_value_text so that the length counts the bytes
    // of the UTF-8 form just fetched. A null text pointer gives an empty view.
    const unsigned char *t = sqlite3_value_text(v);
    int n = sqlite3_value_bytes(v);
    return t ? std::string_view(reinterpret_cast<const char *>(t), static_cast<std::size_t>(n))
             : std::string_view();
}

}  // namespace

ValueKind kindOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return ValueKind::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return ValueKind::Number;
    case SQLITE_TEXT: {
        std::string_view t = rawText(v);
        // Empty text is NULL, as Oracle treats '' as NULL.
        if (t.empty())
            return ValueKind::Null;
        return DateTime::parse(t) ? ValueKind::Date : ValueKind::Text;
    }
    default:
        // This branch is reached by BLOBs: an empty one is NULL and any other is treated as text.
        return sqlite3_value_bytes(v) == 0 ? ValueKind::Null : ValueKind::Text;
    }
}

SessionSettings &settingsOf(sqlite3_context *ctx)
{
    // This works only for functions registered through registerScalars, which passes the
    // SessionSettings pointer as user data.
    return *static_cast<SessionSettings *>(sqlite3_user_data(ctx));
}

Decimal numberArg(sqlite3_value *v, const SessionSettings &s)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Decimal::fromInt(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Decimal::fromDouble(sqlite3_value_double(v));
    default:
        break;
    }
    // Text and BLOB arguments are parsed with the session's decimal separator.
    std::string_view t = rawText(v);
    if (auto d = Decimal::parse(t, s.decimalSeparator))
        return *d;
    // Text that reads as a stored date gets Oracle's datatype error instead of "invalid number".
    if (DateTime::parse(t))
        throw OracleError("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    throw OracleError("ORA-01722: invalid number");
}

DateTime dateArg(sqlite3_value *v, const SessionSettings &s)
{
    int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        throw OracleError("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
    std::string_view t = rawText(v);
    // The stored date form is tried first, then the session's date format, with the current time
    // passed to parseDate.
    if (auto d = DateTime::parse(t))
        return *d;
    return parseDate(t, s.dateFormat, DateTime::now());
}

std::string textToStoredDate(std::string_view text, std::string_view oracleFormat)
{
    // Spaces, tabs, CR and LF are trimmed from both ends before parsing, so "  x\n" is parsed as
    // "x".
    std::size_t begin = 0, end = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    const std::string_view t = text.substr(begin, end - begin);
    if (auto d = DateTime::parse(t))
        return d->toText();
    return parseDate(t, oracleFormat, DateTime::now()).toText();
}

std::string textArg(sqlite3_value *v, const SessionSettings &s)
{
    int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return numberText(numberArg(v, s), s.decimalSeparator);
    return std::string(rawText(v));
}

std::int64_t integerArg(sqlite3_value *v, const SessionSettings &s)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    Decimal d = numberArg(v, s).truncated(0);
    if (auto i = d.toInt64())
        return *i;
    // Values outside the int64 range clamp to half its limits and keep their sign.
    return d.isNegative() ? INT64_MIN / 2 : INT64_MAX / 2;  // far beyond any string or date
}

void resultNumber(sqlite3_context *ctx, const Decimal &d)
{
    if (auto i = d.toInt64()) {
        sqlite3_result_int64(ctx, *i);
        return;
    }
    // Fractions and integers too large for int64 are rounded to 15 significant digits. If that
    // gives an integer, such as 2.0000000000000001 becoming 2, it is returned as an integer;
    // otherwise it is returned as a double.
    Decimal r = d.roundedSignificant(15);
    if (auto i = r.toInt64()) {
        sqlite3_result_int64(ctx, *i);
        return;
    }
    sqlite3_result_double(ctx, r.toDouble());
}

void resultDate(sqlite3_context *ctx, const DateTime &d)
{
    std::string t = d.toText();
    // SQLITE_TRANSIENT makes SQLite copy the text, because t is destroyed on return.
    sqlite3_result_text(ctx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *ctx, const std::string &s)
{
    // An empty result is returned as NULL, following Oracle.
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

int registerScalars(sqlite3 *db, SessionSettings *settings, std::span<const FunctionSpec> specs)
{
    for (const FunctionSpec &f : specs) {
        int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // A negative maxArgs means any number of arguments: the function is registered once with
        // arity -1. Otherwise it is registered once per arity, so minArgs 2 and maxArgs 4 give
        // three registrations. The first failing code is returned, and earlier registrations stay
        // in place.
        int last = f.maxArgs < 0 ? f.minArgs : f.maxArgs;
        for (int n = f.minArgs; n <= last; ++n) {
            int arity = f.maxArgs < 0 ? -1 : n;
            int rc = sqlite3_create_function_v2(db, f.name, arity, flags, settings, f.function,
                                                nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    return SQLITE_OK;
}

}  // namespace korva::oracle
