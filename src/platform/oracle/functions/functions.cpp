// Registration of the ORA_ functions on a SQLite connection, the
// per-connection session settings, and Oracle's character functions (LIKE,
// UPPER, LOWER, SUBSTR, INSTR, LENGTH, LPAD, RPAD, TRIM, LTRIM, RTRIM,
// REPLACE), NVL2, GREATEST, LEAST and USER.
//
// Families live beside this file: numeric_functions.cpp (arithmetic, ROUND,
// TRUNC, MOD, SUM, ...), datetime_functions.cpp (SYSDATE, ADD_MONTHS, ...),
// oracle_format_functions.cpp (TO_CHAR, TO_DATE, TO_NUMBER, ||).
#include "platform/oracle/functions/functions.h"

#include <QString>

#include <array>
#include <atomic>

#include "platform/oracle/functions/internal/functions_extra.h"
#include "platform/oracle/functions/internal/listagg_function.h"
#include "platform/oracle/functions/internal/oracle_format_value.h"

namespace korva::oracle {

namespace {

// The settings travel with the connection: ORA_X_SESSION returns them as a
// SQLite pointer value of this type, so every copy of this layer in the
// process (a host's and a plug-in's each link their own) finds the same
// settings on a shared connection. The version in the type name keeps a
// build with another layout from reading them.
const char kSessionPointerType[] = "korva.oracle.SessionSettings/1";

// Settings alive in this copy of the layer.
std::atomic<std::size_t> liveSessions{0};

// xDestroy of ORA_X_SESSION: SQLite calls it when the connection closes or the
// function is registered anew.
void releaseSettings(void *p)
{
    // Frees the SessionSettings that registerFunctions allocated. The decrement balances the
    // increment made there, so sessionCount falls as connections close.
    delete static_cast<SessionSettings *>(p);
    --liveSessions;
}

void oraSession(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Returns the settings that were registered as ORA_X_SESSION's user data, tagged with
    // kSessionPointerType. No destructor is passed, so reading the value never frees the settings;
    // only releaseSettings does.
    sqlite3_result_pointer(ctx, sqlite3_user_data(ctx), kSessionPointerType, nullptr);
}

using Chars = std::u32string;

// Decodes UTF-8 into code points so that lengths, positions and widths count characters rather
// than bytes: "é" is two UTF-8 bytes but one element here.
Chars charsOf(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

// The inverse of charsOf; it turns character-based results back into the UTF-8 text that SQLite
// receives.
std::string utf8Of(const Chars &chars)
{
    return QString::fromStdU32String(chars).toUtf8().toStdString();
}

void oraUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    guarded(ctx, [&] { resultText(ctx, settingsOf(ctx).user); });
}

void oraUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Only the single argument is checked for NULL. A number is first turned into text the way
    // TO_CHAR writes it, then Qt's case mapping runs on the whole string, so non-ASCII letters
    // change case too.
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        std::string s = textArg(argv[0], settingsOf(ctx));
        resultText(ctx, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
                            .toUpper()
                            .toUtf8()
                            .toStdString());
    });
}

void oraLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        std::string s = textArg(argv[0], settingsOf(ctx));
        resultText(ctx, QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
                            .toLower()
                            .toUtf8()
                            .toStdString());
    });
}

// LIKE pattern: literal characters, '%' (any run) and '_' (one character).
struct PatternItem {
    // Literal matches ch exactly, AnyRun is '%' (zero or more characters) and AnyOne is '_'
    // (exactly one). ch is read only for Literal items.
    enum Kind { Literal, AnyRun, AnyOne } kind;
    char32_t ch;
};

// Compiles the pattern once per call. After the escape character must come '%', '_' or the escape
// itself, and that character becomes a literal; anything else, or an escape at the very end,
// raises ORA-01424. Example with escape "\": "50\%" gives Literal '5', Literal '0', Literal '%'.
std::vector<PatternItem> compilePattern(const Chars &pattern, const Chars *escape)
{
    std::vector<PatternItem> items;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char32_t c = pattern[i];
        if (escape && c == (*escape)[0]) {
            if (i + 1 >= pattern.size()
                || (pattern[i + 1] != U'%' && pattern[i + 1] != U'_' && pattern[i + 1] != c))
                throw OracleError(
                    "ORA-01424: missing or illegal character following the escape character");
            // The pre-increment steps over the escape, and the loop's own ++i then moves past the
            // escaped character.
            items.push_back({PatternItem::Literal, pattern[++i]});
        } else if (c == U'%') {
            items.push_back({PatternItem::AnyRun, 0});
        } else if (c == U'_') {
            items.push_back({PatternItem::AnyOne, 0});
        } else {
            items.push_back({PatternItem::Literal, c});
        }
    }
    return items;
}

// Matches iteratively with one backtrack point: starP and starS record the latest '%' and where in
// s it began absorbing. On a mismatch, that '%' takes one more character and matching resumes just
// after it. Example: "abcbd" against "a%bd". '%' first takes nothing, "bd" fails at 'c', and after
// retries '%' absorbs "bc" so that "bd" matches.
bool likeMatch(const Chars &s, const std::vector<PatternItem> &p)
{
    std::size_t si = 0, pi = 0, starP = std::string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == PatternItem::AnyRun) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p[pi].kind == PatternItem::AnyOne || p[pi].ch == s[si])) {
            ++pi;
            ++si;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // Leftover '%' items match the empty rest, so "abc" matches "abc%%". Any other leftover item
    // means the pattern wanted more text.
    while (pi < p.size() && p[pi].kind == PatternItem::AnyRun)
        ++pi;
    return pi == p.size();
}

void oraLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Any NULL argument, including '' for the text, pattern or escape, gives NULL rather than 0.
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        Chars escape;
        if (argc > 2) {
            escape = charsOf(textArg(argv[2], s));
            // The escape is checked before the pattern is compiled, so ORA-01425 is raised before
            // any ORA-01424.
            if (escape.size() != 1)
                throw OracleError(
                    "ORA-01425: escape character must be character string of length 1");
        }
        auto pattern = compilePattern(charsOf(textArg(argv[1], s)), argc > 2 ? &escape : nullptr);
        sqlite3_result_int(ctx, likeMatch(charsOf(textArg(argv[0], s)), pattern) ? 1 : 0);
    });
}

void oraSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        Chars text = charsOf(textArg(argv[0], s));
        const auto n = static_cast<std::int64_t>(text.size());
        std::int64_t pos = integerArg(argv[1], s);
        // Positions are 1-based; 0 counts as 1, and a negative position counts back from the end.
        // On "ABCDE" (n = 5): pos 2 gives start 1, pos 0 gives start 0, pos -2 gives start 3 and
        // "DE", and pos -6 gives start -1 and NULL.
        std::int64_t start = pos > 0 ? pos - 1 : (pos == 0 ? 0 : n + pos);
        if (start < 0 || start >= n)
            return sqlite3_result_null(ctx);
        std::int64_t count = n - start;
        if (argc > 2) {
            std::int64_t len = integerArg(argv[2], s);
            // A length below 1 gives NULL. A length past the end is clipped to the characters that
            // are left: SUBSTR('ABCDE', 4, 10) = "DE".
            if (len < 1)
                return sqlite3_result_null(ctx);
            if (len < count)
                count = len;
        }
        resultText(ctx, utf8Of(text.substr(static_cast<std::size_t>(start),
                                           static_cast<std::size_t>(count))));
    });
}

void oraInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        Chars text = charsOf(textArg(argv[0], s));
        Chars sub = charsOf(textArg(argv[1], s));
        std::int64_t pos = argc > 2 ? integerArg(argv[2], s) : 1;
        std::int64_t occurrence = argc > 3 ? integerArg(argv[3], s) : 1;
        // The position and the occurrence both default to 1. A position of 0 runs neither loop and
        // gives 0.
        if (occurrence < 1)
            throw OracleError("ORA-01428: argument '" + std::to_string(occurrence)
                              + "' is out of range");
        const auto n = static_cast<std::int64_t>(text.size());
        const auto m = static_cast<std::int64_t>(sub.size());
        // The bounds check lets the backward scan start where sub would overhang the end. Because
        // '' is NULL and stopped by unlessNull, sub is never empty, so m >= 1.
        auto matchesAt = [&](std::int64_t i) {
            return i >= 0 && i + m <= n
                   && text.compare(static_cast<std::size_t>(i), static_cast<std::size_t>(m), sub)
                          == 0;
        };
        std::int64_t found = 0;
        if (pos > 0) {
            for (std::int64_t i = pos - 1; i + m <= n; ++i)
                if (matchesAt(i) && ++found == occurrence)
                    return sqlite3_result_int64(ctx, i + 1);
        } else if (pos < 0) {
            // Scans backward from character n + pos, counting occurrences from the right, but
            // still reports the match 1-based from the left. Example: "ABCABC", "BC", pos -1. i =
            // 5 has no room, i = 4 matches and gives 5; with occurrence 2 the scan goes on to i =
            // 1 and gives 2.
            for (std::int64_t i = n + pos; i >= 0; --i)
                if (matchesAt(i) && ++found == occurrence)
                    return sqlite3_result_int64(ctx, i + 1);
        }
        // No match, or too few occurrences, gives 0 rather than NULL.
        sqlite3_result_int64(ctx, 0);
    });
}

void oraLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        // Counts the code points of the text form, so a number is measured by the characters of
        // its TO_CHAR text.
        sqlite3_result_int64(
            ctx, static_cast<std::int64_t>(charsOf(textArg(argv[0], settingsOf(ctx))).size()));
    });
}

template <bool Left>
void oraPad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        Chars text = charsOf(textArg(argv[0], s));
        std::int64_t width = integerArg(argv[1], s);
        // The pad string is never empty here, because '' is NULL and unlessNull stops first. That
        // is what makes the fill loop below always grow and end.
        Chars pad = argc > 2 ? charsOf(textArg(argv[2], s)) : Chars(U" ");
        if (width < 1)
            return sqlite3_result_null(ctx);
        if (width > 4000)
            width = 4000;  // Oracle's VARCHAR2 limit keeps a stray count from eating memory
        auto w = static_cast<std::size_t>(width);
        // A text at least as wide as the target is cut to that width from the left, for LPAD and
        // RPAD alike: LPAD('ABCDEF', 3) = "ABC".
        if (text.size() >= w)
            return resultText(ctx, utf8Of(text.substr(0, w)));
        Chars fill;
        // The pad string repeats until it covers the gap and is then cut to fit exactly:
        // RPAD('AB', 5, 'xy') builds "xyxy", cuts it to "xyx" and returns "ABxyx".
        while (fill.size() < w - text.size())
            fill += pad;
        fill.resize(w - text.size());
        resultText(ctx, utf8Of(Left ? fill + text : text + fill));
    });
}

template <bool Front, bool Back>
void oraTrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        Chars text = charsOf(textArg(argv[0], s));
        // The second argument is a set of characters, any of which is stripped, not a substring to
        // remove: RTRIM('xxAyx', 'xy') = "xxA".
        Chars set = argc > 1 ? charsOf(textArg(argv[1], s)) : Chars(U" ");
        std::size_t a = 0, b = text.size();
        if (Front)
            while (a < b && set.find(text[a]) != Chars::npos)
                ++a;
        if (Back)
            while (b > a && set.find(text[b - 1]) != Chars::npos)
                --b;
        // A text made only of set characters trims to '', which resultText turns into NULL.
        resultText(ctx, utf8Of(text.substr(a, b - a)));
    });
}

void oraReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // unlessNull is not used because only a NULL text gives NULL. A NULL search string returns the
    // text unchanged, and a NULL or missing replacement deletes each hit. The search works
    // directly on the UTF-8 bytes.
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        std::string text = textArg(argv[0], s);
        if (isNull(argv[1]))
            return resultText(ctx, text);
        std::string from = textArg(argv[1], s);
        std::string to = argc > 2 && !isNull(argv[2]) ? textArg(argv[2], s) : std::string();
        std::string out;
        std::size_t i = 0;
        // The scan resumes after each hit, so hits never overlap and inserted text is never
        // searched again: REPLACE('aaa', 'aa', 'b') = "ba". from is never '' here (that would be
        // NULL), so each step moves forward.
        for (std::size_t hit; (hit = text.find(from, i)) != std::string::npos;
             i = hit + from.size())
            out.append(text, i, hit - i).append(to);
        out.append(text, i, std::string::npos);
        resultText(ctx, out);
    });
}

void oraNvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The chosen argument is passed through with its SQLite type and without conversion. isNull
    // treats '' as NULL, so choosing a '' argument yields NULL.
    sqlite3_value *chosen = isNull(argv[0]) ? argv[2] : argv[1];
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

// GREATEST/LEAST compare in the type of the first argument and return a
// value of that type; any NULL gives NULL.
template <bool Greatest>
void oraExtreme(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        if (argc < 1)
            throw OracleError("ORA-00909: invalid number of arguments");
        // better turns a three-way comparison into "replace best": a greater value wins for
        // GREATEST, a smaller one for LEAST. On a tie the earlier argument stays.
        auto better = [](int cmp) { return Greatest ? cmp > 0 : cmp < 0; };
        // The first argument's kind decides how every argument is converted. GREATEST(1, '5')
        // turns '5' into a number and returns 5, while a text that is not a number raises
        // ORA-01722 from numberArg.
        switch (kindOf(argv[0])) {
        case ValueKind::Number: {
            Decimal best = numberArg(argv[0], s);
            for (int i = 1; i < argc; ++i) {
                Decimal x = numberArg(argv[i], s);
                if (better(x.compare(best)))
                    best = x;
            }
            return resultNumber(ctx, best);
        }
        case ValueKind::Date: {
            DateTime best = dateArg(argv[0], s);
            for (int i = 1; i < argc; ++i) {
                DateTime x = dateArg(argv[i], s);
                // Dates are compared by their second counts since 0001-01-01.
                std::int64_t a = x.toSeconds(), b = best.toSeconds();
                if (better(a < b ? -1 : (a > b ? 1 : 0)))
                    best = x;
            }
            return resultDate(ctx, best);
        }
        default: {
            // Texts compare with std::string::compare on their UTF-8 bytes, so "B" sorts before
            // "a".
            std::string best = textArg(argv[0], s);
            for (int i = 1; i < argc; ++i) {
                std::string x = textArg(argv[i], s);
                if (better(x.compare(best)))
                    best = x;
            }
            return resultText(ctx, best);
        }
        }
    });
}

// ORA_CMP(a, b): -1, 0 or 1 as Oracle compares a with b, NULL when either
// is NULL. A number against a text converts the text to a number (ORA-01722
// when it is none), a date against a text converts the text under the
// session's date format, two texts compare byte by byte (binary sort).
void oraCompare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Two INTEGER values are compared directly, which skips the settings lookup and the Decimal
    // conversion.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER
        && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        return sqlite3_result_int(ctx, a < b ? -1 : (a > b ? 1 : 0));
    }
    guarded(ctx, [&] {
        const ValueKind ka = kindOf(argv[0]), kb = kindOf(argv[1]);
        if (ka == ValueKind::Null || kb == ValueKind::Null)
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        int order;
        // A number outranks a date, and a date outranks a text. ORA_CMP('10', 9) converts '10' and
        // returns 1. A number against a date goes through numberArg, which raises ORA-00932 for
        // the date.
        if (ka == ValueKind::Number || kb == ValueKind::Number) {
            order = numberArg(argv[0], s).compare(numberArg(argv[1], s));
        } else if (ka == ValueKind::Date || kb == ValueKind::Date) {
            const std::int64_t a = dateArg(argv[0], s).toSeconds();
            const std::int64_t b = dateArg(argv[1], s).toSeconds();
            order = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            order = textArg(argv[0], s).compare(textArg(argv[1], s));
        }
        // compare may return any negative or positive value, so the result is clamped to -1, 0 or
        // 1.
        sqlite3_result_int(ctx, order < 0 ? -1 : (order > 0 ? 1 : 0));
    });
}

// Each entry gives a name, its minimum and maximum arity, and its handler. ORA_USER is kept last
// because textFunctions leaves it out.
const std::array<FunctionSpec, 17> kText{{
    {"ORA_CMP", 2, 2, oraCompare},
    {"ORA_UPPER", 1, 1, oraUpper},
    {"ORA_LOWER", 1, 1, oraLower},
    {"ORA_LIKE", 2, 3, oraLike},
    {"ORA_SUBSTR", 2, 3, oraSubstr},
    {"ORA_INSTR", 2, 4, oraInstr},
    {"ORA_LENGTH", 1, 1, oraLength},
    {"ORA_LPAD", 2, 3, oraPad<true>},
    {"ORA_RPAD", 2, 3, oraPad<false>},
    {"ORA_TRIM", 1, 2, oraTrim<true, true>},
    {"ORA_LTRIM", 1, 2, oraTrim<true, false>},
    {"ORA_RTRIM", 1, 2, oraTrim<false, true>},
    {"ORA_REPLACE", 2, 3, oraReplace},
    {"ORA_NVL2", 3, 3, oraNvl2},
    {"ORA_GREATEST", 1, -1, oraExtreme<true>},
    {"ORA_LEAST", 1, -1, oraExtreme<false>},
    {"ORA_USER", 0, 0, oraUser},
}};

}  // namespace

std::span<const FunctionSpec> textFunctions()
{
    // Drops the last entry, ORA_USER, which registerFunctions registers itself with the settings
    // pointer.
    return std::span(kText.data(), kText.size() - 1);
}

int registerFunctions(sqlite3 *db)
{
    // The counter goes up before registration, so the decrement in releaseSettings always has a
    // matching increment.
    auto *settings = new SessionSettings;
    ++liveSessions;
    // ORA_X_SESSION owns the settings: its destructor frees them with the
    // connection. SQLite also calls it when this registration fails.
    int rc = sqlite3_create_function_v2(db, "ORA_X_SESSION", 0, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                        settings, oraSession, nullptr, nullptr, releaseSettings);
    if (rc != SQLITE_OK)
        return rc;
    // Registered on its own with the same settings pointer but no destructor, so ownership stays
    // with ORA_X_SESSION.
    rc = sqlite3_create_function_v2(db, "ORA_USER", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, settings,
                                    oraUser, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // Every family is given the same settings pointer, and the first error code stops the loop and
    // is returned.
    for (auto family :
         {numericFunctions(), mathFunctions(), datetimeFunctions(), conversionFunctions(),
          textFunctions(), characterFunctions(), regexpFunctions()}) {
        rc = registerScalars(db, settings, family);
        if (rc != SQLITE_OK)
            return rc;
    }
    // The aggregates come after the scalars. SUM takes the settings; LISTAGG needs none.
    rc = registerSumFunction(db, settings);
    if (rc == SQLITE_OK)
        rc = registerListaggFunction(db);
    if (rc != SQLITE_OK)
        return rc;
    return registerExtraFunctions(db);
}

SessionSettings *sessionSettings(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    void *settings = nullptr;
    // settings stays nullptr when ORA_X_SESSION is not registered, making prepare fail. It also
    // stays nullptr when the value carries another type string, since sqlite3_value_pointer then
    // gives NULL. sqlite3_finalize accepts a null statement.
    if (sqlite3_prepare_v2(db, "SELECT ORA_X_SESSION()", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        settings = sqlite3_value_pointer(sqlite3_column_value(statement, 0), kSessionPointerType);
    sqlite3_finalize(statement);
    return static_cast<SessionSettings *>(settings);
}

std::size_t sessionCount()
{
    // Counts only settings made by this copy of the layer; another copy that shares the connection
    // keeps its own count.
    return liveSessions;
}

}  // namespace korva::oracle
