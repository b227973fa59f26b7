// Oracle's REGEXP_LIKE, REGEXP_COUNT, REGEXP_INSTR, REGEXP_SUBSTR and
// REGEXP_REPLACE on SQLite ("Oracle Regular Expression Support" in the SQL
// Language Reference), over the patterns oracle_regexp translates.
// Positions count characters; '' is NULL.
#include <QRegularExpression>
#include <QString>

#include <array>
#include <map>
#include <utility>
#include <optional>

#include "platform/oracle/functions/internal/oracle_format_value.h"
#include "platform/oracle/functions/internal/oracle_regexp.h"

namespace korva::oracle {

namespace {

// Expressions compiled by pattern and match parameter, kept per thread
// (emptied past 64), so a statement compiles each of its patterns once.
const QRegularExpression &regexpOf(const std::string &pattern, const std::string &parameter)
{
    thread_local std::map<std::pair<std::string, std::string>, QRegularExpression> compiled;
    const auto key = std::make_pair(pattern, parameter);
    if (const auto it = compiled.find(key); it != compiled.end())
        return it->second;
    QRegularExpression re = compileOracleRegexp(pattern, readMatchParameter(parameter));
    if (compiled.size() >= 64)
        compiled.clear();
    return compiled.emplace(key, std::move(re)).first->second;
}

// A text argument as a string of characters, with their UTF-16 offsets.
struct Subject {
    QString text;
    // The UTF-16 offset of character i (and of the end).
    qsizetype offsetOf(std::int64_t character) const
    {
        qsizetype at = 0;
        for (std::int64_t i = 0; i < character && at < text.size(); ++i)
            at += text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        return at;
    }
    std::int64_t characterAt(qsizetype offset) const
    {
        std::int64_t n = 0;
        for (qsizetype at = 0; at < offset; ++n)
            at += text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        return n;
    }
};

Subject subjectOf(sqlite3_value *v, const SessionSettings &s)
{
    const std::string t = textArg(v, s);
    return {QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))};
}

// The arguments every function shares: source, pattern, position,
// occurrence, match parameter and subexpression, by their places in the
// call (-1 when the function has none).
struct Places {
    int replacement = -1;
    int position = -1;
    int occurrence = -1;
    int parameter = -1;
    int subexpression = -1;
};

struct Call {
    Subject subject;
    const QRegularExpression *re = nullptr;
    std::int64_t position = 1;
    std::int64_t occurrence = 1;
    int subexpression = 0;
};

// NULL when the source or the pattern is (or an argument given is).
std::optional<Call> readCall(sqlite3_context *ctx, int argc, sqlite3_value **argv, Places at,
                             std::int64_t firstOccurrence = 1)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]) && i != at.parameter && i != at.replacement)
            return std::nullopt;
    const SessionSettings &s = settingsOf(ctx);
    const auto number = [&](int place, std::int64_t otherwise, std::int64_t low,
                            std::int64_t high) {
        if (place < 0 || place >= argc)
            return otherwise;
        const std::int64_t v = integerArg(argv[place], s);
        if (v < low || v > high)
            throw OracleError("ORA-01428: argument '" + textArg(argv[place], s)
                              + "' is out of range");
        return v;
    };
    Call call;
    call.position = number(at.position, 1, 1, INT64_MAX);
    call.occurrence =
        number(at.occurrence, firstOccurrence, firstOccurrence == 0 ? 0 : 1, INT64_MAX);
    call.subexpression = static_cast<int>(number(at.subexpression, 0, 0, 9));
    const std::string parameter =
        at.parameter >= 0 && at.parameter < argc && !isNull(argv[at.parameter])
            ? textArg(argv[at.parameter], s)
            : std::string();
    call.re = &regexpOf(textArg(argv[1], s), parameter);
    call.subject = subjectOf(argv[0], s);
    return call;
}

// The matches from the call's position on, until `want` returns false.
template <class Want>
void eachMatch(const Call &call, Want want)
{
    qsizetype from = call.subject.offsetOf(call.position - 1);
    if (call.position - 1 >= call.subject.characterAt(call.subject.text.size()))
        return;
    auto it = call.re->globalMatch(call.subject.text, from);
    while (it.hasNext())
        if (!want(it.next()))
            return;
}

// The n-th match (n from 1), if any.
std::optional<QRegularExpressionMatch> nthMatch(const Call &call, std::int64_t n)
{
    std::optional<QRegularExpressionMatch> found;
    std::int64_t seen = 0;
    eachMatch(call, [&](const QRegularExpressionMatch &m) {
        if (++seen < n)
            return true;
        found = m;
        return false;
    });
    return found;
}

void oraRegexpLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto call = readCall(ctx, argc, argv, {.parameter = 2});
        if (!call)
            return sqlite3_result_null(ctx);
        sqlite3_result_int(ctx, call->re->match(call->subject.text).hasMatch() ? 1 : 0);
    });
}

void oraRegexpCount(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto call = readCall(ctx, argc, argv, {.position = 2, .parameter = 3});
        if (!call)
            return sqlite3_result_null(ctx);
        std::int64_t n = 0;
        eachMatch(*call, [&](const QRegularExpressionMatch &) { return ++n > 0; });
        sqlite3_result_int64(ctx, n);
    });
}

// REGEXP_INSTR(s, p, position, occurrence, return option, parameter,
// subexpression): where the match (or its subexpression) starts, or the
// character after it when the return option is 1; 0 for none.
void oraRegexpInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto call = readCall(
            ctx, argc, argv, {.position = 2, .occurrence = 3, .parameter = 5, .subexpression = 6});
        if (!call)
            return sqlite3_result_null(ctx);
        std::int64_t after = 0;
        if (argc > 4) {
            after = integerArg(argv[4], settingsOf(ctx));
            if (after != 0 && after != 1)
                throw OracleError("ORA-01428: argument '" + textArg(argv[4], settingsOf(ctx))
                                  + "' is out of range");
        }
        const auto m = nthMatch(*call, call->occurrence);
        if (!m || call->subexpression > call->re->captureCount()
            || m->capturedStart(call->subexpression) < 0)
            return sqlite3_result_int64(ctx, 0);
        const qsizetype at =
            after ? m->capturedEnd(call->subexpression) : m->capturedStart(call->subexpression);
        sqlite3_result_int64(ctx, call->subject.characterAt(at) + 1);
    });
}

void oraRegexpSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto call = readCall(
            ctx, argc, argv, {.position = 2, .occurrence = 3, .parameter = 4, .subexpression = 5});
        if (!call)
            return sqlite3_result_null(ctx);
        const auto m = nthMatch(*call, call->occurrence);
        if (!m || call->subexpression > call->re->captureCount())
            return sqlite3_result_null(ctx);
        resultText(ctx, m->captured(call->subexpression).toUtf8().toStdString());
    });
}

// The replacement of one match: \1 to \9 are its subexpressions, \\ a
// backslash.
QString replacementFor(const QString &replacement, const QRegularExpressionMatch &m)
{
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c == u'\\' && i + 1 < replacement.size() && replacement[i + 1].isDigit()
            && replacement[i + 1] != u'0') {
            out += m.captured(replacement[++i].digitValue());
        } else if (c == u'\\' && i + 1 < replacement.size() && replacement[i + 1] == u'\\') {
            out += replacement[++i];
        } else {
            out += c;
        }
    }
    return out;
}

// REGEXP_REPLACE(s, p, replacement, position, occurrence, parameter): every
// match (occurrence 0) or the n-th; a NULL pattern gives s itself, a NULL
// replacement removes the matches.
void oraRegexpReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        if (isNull(argv[1]))
            return resultText(ctx, textArg(argv[0], settingsOf(ctx)));
        const auto call = readCall(
            ctx, argc, argv, {.replacement = 2, .position = 3, .occurrence = 4, .parameter = 5}, 0);
        if (!call)
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        const std::int64_t occurrence = call->occurrence;
        const QString replacement =
            argc > 2 && !isNull(argv[2]) ? subjectOf(argv[2], s).text : QString();
        QString out;
        qsizetype copied = 0;
        std::int64_t seen = 0;
        eachMatch(*call, [&](const QRegularExpressionMatch &m) {
            ++seen;
            if (occurrence != 0 && seen != occurrence)
                return true;
            out += call->subject.text.mid(copied, m.capturedStart() - copied);
            out += replacementFor(replacement, m);
            copied = m.capturedEnd();
            return occurrence == 0;
        });
        out += call->subject.text.mid(copied);
        resultText(ctx, out.toUtf8().toStdString());
    });
}

const std::array<FunctionSpec, 5> kRegexp{{
    {"ORA_REGEXP_LIKE", 2, 3, oraRegexpLike},
    {"ORA_REGEXP_COUNT", 2, 4, oraRegexpCount},
    {"ORA_REGEXP_INSTR", 2, 7, oraRegexpInstr},
    {"ORA_REGEXP_SUBSTR", 2, 6, oraRegexpSubstr},
    {"ORA_REGEXP_REPLACE", 2, 6, oraRegexpReplace},
}};

}  // namespace

std::span<const FunctionSpec> regexpFunctions()
{
    return kRegexp;
}

}  // namespace korva::oracle
