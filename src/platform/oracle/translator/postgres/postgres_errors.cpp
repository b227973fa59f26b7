/*
 * Turns a failed PostgreSQL statement's SQLSTATE and message into the Oracle-style message the
 * user reads. The message is first cut down to its primary line. A line that already starts with
 * "ORA-" is returned unchanged. Fixed SQLSTATEs map through a table to constant texts. Constraint,
 * null, column and function errors take a name out of the message and build the text with the
 * errors helpers. Connection failures are wrapped in ORA-03113, and anything else returns the
 * primary line as it stands.
 */
#include "platform/oracle/translator/postgres/postgres_errors.h"

#include "platform/oracle/translator/internal/oracle_errors.h"

#include <array>
#include <cctype>
#include <utility>

namespace korva::oracle {
namespace {

// Takes its argument by value so it can trim the copy in place; it strips trailing blanks first,
// then returns the substring after the leading ones.
std::string trimmed(std::string s)
{
    // The cast to unsigned char keeps std::isspace defined for bytes above 127.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// The first line without "ERROR:" and without a trailing "(SQLSTATE)".
std::string primaryMessage(const std::string &message)
{
    // Only the first line is kept; when there is no newline, find gives npos and substr keeps the
    // whole message.
    std::string m = trimmed(message.substr(0, message.find('\n')));
    // The prefixes are tried once each, in this order, so "ERROR: FATAL: x" loses both but "FATAL:
    // ERROR: x" keeps "ERROR: x".
    for (const char *prefix : {"ERROR:", "FATAL:"}) {
        const std::string p = prefix;
        if (m.rfind(p, 0) == 0)
            m = trimmed(m.substr(p.size()));
    }
    // A five-character SQLSTATE in parentheses is seven characters, so "division by zero (22012)"
    // has '(' at size-7 and becomes "division by zero". A message that is only "(22012)" fails the
    // size > 7 test and stays.
    if (m.size() > 7 && m.back() == ')' && m[m.size() - 7] == '(')
        m = trimmed(m.substr(0, m.size() - 7));
    return m;
}

// The text between the first pair of double quotes, or after `after`.
std::string quotedAfter(const std::string &m, const std::string &after)
{
    // The quotes searched for are the first pair after `after`, e.g. `violates unique constraint
    // "pk_t"` with "constraint" gives pk_t; it returns empty when `after` or either quote is
    // missing.
    const std::size_t at = m.find(after);
    if (at == std::string::npos)
        return {};
    const std::size_t open = m.find('"', at + after.size());
    if (open == std::string::npos)
        return {};
    const std::size_t close = m.find('"', open + 1);
    return close == std::string::npos ? std::string() : m.substr(open + 1, close - open - 1);
}

// The column of "column \"C\" does not exist" (also "... of relation
// \"T\" ..."), or T.C of "column T.C does not exist" (a qualified name,
// which the server writes without quotes).
std::string missingColumn(const std::string &m)
{
    static const std::string column = "column ";
    const std::size_t at = m.find(column);
    if (at == std::string::npos)
        return {};
    // Compares the one character after "column ": a quote means a quoted name.
    if (m.compare(at + column.size(), 1, "\"") == 0)
        return quotedAfter(m, column);
    const std::size_t start = at + column.size();
    // An unquoted name runs to the next space, so "column t.c does not exist" gives "t.c"; with no
    // space, npos - start overflows to a large length and substr takes the rest.
    return m.substr(start, m.find(' ', start) - start);
}

}  // namespace

std::string postgresErrorAsOracle(const std::string &sqlState, const std::string &message,
                                  const std::string &statement)
{
    const std::string m = primaryMessage(message);
    // Messages that korva_ora functions raised with Oracle's text are already in their final form.
    if (m.rfind("ORA-", 0) == 0)
        return m;
    static const std::array<std::pair<const char *, const char *>, 12> plain = {{
        {"22012", "ORA-01476: divisor is equal to zero"},
        {"22P02", "ORA-01722: invalid number"},
        {"21000", "ORA-01427: single-row subquery returns more than one row"},
        {"22003", "ORA-01426: numeric overflow"},
        {"22008", "ORA-01847: day of month must be between 1 and last day of month"},
        {"22007", "ORA-01861: literal does not match format string"},
        {"22001", "ORA-12899: value too large for column"},
        {"55P03", errors::kResourceBusy},
        {"40P01", "ORA-00060: deadlock detected while waiting for resource"},
        {"42P01", errors::kTableDoesNotExist},
        {"42P07", "ORA-00955: name is already used by an existing object"},
        {"3B001", "ORA-01086: savepoint never established in this session or is invalid"},
    }};
    // The fixed table is searched before the statement's verb is computed, so those errors never
    // need the statement.
    for (const auto &[state, oracle] : plain)
        if (sqlState == state)
            return oracle;
    const std::string verb = errors::statementVerb(statement);
    // 23505 (unique violation) and 23514 (check violation) name the constraint; 23502 (not-null
    // violation) names the column and, like 23503, also uses the verb.
    if (sqlState == "23505")
        return errors::uniqueViolated(quotedAfter(m, "constraint"));
    if (sqlState == "23502")
        return errors::nullNotAllowed(verb, quotedAfter(m, "column"));
    if (sqlState == "23503")
        return errors::foreignKeyViolated(verb);
    if (sqlState == "23514")
        return errors::checkViolated(quotedAfter(m, "constraint"));
    if (sqlState == "42703")
        return errors::invalidIdentifier(missingColumn(m));
    if (sqlState == "42883") {
        // The name after "function " (9 characters) runs up to its '('. Quotes are dropped, so
        // `function "s"."f"(numeric)` gives s.f. An empty name or one in korva_ora falls through
        // to ORA-00932.
        const std::size_t at = m.find("function ");
        std::string name = at == std::string::npos ? std::string() : m.substr(at + 9);
        name = name.substr(0, name.find('('));
        std::string bare;
        for (char c : name)
            if (c != '"')
                bare += c;
        if (!bare.empty() && bare.rfind("korva_ora.", 0) != 0)
            return errors::invalidIdentifier(bare);
        return "ORA-00932: inconsistent datatypes";
    }
    // SQLSTATE class 08 is connection exceptions; the server's own line is kept in parentheses
    // after the Oracle text.
    if (sqlState.rfind("08", 0) == 0)
        return "ORA-03113: end-of-file on communication channel (" + m + ")";
    return m;
}

}  // namespace korva::oracle
