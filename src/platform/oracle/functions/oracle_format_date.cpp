/*
 * Converts between DateTime values and text under an Oracle-style date format model, in both
 * directions. tokenize turns the model into Tokens, each either an element with a letter case or a
 * piece of literal text. formatDate walks the tokens and appends each element's text. parseDate
 * walks them against the input through a DateReader cursor, collects what it reads into
 * DateFields, and lets settle build the DateTime, with missing parts taken from the supplied
 * current time. A malformed model or input raises an OracleError carrying an ORA- message.
 */
#include "platform/oracle/functions/internal/oracle_format_date.h"

#include <QDate>

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/oracle/functions/oracle_error.h"

namespace korva::oracle {

namespace {

// The elements the tokenizer knows. Literal covers both quoted text and single punctuation
// characters. HH12 shares Hh, and AM and PM share Meridian, as A.M. and P.M. share MeridianDots.
enum class Elem {
    Literal,
    Yyyy,
    Yyy,
    Yy,
    Y,
    Rrrr,
    Rr,
    Mm,
    Mon,
    Month,
    Dd,
    Ddd,
    D,
    Dy,
    Day,
    Hh,
    Hh24,
    Mi,
    Ss,
    Sssss,
    Meridian,
    MeridianDots,
    Q,
    Ww,
    W,
    Iw,
    J,
    Fm,
    Fx
};
// The letter case comes from how the model spells a keyword: "MON" gives Upper, "Mon" gives
// Capital and "mon" gives Lower.
enum class Case { Upper, Capital, Lower };

struct Token {
    Elem elem = Elem::Literal;
    Case style = Case::Upper;
    std::string text;  // literal text
    // True for text from a double-quoted run, which parsing must find in the input; unquoted
    // literals only mark places where punctuation may be skipped.
    bool quoted = false;
};

struct Keyword {
    const char *name;
    Elem elem;
};

// Longest spellings first where one is a prefix of another.
constexpr std::array<Keyword, 31> kKeywords{{
    {"YYYY", Elem::Yyyy},
    {"YYY", Elem::Yyy},
    {"YY", Elem::Yy},
    {"Y", Elem::Y},
    {"RRRR", Elem::Rrrr},
    {"RR", Elem::Rr},
    {"MONTH", Elem::Month},
    {"MON", Elem::Mon},
    {"MM", Elem::Mm},
    {"MI", Elem::Mi},
    {"DDD", Elem::Ddd},
    {"DD", Elem::Dd},
    {"DAY", Elem::Day},
    {"DY", Elem::Dy},
    {"D", Elem::D},
    {"HH24", Elem::Hh24},
    {"HH12", Elem::Hh},
    {"HH", Elem::Hh},
    {"SSSSS", Elem::Sssss},
    {"SS", Elem::Ss},
    {"A.M.", Elem::MeridianDots},
    {"P.M.", Elem::MeridianDots},
    {"AM", Elem::Meridian},
    {"PM", Elem::Meridian},
    {"Q", Elem::Q},
    {"WW", Elem::Ww},
    {"W", Elem::W},
    {"IW", Elem::Iw},
    {"J", Elem::J},
    {"FM", Elem::Fm},
    {"FX", Elem::Fx},
}};

// Indexed by month minus one; the short forms are the first three letters of each name.
constexpr std::array<const char *, 12> kMonths{{"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY",
                                                "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
                                                "NOVEMBER", "DECEMBER"}};
// Indexed by dayOfWeek() minus one, so the code treats day 1 as Sunday.
constexpr std::array<const char *, 7> kDays{
    {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"}};

[[noreturn]] void fail(const char *message)
{
    throw OracleError(message);
}

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
bool isAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
// Only '0' to '9', which lets readNumber take each digit's value as c - '0'.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits a model left to right. A double-quoted run becomes one quoted literal with its quotes
// dropped. Otherwise the first entry of kKeywords that the text starts with, compared upper-cased,
// is taken. Failing that, the character must be ASCII punctuation or a blank and becomes a
// one-character literal. An unclosed quote, a letter or digit that starts no keyword, or a byte
// from 0x80 up gives ORA-01821. An empty model gives no tokens.
std::vector<Token> tokenize(std::string_view format)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '"') {
            std::size_t close = format.find('"', i + 1);
            if (close == std::string_view::npos)
                fail("ORA-01821: date format not recognized");
            tokens.push_back({Elem::Literal, Case::Upper,
                              std::string(format.substr(i + 1, close - i - 1)), true});
            i = close + 1;
            continue;
        }
        bool matched = false;
        for (const Keyword &k : kKeywords) {
            std::string_view name(k.name);
            // Skips keywords longer than the rest of the model, so the comparison never reads past
            // the end.
            if (format.size() - i < name.size())
                continue;
            bool same = true;
            for (std::size_t j = 0; j < name.size() && same; ++j)
                same = upper(format[i + j]) == name[j];
            if (!same)
                continue;
            Token t;
            t.elem = k.elem;
            // Only the first two characters decide the case: "Month" is Capital, "MONTH" is Upper
            // and "month" is Lower. A one-letter keyword can only be Upper or Lower.
            bool firstLower = std::islower(static_cast<unsigned char>(format[i])) != 0;
            bool secondLower =
                name.size() > 1 && std::islower(static_cast<unsigned char>(format[i + 1])) != 0;
            t.style = firstLower ? Case::Lower : (secondLower ? Case::Capital : Case::Upper);
            tokens.push_back(t);
            i += name.size();
            matched = true;
            break;
        }
        if (matched)
            continue;
        // Reached for letters and digits that start no keyword, such as the X after DD in "DDX".
        if (isAlnum(c) || static_cast<unsigned char>(c) >= 0x80)
            fail("ORA-01821: date format not recognized");
        tokens.push_back({Elem::Literal, Case::Upper, std::string(1, c), false});
        ++i;
    }
    return tokens;
}

// Upper leaves word as given, Capital keeps the first character and lowers the rest, and Lower
// lowers all of it. Callers pass upper-case words, so "MARCH" becomes "MARCH", "March" or "march".
std::string styled(std::string word, Case style)
{
    for (std::size_t i = 0; i < word.size(); ++i) {
        bool up = style == Case::Upper || (style == Case::Capital && i == 0);
        word[i] =
            up ? word[i] : static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    }
    return word;
}

// Adds trailing blanks up to width only when fill is on; a longer word is kept whole. With width
// 9, "MAY" gets six blanks.
std::string padded(std::string word, std::size_t width, bool fill)
{
    if (fill && word.size() < width)
        word.append(width - word.size(), ' ');
    return word;
}

// Zero-pads on the left to width when fill is on, so 7 at width 2 gives "07", or "7" under FM. A
// wider value keeps all its digits.
std::string number(long long value, int width, bool fill)
{
    char buf[32];
    if (fill)
        std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    else
        std::snprintf(buf, sizeof buf, "%lld", value);
    return buf;
}

// The ISO week number from QDate, where week 1 holds the year's first Thursday, so early January
// can fall in week 52 or 53.
int isoWeek(const DateTime &d)
{
    return QDate(d.year, d.month, d.day).weekNumber();
}

}  // namespace

// Requires a month from 1 to 12 and a dayOfWeek() from 1 to 7, because both index the name tables
// directly.
std::string formatDate(const DateTime &v, std::string_view format)
{
    std::vector<Token> tokens = tokenize(format);
    std::string out;
    bool fill = true;  // FM toggles blank and zero padding off and on
    for (const Token &t : tokens) {
        switch (t.elem) {
        case Elem::Literal:
            out += t.text;
            break;
        case Elem::Fm:
            fill = !fill;
            break;
        case Elem::Fx:
            break;
        case Elem::Yyyy:
        case Elem::Rrrr:
            out += number(v.year, 4, fill);
            break;
        case Elem::Yyy:
            out += number(v.year % 1000, 3, fill);
            break;
        case Elem::Yy:
        case Elem::Rr:
            out += number(v.year % 100, 2, fill);
            break;
        case Elem::Y:
            out += number(v.year % 10, 1, fill);
            break;
        case Elem::Mm:
            out += number(v.month, 2, fill);
            break;
        case Elem::Mon:
            out += styled(std::string(kMonths[static_cast<std::size_t>(v.month - 1)]).substr(0, 3),
                          t.style);
            break;
        case Elem::Month:
            // MONTH pads to 9, the longest name, so output columns line up unless FM is on; MON is
            // never padded.
            out += padded(styled(kMonths[static_cast<std::size_t>(v.month - 1)], t.style), 9, fill);
            break;
        case Elem::Dd:
            out += number(v.day, 2, fill);
            break;
        case Elem::Ddd:
            out += number(v.dayOfYear(), 3, fill);
            break;
        case Elem::D:
            out += number(v.dayOfWeek(), 1, fill);
            break;
        case Elem::Dy:
            out +=
                styled(std::string(kDays[static_cast<std::size_t>(v.dayOfWeek() - 1)]).substr(0, 3),
                       t.style);
            break;
        case Elem::Day:
            out += padded(styled(kDays[static_cast<std::size_t>(v.dayOfWeek() - 1)], t.style), 9,
                          fill);
            break;
        case Elem::Hh:
            // Twelve-hour clock: hour 0 gives 12, 13 gives 1, and 12 stays 12.
            out += number(v.hour % 12 == 0 ? 12 : v.hour % 12, 2, fill);
            break;
        case Elem::Hh24:
            out += number(v.hour, 2, fill);
            break;
        case Elem::Mi:
            out += number(v.minute, 2, fill);
            break;
        case Elem::Ss:
            out += number(v.second, 2, fill);
            break;
        case Elem::Sssss:
            out += number(v.secondsOfDay(), 5, fill);
            break;
        case Elem::Meridian:
            // Capital is raised to Upper, so "Am" prints "AM"; only a lower-case first letter, as
            // in "am", gives "am".
            out +=
                styled(v.hour < 12 ? "AM" : "PM", t.style == Case::Capital ? Case::Upper : t.style);
            break;
        case Elem::MeridianDots:
            out += styled(v.hour < 12 ? "A.M." : "P.M.",
                          t.style == Case::Capital ? Case::Upper : t.style);
            break;
        case Elem::Q:
            out += number((v.month - 1) / 3 + 1, 1, fill);
            break;
        case Elem::Ww:
            // Counts seven-day blocks from 1 January rather than ISO weeks: day of year 8 gives
            // week 2.
            out += number((v.dayOfYear() - 1) / 7 + 1, 2, fill);
            break;
        case Elem::W:
            // Counts seven-day blocks from the 1st: the 15th gives 14 / 7 + 1 = 3.
            out += number((v.day - 1) / 7 + 1, 1, fill);
            break;
        case Elem::Iw:
            out += number(isoWeek(v), 2, fill);
            break;
        case Elem::J:
            out += number(v.julianDay(), 7, fill);
            break;
        }
    }
    return out;
}

namespace {

// A cursor over TO_DATE's input. Each read starts at p_ and moves it past what it consumed.
// Nothing moves the cursor back, so elements are read strictly in model order.
class DateReader {
public:
    DateReader(std::string_view text) : s_(text) {}

    void skipBlanks()
    {
        while (p_ < s_.size() && s_[p_] == ' ')
            ++p_;
    }
    bool atEnd() const { return p_ >= s_.size(); }

    // Reads at least one and at most maxWidth digits, so "2024" read with maxWidth 2 yields 20 and
    // leaves "24". Fails with ORA-01858 when no digit is at the cursor. When width is given,
    // stores the number of digits read there; expandYear uses it to tell a short year from a full
    // one.
    int readNumber(std::size_t maxWidth, std::size_t *width = nullptr)
    {
        std::size_t start = p_;
        int v = 0;
        while (p_ < s_.size() && p_ - start < maxWidth && isDigit(s_[p_]))
            v = v * 10 + (s_[p_++] - '0');
        if (p_ == start)
            fail("ORA-01858: a non-numeric character was found where a numeric was expected");
        if (width)
            *width = p_ - start;
        return v;
    }

    // Index of the first of `names` that the text continues with (the full
    // name, else its first three letters), or -1.
    template <std::size_t N>
    int readName(const std::array<const char *, N> &names)
    {
        // Every full name is tried before any abbreviation, so "MARCH" is consumed whole rather
        // than as "MAR" with "CH" left over.
        for (std::size_t len : {std::size_t(0), std::size_t(3)}) {
            for (std::size_t k = 0; k < N; ++k) {
                std::string_view name(names[k]);
                std::size_t n = len == 0 ? name.size() : len;
                if (matches(name.substr(0, n))) {
                    p_ += n;
                    return static_cast<int>(k);
                }
            }
        }
        return -1;
    }

    // Compares case-insensitively without moving the cursor. Returns false when less text remains
    // than the word's length.
    bool matches(std::string_view word) const
    {
        if (s_.size() - p_ < word.size())
            return false;
        for (std::size_t j = 0; j < word.size(); ++j)
            if (upper(s_[p_ + j]) != upper(word[j]))
                return false;
        return true;
    }
    void advance(std::size_t n) { p_ += n; }

    // Skips ASCII characters that are neither letters nor digits, blanks included.
    void skipPunctuation()
    {
        while (p_ < s_.size() && !isAlnum(s_[p_]) && static_cast<unsigned char>(s_[p_]) < 0x80)
            ++p_;
    }

private:
    std::string_view s_;
    std::size_t p_ = 0;
};

// Completes a year that was read with width characters for an element of digits digits. A
// four-digit element, or input longer than the element, is taken as written. Otherwise the missing
// high digits come from currentYear: with 2031, Y "7" gives 2037 and YY "24" gives 2024. The RR
// rule instead picks the century by halves: with 2031, "24" gives 2024 and "75" gives 1975; with
// 2070, "24" gives 2124 and "75" gives 2075.
int expandYear(int value, std::size_t width, int digits, bool rr, int currentYear)
{
    if (digits == 4 || static_cast<int>(width) > digits)
        return value;
    int century = currentYear / 100 * 100;
    if (!rr || width > 2) {
        int unit = digits == 1 ? 10 : (digits == 2 ? 100 : 1000);
        return currentYear / unit * unit + value;
    }
    int currentTwo = currentYear % 100;
    if (currentTwo < 50)
        return value < 50 ? century + value : century - 100 + value;
    return value < 50 ? century + 100 + value : century + value;
}

// The parts of a date that TO_DATE has read so far.
struct DateFields {
    // Each field stays empty until its element is read; settle decides what an empty field means.
    std::optional<int> year, month, day, dayOfYear, hour, hour12, minute, second, secondsOfDay,
        julian;
    std::optional<bool> pm;
};

// Reads one element of the calendar (a quoted literal, year, month, day,
// week, Julian day) into f; false for any other element.
bool readDatePart(const Token &t, DateReader &in, const DateTime &now, DateFields &f)
{
    std::size_t width = 0;
    switch (t.elem) {
    case Elem::Literal:
        if (!in.matches(t.text))
            fail("ORA-01861: literal does not match format string");
        // A quoted literal must match case-insensitively, and the cursor then moves past it.
        in.advance(t.text.size());
        break;
    case Elem::Yyyy:
        f.year = expandYear(in.readNumber(4, &width), width, 4, false, now.year);
        break;
    case Elem::Rrrr:
        // Passed as a two-digit element, so four digits are kept as written while two digits
        // follow the RR rule.
        f.year = expandYear(in.readNumber(4, &width), width, 2, true, now.year);
        break;
    case Elem::Yyy:
        f.year = expandYear(in.readNumber(3, &width), width, 3, false, now.year);
        break;
    case Elem::Yy:
        // YY reads up to four digits, so "2024" under YY is kept whole rather than cut to 20.
        f.year = expandYear(in.readNumber(4, &width), width, 2, false, now.year);
        break;
    case Elem::Rr:
        f.year = expandYear(in.readNumber(4, &width), width, 2, true, now.year);
        break;
    case Elem::Y:
        f.year = expandYear(in.readNumber(1, &width), width, 1, false, now.year);
        break;
    case Elem::Mm: {
        int m = in.readNumber(2);
        if (m < 1 || m > 12)
            fail("ORA-01843: not a valid month");
        f.month = m;
        break;
    }
    case Elem::Mon:
    case Elem::Month: {
        int m = in.readName(kMonths);
        if (m < 0)
            fail("ORA-01843: not a valid month");
        f.month = m + 1;
        break;
    }
    case Elem::Dd: {
        int d = in.readNumber(2);
        if (d < 1 || d > 31)
            fail("ORA-01847: day of month must be between 1 and last day of month");
        f.day = d;
        break;
    }
    case Elem::Ddd: {
        int d = in.readNumber(3);
        if (d < 1 || d > 366)
            fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        f.dayOfYear = d;
        break;
    }
    case Elem::Dy:
    case Elem::Day:
        // Day names here, and D below, are range-checked but not stored, so they never affect the
        // result or get compared with it. Q, WW, W and IW are consumed and discarded.
        if (in.readName(kDays) < 0)
            fail("ORA-01846: not a valid day of the week");
        break;
    case Elem::D: {
        int d = in.readNumber(1);
        if (d < 1 || d > 7)
            fail("ORA-01846: not a valid day of the week");
        break;
    }
    case Elem::Q:
        in.readNumber(1);
        break;
    case Elem::Ww:
        in.readNumber(2);
        break;
    case Elem::W:
        in.readNumber(1);
        break;
    case Elem::Iw:
        in.readNumber(2);
        break;
    case Elem::J:
        f.julian = in.readNumber(7);
        break;
    default:
        return false;
    }
    return true;
}

// Reads one element of the time of day (hours, minutes, seconds, AM/PM)
// into f; false for any other element.
bool readTimePart(const Token &t, DateReader &in, DateFields &f)
{
    switch (t.elem) {
    case Elem::Hh: {
        int h = in.readNumber(2);
        if (h < 1 || h > 12)
            fail("ORA-01849: hour must be between 1 and 12");
        f.hour12 = h;
        break;
    }
    case Elem::Hh24: {
        int h = in.readNumber(2);
        // readNumber never yields a negative value, so HH24, MI, SS and SSSSS check only their
        // upper bound.
        if (h > 23)
            fail("ORA-01850: hour must be between 0 and 23");
        f.hour = h;
        break;
    }
    case Elem::Mi: {
        int m = in.readNumber(2);
        if (m > 59)
            fail("ORA-01851: minutes must be between 0 and 59");
        f.minute = m;
        break;
    }
    case Elem::Ss: {
        int s = in.readNumber(2);
        if (s > 59)
            fail("ORA-01852: seconds must be between 0 and 59");
        f.second = s;
        break;
    }
    case Elem::Sssss: {
        int s = in.readNumber(5);
        if (s > 86399)
            fail("ORA-01853: seconds in day must be between 0 and 86399");
        f.secondsOfDay = s;
        break;
    }
    case Elem::Meridian:
    case Elem::MeridianDots:
        // Either spelling is accepted whichever meridian element the model used, and case is
        // ignored.
        if (in.matches("AM") || in.matches("PM")) {
            f.pm = in.matches("PM");
            in.advance(2);
        } else if (in.matches("A.M.") || in.matches("P.M.")) {
            f.pm = in.matches("P.M.");
            in.advance(4);
        } else {
            fail("ORA-01855: AM/A.M. or PM/P.M. required");
        }
        break;
    default:
        return false;
    }
    return true;
}

// The date the fields give, the missing ones taken from `now`; Oracle's
// error for one that does not exist.
DateTime settle(const DateFields &f, const DateTime &now)
{
    DateTime r;
    r.year = f.year.value_or(now.year);
    if (r.year == 0)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    r.month = f.month.value_or(now.month);
    // A missing day becomes 1, while a missing year or month comes from now, so "MM-YYYY" gives
    // the first of that month.
    r.day = f.day.value_or(1);
    // A Julian day replaces year, month and day entirely. A day of year replaces month and day
    // within the year already settled.
    if (f.julian) {
        QDate d = QDate::fromJulianDay(*f.julian);
        if (!d.isValid() || d.year() < 1)
            fail("ORA-01854: julian date must be between 1 and 5373484");
        r.year = d.year();
        r.month = d.month();
        r.day = d.day();
    } else if (f.dayOfYear) {
        // Counts from 1 January: day 60 is 29 February in a leap year and 1 March otherwise. Day
        // 366 in a common year spills into the next year and fails.
        QDate d = QDate(r.year, 1, 1).addDays(*f.dayOfYear - 1);
        if (d.year() != r.year)
            fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        r.month = d.month();
        r.day = d.day();
    }
    if (r.year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // The day is checked only once the month is final, so day 31 with month 04 fails here.
    if (r.day > daysInMonth(r.year, r.month))
        fail("ORA-01839: date not valid for month specified");
    // Time parts are applied from broadest to narrowest, each overriding the last. SSSSS sets all
    // three, so 45296 gives 12:34:56; then HH, HH24, MI and SS replace their own parts.
    if (f.secondsOfDay) {
        r.hour = *f.secondsOfDay / 3600;
        r.minute = *f.secondsOfDay / 60 % 60;
        r.second = *f.secondsOfDay % 60;
    }
    // 12 AM becomes 0, 12 PM stays 12 and 5 PM gives 17. With no meridian read, the hour is taken
    // as AM.
    if (f.hour12)
        r.hour = *f.hour12 % 12 + (f.pm.value_or(false) ? 12 : 0);
    if (f.hour)
        r.hour = *f.hour;
    if (f.minute)
        r.minute = *f.minute;
    if (f.second)
        r.second = *f.second;
    return r;
}

}  // namespace

// An unquoted literal lets any run of punctuation pass instead of its own character, so
// "2024/03/05" reads under "YYYY-MM-DD". When the input runs out, the remaining elements are left
// unread. Input left over after the model gives ORA-01830.
DateTime parseDate(std::string_view text, std::string_view format, const DateTime &now)
{
    std::vector<Token> tokens = tokenize(format);
    DateReader in(text);
    DateFields f;
    for (const Token &t : tokens) {
        if (t.elem == Elem::Fm || t.elem == Elem::Fx)
            continue;
        if (t.elem == Elem::Literal && !t.quoted) {
            in.skipPunctuation();
            continue;
        }
        in.skipBlanks();
        if (in.atEnd())
            break;
        // Every token other than FM and FX is handled by one of these two; the date reader is
        // tried first.
        if (!readDatePart(t, in, now, f))
            readTimePart(t, in, f);
    }
    in.skipBlanks();
    if (!in.atEnd())
        fail("ORA-01830: date format picture ends before converting entire input string");
    return settle(f, now);
}

}  // namespace korva::oracle
