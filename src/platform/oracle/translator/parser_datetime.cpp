// ANSI date and timestamp literals, checked as Oracle checks them when it
// parses the statement, and EXTRACT(field FROM expr).
#include "platform/oracle/translator/internal/parser.h"

#include <cstdio>

namespace korva::oracle::parsing {
namespace {

// Reads up to `most` digits at text[i]; -1 when there are none.
int digits(const std::string &text, std::size_t &i, std::size_t most)
{
    // i is left just past the digits read, and at most `most` are taken, so "12345" with most 4
    // gives 1234 and leaves i on the 5.
    int value = 0;
    std::size_t n = 0;
    while (i < text.size() && n < most && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        ++n;
    }
    return n == 0 ? -1 : value;
}

// Gregorian rule: 1900 is not a leap year, while 2000 and 2024 are.
bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// DATE 'YYYY-MM-DD' (no time part: midnight) and TIMESTAMP 'YYYY-MM-DD
// HH24:MI:SS[.FF]'. The value prints as the stored form of a date; a
// fraction of a second other than zero is refused, as dates here keep
// whole seconds.
ExprPtr Parser::parseDatetimeLiteral()
{
    const Token &at = next();
    // The keyword's text is kept in op below, so the node records which of the two literals it
    // was.
    const bool timestamp = at.value == "TIMESTAMP";
    const Token &literal = next();
    const std::string &t = literal.value;
    const auto refuse = [&](const char *what) { failAt(literal, what); };
    const char *format = "ORA-01861: literal does not match format string";
    std::size_t i = 0;
    // A field may have fewer digits than the pattern shows, so '2024-1-5' is read as 2024-01-05.
    const int year = digits(t, i, 4);
    if (year < 0 || i >= t.size() || t[i++] != '-')
        refuse(format);
    const int month = digits(t, i, 2);
    if (month < 0 || i >= t.size() || t[i++] != '-')
        refuse(format);
    const int day = digits(t, i, 2);
    if (day < 0)
        refuse(format);
    int hour = 0, minute = 0, second = 0;
    // DATE text must end after the day, so a time part in a DATE literal fails the end check
    // below.
    if (timestamp) {
        if (i >= t.size() || t[i++] != ' ')
            refuse(format);
        hour = digits(t, i, 2);
        if (hour < 0 || i >= t.size() || t[i++] != ':')
            refuse(format);
        minute = digits(t, i, 2);
        if (minute < 0 || i >= t.size() || t[i++] != ':')
            refuse(format);
        second = digits(t, i, 2);
        if (second < 0)
            refuse(format);
        // Only zeros may follow the point: '.000' passes, while '.' alone (i == fraction) and
        // '.001' are refused.
        if (i < t.size() && t[i] == '.') {
            ++i;
            const std::size_t fraction = i;
            while (i < t.size() && t[i] == '0')
                ++i;
            if (digits(t, i, 9) > 0 || i == fraction)
                refuse("Fractions of a second are not supported");
        }
    }
    // Anything left after the last field, trailing blanks included, is a format error.
    if (i != t.size())
        refuse(format);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // These range checks run only after the whole text has matched the format. Since digits never
    // returns a negative number, only year 0 fails this check.
    if (year == 0)
        refuse("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (month < 1 || month > 12)
        refuse("ORA-01843: not a valid month");
    // month is already known to be 1 to 12 here, so the index is in range. For example 2023-02-29
    // is refused and 2024-02-29 is accepted.
    if (day < 1 || day > kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0))
        refuse("ORA-01847: day of month must be between 1 and last day of month");
    if (hour > 23)
        refuse("ORA-01850: hour must be between 0 and 23");
    if (minute > 59)
        refuse("ORA-01851: minutes must be between 0 and 59");
    if (second > 59)
        refuse("ORA-01852: seconds must be between 0 and 59");
    auto e = make(ExprKind::Datetime, at);
    e->op = at.value;
    // The longest output is 19 characters plus the terminator, because every field has at most 4
    // or 2 digits.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    e->text = text;
    return e;
}

ExprPtr Parser::parseExtract()
{
    // The result is a Call named EXTRACT, with the field word in text and the source expression as
    // its only argument.
    const Token &at = next();
    auto e = make(ExprKind::Call, at);
    e->parts.push_back(Name{at.value, false});
    e->hasParens = true;
    expect("(");
    static constexpr std::array kFields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    if (cur().kind != TokenKind::Identifier || !listed(kFields, cur().value))
        fail("Expected YEAR, MONTH, DAY, HOUR, MINUTE or SECOND");
    e->text = next().value;
    expectWord("FROM");
    e->args.push_back(parseExpr());
    expect(")");
    return e;
}

}  // namespace korva::oracle::parsing
