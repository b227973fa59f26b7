#pragma once
// Oracle DATE values as SQLite stores them: text 'YYYY-MM-DD HH:MM:SS' (or
// just 'YYYY-MM-DD'). Calendar arithmetic, ADD_MONTHS' last-day rule and
// TRUNC/ROUND by a date format unit live here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/oracle/functions/numeric_decimal.h"

namespace korva::oracle {

struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // Recognises the stored date text; also accepts a 'T' between date and
    // time, a time without seconds and a fraction of a second (dropped).
    static std::optional<DateTime> parse(std::string_view text);
    static DateTime fromSeconds(std::int64_t seconds);  // seconds since 0001-01-01
    static DateTime now();                              // local clock, whole seconds

    std::string toText() const;  // 'YYYY-MM-DD HH:MM:SS'
    std::int64_t toSeconds() const;
    std::int64_t julianDay() const;
    int dayOfWeek() const;  // 1 = Sunday … 7 = Saturday (American territory)
    int dayOfYear() const;
    int secondsOfDay() const { return hour * 3600 + minute * 60 + second; }
    bool isValid() const;

    // date + days (fractions of a day are time, to the nearest second).
    DateTime plusDays(const Decimal &days) const;
    // Oracle's last-day rule: the last day of a month maps to the last day.
    DateTime plusMonths(std::int64_t months) const;
    DateTime lastDayOfMonth() const;
    // Days between two dates (this - other), fractional.
    Decimal daysSince(const DateTime &other) const;
    Decimal monthsSince(const DateTime &other) const;

    // TRUNC(date, unit) and ROUND(date, unit); `unit` as in Oracle ('DD',
    // 'MM', 'YYYY', 'Q', 'HH24', 'MI', 'DAY', ...). Unknown units raise
    // ORA-01899 (OracleError).
    DateTime truncated(std::string_view unit) const;
    DateTime rounded(std::string_view unit) const;
};

int daysInMonth(int year, int month);

}  // namespace korva::oracle
