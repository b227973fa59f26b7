/*
 * Translates an Oracle regular expression into a QRegularExpression pattern, and reads Oracle's
 * match-parameter letters. compileOracleRegexp turns the letters into Qt pattern options for case
 * and multiline, then runs PatternWriter over the pattern and compiles the result. PatternWriter
 * makes a single pass over the pattern. It copies ordinary characters and rewrites the constructs
 * whose meaning differs between the two dialects: the period, dollar, escapes, bracket expressions
 * and intervals. Syntax that Oracle rejects throws OracleError with the matching ORA- message
 * during translation, before Qt compiles anything.
 */
#include "platform/oracle/functions/internal/oracle_regexp.h"

#include <array>

#include "platform/oracle/functions/oracle_error.h"

namespace korva::oracle {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// A character as a literal of the expression.
QString literal(QChar c)
{
    // Anything other than a letter, digit or whitespace gets a backslash, so it cannot act as an
    // operator; for example '+' becomes "\+".
    return c.isLetterOrNumber() || c.isSpace() ? QString(c) : QString(u'\\') + c;
}

// Translates one Oracle pattern; `at` walks it.
class PatternWriter {
public:
    PatternWriter(const QString &pattern, const MatchParameter &how) : p_(pattern), how_(how) {}

    QString write()
    {
        while (at_ < p_.size()) {
            const QChar c = p_[at_++];
            // Under 'x', blanks are skipped only at this level; escape(), bracket() and interval()
            // read their own characters without skipping.
            if (how_.ignoreBlanks && isBlank(c))
                continue;
            switch (c.unicode()) {
            case u'\\':
                escape();
                break;
            case u'.':
                // Oracle's period matches a newline only under 'n'.
                out_ +=
                    how_.dotMatchesNewline ? QStringLiteral("[\\s\\S]") : QStringLiteral("[^\\n]");
                break;
            case u'$':
                // The end of the text, or of a line under 'm'.
                out_ += how_.multiline ? QStringLiteral("$") : QStringLiteral("\\z");
                break;
            case u'[':
                bracket();
                break;
            case u'(':
                // "(?" is rejected, so Perl-style group syntax never passes through to Qt.
                if (at_ < p_.size() && p_[at_] == u'?')
                    fail("ORA-12725: unmatched parentheses in regular expression");
                // open_ counts the groups still open and groups_ counts every group opened so far;
                // the back-reference check in escape() uses both.
                ++open_;
                ++groups_;
                out_ += c;
                break;
            case u')':
                if (open_ == 0)
                    fail("ORA-12725: unmatched parentheses in regular expression");
                --open_;
                out_ += c;
                break;
            case u'{':
                interval();
                break;
            default:
                out_ += c;
            }
        }
        if (open_ != 0)
            fail("ORA-12725: unmatched parentheses in regular expression");
        return out_;
    }

private:
    [[noreturn]] static void fail(const char *message) { throw OracleError(message); }

    void escape()
    {
        // A lone backslash at the end of the pattern becomes a literal backslash.
        if (at_ >= p_.size()) {
            out_ += QStringLiteral("\\\\");
            return;
        }
        const QChar c = p_[at_++];
        // These classes and anchors keep their backslash and pass through unchanged.
        static const QString kept = QStringLiteral("dDwWsSAZz");
        if (kept.contains(c)) {
            out_ += QString(u'\\') + c;
        } else if (c >= u'1' && c <= u'9') {
            // groups_ - open_ is the number of groups opened less those still open. In "(a)(b\2"
            // that is 1, so \2 fails; in "(a)\1" it is 1, so \1 passes.
            if (c.digitValue() > groups_ - open_)
                fail("ORA-12727: invalid back reference in regular expression");
            out_ += QString(u'\\') + c;
        } else {
            out_ += literal(c);  // a backslash makes any other character itself
        }
    }

    // [...]: a backslash inside is itself, as POSIX has it.
    void bracket()
    {
        out_ += u'[';
        if (at_ < p_.size() && p_[at_] == u'^')
            out_ += p_[at_++];
        // A ']' directly after '[' or '[^' is a member of the set, not its close; for example
        // "[]a]" matches ']' or 'a'.
        bool first = true;
        while (true) {
            if (at_ >= p_.size())
                fail("ORA-12726: unmatched bracket in regular expression");
            const QChar c = p_[at_++];
            if (c == u']' && !first)
                break;
            first = false;
            // "[:", "[=" and "[." start a named item, whose name runs up to the matching ":]",
            // "=]" or ".]".
            if (c == u'[' && at_ < p_.size()
                && (p_[at_] == u':' || p_[at_] == u'=' || p_[at_] == u'.')) {
                const QChar kind = p_[at_];
                const qsizetype end = p_.indexOf(QString(kind) + u']', at_ + 1);
                if (end < 0)
                    fail("ORA-12726: unmatched bracket in regular expression");
                const QString name = p_.mid(at_ + 1, end - at_ - 1);
                // Moves past both closing characters of the named item.
                at_ = end + 2;
                if (kind == u':') {
                    static const std::array classes = {"alpha", "digit", "alnum",  "upper",
                                                       "lower", "space", "punct",  "print",
                                                       "graph", "cntrl", "xdigit", "blank"};
                    if (std::none_of(classes.begin(), classes.end(),
                                     [&](const char *k) { return name == QLatin1String(k); }))
                        fail("ORA-12729: invalid character class in regular expression");
                    // The class is written back in POSIX bracket form, which the PCRE2 engine
                    // under QRegularExpression accepts inside a set.
                    out_ += QStringLiteral("[:") + name + QStringLiteral(":]");
                } else if (name.size() == 1) {
                    out_ += literal(name[0]);  // [=e=] and [.e.] of one character
                } else {
                    // Equivalence and collation names longer than one character are rejected.
                    fail(kind == u'=' ? "ORA-12730: invalid equivalence class in regular expression"
                                      : "ORA-12731: invalid collation class in regular expression");
                }
                continue;
            }
            // '-' is kept bare so that it still forms ranges. Other members pass through
            // literal(), so a backslash inside a set becomes "\\" and matches itself.
            out_ += c == u'-' ? QString(c) : literal(c);
        }
        out_ += u']';
    }

    // {n}, {n,}, {n,m}; a brace that opens none is itself.
    void interval()
    {
        // The body runs to the first '}' after the brace; "{2,5}" gives the body "2,5", with low 2
        // and high 5.
        const qsizetype close = p_.indexOf(u'}', at_);
        const QString body = close < 0 ? QString() : p_.mid(at_, close - at_);
        const QStringList bounds = body.split(u',');
        // An empty body, a second comma or a non-numeric bound makes the brace a literal "\{".
        // Scanning then resumes just after the brace, so "{,3}" reads as a literal brace followed
        // by ",3}".
        bool ok = !body.isEmpty() && bounds.size() <= 2;
        int low = 0, high = -1;
        if (ok)
            low = bounds[0].toInt(&ok);
        // "{3,}" leaves high at -1, meaning no upper bound.
        if (ok && bounds.size() == 2 && !bounds[1].isEmpty())
            high = bounds[1].toInt(&ok);
        if (!ok) {
            out_ += QStringLiteral("\\{");
            return;
        }
        // A reversed interval such as "{5,2}" fails.
        if (high >= 0 && high < low)
            fail("ORA-12732: invalid interval value in regular expression");
        out_ += u'{' + body + u'}';
        at_ = close + 1;
    }

    // p_ and how_ are references, so a writer must not outlive the pattern and parameter it was
    // built from.
    const QString &p_;
    const MatchParameter &how_;
    QString out_;
    qsizetype at_ = 0;
    int open_ = 0;
    int groups_ = 0;
};

}  // namespace

MatchParameter readMatchParameter(const std::string &text)
{
    MatchParameter how;
    // Later letters override earlier ones for case, so "ic" is case-sensitive. Any character other
    // than i, c, n, m or x throws.
    for (char c : text) {
        switch (c) {
        case 'i':
            how.caseInsensitive = true;
            break;
        case 'c':
            how.caseInsensitive = false;
            break;
        case 'n':
            how.dotMatchesNewline = true;
            break;
        case 'm':
            how.multiline = true;
            break;
        case 'x':
            how.ignoreBlanks = true;
            break;
        default:
            throw OracleError("ORA-01760: illegal argument for function");
        }
    }
    return how;
}

QRegularExpression compileOracleRegexp(const std::string &pattern, const MatchParameter &how)
{
    const QString oracle =
        QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
    // UseUnicodePropertiesOption makes \w, \d and the POSIX classes match non-ASCII characters as
    // well.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (how.caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (how.multiline)
        options |= QRegularExpression::MultilineOption;
    QRegularExpression re(PatternWriter(oracle, how).write(), options);
    // A translated pattern that Qt still rejects is reported as Oracle's internal
    // regular-expression error.
    if (!re.isValid())
        throw OracleError("ORA-12722: regular expression internal error");
    return re;
}

}  // namespace korva::oracle
