/*
 * Implements the calendar arithmetic behind the ORA_ date functions on a plain year-to-second
 * record. Dates convert to and from a count of seconds since 0001-01-01 00:00:00 through QDate's
 * Julian day numbers. Day, week and time shifts go through that count, while month arithmetic
 * works on year * 12 + month. parse() and toText() handle the stored 'YYYY-MM-DD HH:MM:SS' form,
 * and truncated() and rounded() share unitOf() to read Oracle's unit names. fromSeconds(),
 * plusDays() and plusMonths() throw ORA-01841 for years outside 1 to 9999.
 */
#include "platform/oracle/functions/internal/datetime_value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdio>

#include "platform/oracle/functions/oracle_error.h"

namespace korva::oracle {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Returns -1 when the text is too short or holds a non-digit, so callers test for a negative
// value.
int digitsAt(std::string_view s, std::size_t pos, std::size_t count)
{
    if (pos + count > s.size())
        return -1;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

std::int64_t julianOf(int y, int m, int d)
{
    return QDate(y, m, d).toJulianDay();
}
// Julian day of 0001-01-01, the zero point of toSeconds() and fromSeconds().
const std::int64_t kEpochJulian = julianOf(1, 1, 1);

enum class Unit { Year, Quarter, Month, Week, IsoWeek, Day, Hour, Minute };

Unit unitOf(std::string_view text)
{
    // Units are ASCII words: trim and upper-case them without a QString,
    // as every TRUNC or ROUND of a date reads one.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string u(text);
    for (char &c : u) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // The Oracle synonyms collapse to eight units; any other text throws ORA-01899 below.
    if (u == "YYYY" || u == "YEAR" || u == "SYYYY" || u == "YYY" || u == "YY" || u == "Y"
        || u == "SYEAR" || u == "RRRR" || u == "RR")
        return Unit::Year;
    if (u == "Q")
        return Unit::Quarter;
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM")
        return Unit::Month;
    if (u == "DAY" || u == "DY" || u == "D")
        return Unit::Week;
    if (u == "IW")
        return Unit::IsoWeek;
    if (u == "DD" || u == "DDD" || u == "J")
        return Unit::Day;
    if (u == "HH" || u == "HH12" || u == "HH24")
        return Unit::Hour;
    if (u == "MI")
        return Unit::Minute;
    throw OracleError("ORA-01899: bad precision specifier");
}

}  // namespace

int daysInMonth(int year, int month)
{
    // Out-of-range input is left to QDate; the table uses Gregorian leap rules, so 1900 gives
    // February 28 days and 2000 gives 29.
    if (year < 1 || month < 1 || month > 12)
        return QDate(year, month, 1).daysInMonth();
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::parse(std::string_view s)
{
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    DateTime t;
    t.year = digitsAt(s, 0, 4);
    t.month = digitsAt(s, 5, 2);
    t.day = digitsAt(s, 8, 2);
    if (t.year < 0 || t.month < 0 || t.day < 0)
        return std::nullopt;
    // After the date only ' ' or 'T' plus HH:MM may follow, then optionally :SS and a fraction of
    // digits that is checked but dropped; without seconds, second keeps DateTime's default.
    if (s.size() > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || s.size() < 16 || s[13] != ':')
            return std::nullopt;
        t.hour = digitsAt(s, 11, 2);
        t.minute = digitsAt(s, 14, 2);
        std::size_t end = 16;
        if (s.size() > 16) {
            if (s[16] != ':')
                return std::nullopt;
            t.second = digitsAt(s, 17, 2);
            end = 19;
            if (s.size() > 19) {
                if (s[19] != '.' || s.size() == 20)
                    return std::nullopt;
                for (std::size_t i = 20; i < s.size(); ++i)
                    if (s[i] < '0' || s[i] > '9')
                        return std::nullopt;
                end = s.size();
            }
        }
        if (t.hour < 0 || t.minute < 0 || t.second < 0 || end != s.size())
            return std::nullopt;
    }
    // Rejects impossible values such as 2023-02-29 or hour 24.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

bool DateTime::isValid() const
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
           && day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0
           && minute < 60 && second >= 0 && second < 60;
}

DateTime DateTime::fromSeconds(std::int64_t seconds)
{
    // Floors the division so a negative count lands on the previous day: -1 gives days -1 and rest
    // 86399, that is 23:59:59.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    QDate d = QDate::fromJulianDay(kEpochJulian + days);
    // A day before 0001-01-01 or after 9999-12-31 is refused with Oracle's year-range error.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw OracleError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    DateTime t;
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime DateTime::now()
{
    QDateTime n = QDateTime::currentDateTime();
    DateTime t;
    t.year = n.date().year();
    t.month = n.date().month();
    t.day = n.date().day();
    t.hour = n.time().hour();
    t.minute = n.time().minute();
    t.second = n.time().second();
    return t;
}

std::string DateTime::toText() const
{
    const auto fits = [](int v, int most) { return v >= 0 && v <= most; };
    if (fits(year, 9999) && fits(month, 99) && fits(day, 99) && fits(hour, 99) && fits(minute, 99)
        && fits(second, 99)) {
        std::string t = "0000-00-00 00:00:00";
        const auto put = [&t](std::size_t end, int v) {
            // Writes digits right to left from the field's last index and stops at zero, so
            // leading zeros stay: year 987 gives "0987".
            for (std::size_t i = end; v > 0; --i, v /= 10)
                t[i] = static_cast<char>('0' + v % 10);
        };
        put(3, year);
        put(6, month);
        put(9, day);
        put(12, hour);
        put(15, minute);
        put(18, second);
        return t;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::int64_t DateTime::julianDay() const
{
    return julianOf(year, month, day);
}

std::int64_t DateTime::toSeconds() const
{
    return (julianDay() - kEpochJulian) * kSecondsPerDay + secondsOfDay();
}

int DateTime::dayOfWeek() const
{
    // QDate counts Monday 1 to Sunday 7; % 7 + 1 makes Sunday 1 and Saturday 7.
    return QDate(year, month, day).dayOfWeek() % 7 + 1;
}

int DateTime::dayOfYear() const
{
    return QDate(year, month, day).dayOfYear();
}

DateTime DateTime::plusDays(const Decimal &days) const
{
    // More than seven integer digits of days exceeds the whole year range, so such values are
    // refused before the multiplication.
    if (days.abs().integerDigits() > 7)
        throw OracleError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // Fractions of a day round to whole seconds, for example 0.5 days gives 43200 seconds.
    Decimal seconds = (days * Decimal::fromInt(kSecondsPerDay)).rounded(0);
    return fromSeconds(toSeconds() + *seconds.toInt64());
}

DateTime DateTime::plusMonths(std::int64_t months) const
{
    // 120000 months spans the whole year range, so larger counts fail early, before the month
    // index is computed.
    if (months > 120000 || months < -120000)
        throw OracleError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // The month index for 2024-11 is 24298; adding 3 gives 24301, which is 2025-02.
    std::int64_t index = static_cast<std::int64_t>(year) * 12 + (month - 1) + months;
    DateTime t = *this;
    t.year = static_cast<int>(index / 12);
    t.month = static_cast<int>(index % 12) + 1;
    if (t.year < 1 || t.year > 9999)
        throw OracleError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    int last = daysInMonth(t.year, t.month);
    // A source on its month's last day lands on the target's last day, and a day the target lacks
    // is clamped: 2024-01-31 plus 1 gives 2024-02-29, and 2024-02-29 plus 1 gives 2024-03-31.
    if (day == daysInMonth(year, month) || t.day > last)
        t.day = last;
    return t;
}

DateTime DateTime::lastDayOfMonth() const
{
    DateTime t = *this;
    t.day = daysInMonth(year, month);
    return t;
}

Decimal DateTime::daysSince(const DateTime &other) const
{
    // Difference in days with the time of day as a fraction, so 36 hours gives 1.5.
    return Decimal::divide(Decimal::fromInt(toSeconds() - other.toSeconds()),
                           Decimal::fromInt(kSecondsPerDay));
}

Decimal DateTime::monthsSince(const DateTime &other) const
{
    Decimal months = Decimal::fromInt((static_cast<std::int64_t>(year) - other.year) * 12
                                      + (month - other.month));
    bool bothLast =
        day == daysInMonth(year, month) && other.day == daysInMonth(other.year, other.month);
    // The same day of month, or both dates on their month's last day, gives a whole count
    // regardless of the time of day.
    if (day == other.day || bothLast)
        return months;
    // The rest counts in 31-day months, time of day included.
    std::int64_t restSeconds = static_cast<std::int64_t>(day - other.day) * kSecondsPerDay
                               + (secondsOfDay() - other.secondsOfDay());
    // 2024-03-15 against 2024-01-31 gives 2 months plus -16/31, about 1.4839.
    return months
           + Decimal::divide(Decimal::fromInt(restSeconds), Decimal::fromInt(31 * kSecondsPerDay));
}

DateTime DateTime::truncated(std::string_view unitText) const
{
    DateTime t = *this;
    Unit unit = unitOf(unitText);
    switch (unit) {
    case Unit::Minute:
        t.second = 0;
        break;
    case Unit::Hour:
        t.minute = t.second = 0;
        break;
    case Unit::Day:
        t.hour = t.minute = t.second = 0;
        break;
    case Unit::Week:
    case Unit::IsoWeek: {
        t.hour = t.minute = t.second = 0;
        // Week goes back to the Sunday, and IsoWeek to the Monday, on or before the date.
        int back = unit == Unit::Week ? dayOfWeek() - 1 : QDate(year, month, day).dayOfWeek() - 1;
        t = fromSeconds(t.toSeconds() - back * kSecondsPerDay);
        break;
    }
    case Unit::Month:
        t = DateTime{year, month, 1, 0, 0, 0};
        break;
    case Unit::Quarter:
        // The quarter's first month is 1, 4, 7 or 10, so August (8) gives 7.
        t = DateTime{year, (month - 1) / 3 * 3 + 1, 1, 0, 0, 0};
        break;
    case Unit::Year:
        t = DateTime{year, 1, 1, 0, 0, 0};
        break;
    }
    return t;
}

DateTime DateTime::rounded(std::string_view unitText) const
{
    Unit unit = unitOf(unitText);
    switch (unit) {
    case Unit::Minute:
        return fromSeconds(toSeconds() + 30).truncated("MI");
    case Unit::Hour:
        return fromSeconds(toSeconds() + 30 * 60).truncated("HH");
    case Unit::Day:
        // Adding half the unit before truncating rounds halves up: 12:00 goes to the next day,
        // while 11:59:59 stays.
        return fromSeconds(toSeconds() + 12 * 3600).truncated("DD");
    case Unit::Week:
        // 84 hours is half a week, so dates from the middle of the Sunday-based week on round to
        // the next week's start.
        return fromSeconds(toSeconds() + 84 * 3600).truncated("D");
    case Unit::IsoWeek:
        return fromSeconds(toSeconds() + 84 * 3600).truncated("IW");
    case Unit::Month:
        // Day 16 or later rounds up to the first day of the next month.
        return day >= 16 ? plusMonths(1).truncated("MM") : truncated("MM");
    case Unit::Quarter: {
        int inQuarter = (month - 1) % 3;  // 0, 1 or 2
        // The third month of a quarter, or its second month from day 16, rounds up to the next
        // quarter.
        bool up = inQuarter == 2 || (inQuarter == 1 && day >= 16);
        return up ? truncated("Q").plusMonths(3) : truncated("Q");
    }
    case Unit::Year:
        // July onward rounds to the first day of the next year.
        return month >= 7 ? DateTime{year + 1, 1, 1, 0, 0, 0} : truncated("YYYY");
    }
    return *this;
}

}  // namespace korva::oracle
