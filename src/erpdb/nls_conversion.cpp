#include "erpdb/nls_conversion.h"

#include "erpdb/erp_error.h"

#include <QDate>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace korva::erpdb {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

[[noreturn]] void invalidNumber()
{
    throw ErpError("ORA-01722: invalid number");
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

enum class Element {
    Day,
    Month,
    MonthName,
    Year4,
    Year2,
    RoundYear2,
    Hour24,
    Hour12,
    Minute,
    Second,
    Separator
};

struct FormatItem {
    Element element;
};

std::vector<FormatItem> parseFormat(std::string_view format)
{
    struct Name {
        const char *text;
        Element element;
    };
    // Longest names first so that HH24 wins over HH and MONTH over MON.
    static const std::array<Name, 13> names = {{{"MONTH", Element::MonthName},
                                                {"RRRR", Element::Year4},
                                                {"YYYY", Element::Year4},
                                                {"HH24", Element::Hour24},
                                                {"HH12", Element::Hour12},
                                                {"MON", Element::MonthName},
                                                {"HH", Element::Hour12},
                                                {"DD", Element::Day},
                                                {"MM", Element::Month},
                                                {"MI", Element::Minute},
                                                {"SS", Element::Second},
                                                {"RR", Element::RoundYear2},
                                                {"YY", Element::Year2}}};
    std::vector<FormatItem> items;
    std::size_t i = 0;
    while (i < format.size()) {
        if (!isAlnum(format[i])) {
            if (format[i] == '"') {  // quoted literal text matches as a separator
                const std::size_t end = format.find('"', i + 1);
                i = end == std::string_view::npos ? format.size() : end + 1;
            } else {
                ++i;
            }
            items.push_back({Element::Separator});
            continue;
        }
        bool matched = false;
        for (const Name &name : names) {
            const std::string_view n(name.text);
            if (format.size() - i >= n.size()) {
                bool same = true;
                for (std::size_t k = 0; k < n.size(); ++k)
                    same = same && std::toupper(static_cast<unsigned char>(format[i + k])) == n[k];
                if (same) {
                    items.push_back({name.element});
                    i += n.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            throw ErpError("ORA-01821: date format not recognized");
    }
    return items;
}

int readDigits(std::string_view text, std::size_t &pos, std::size_t maxDigits)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < maxDigits && isDigit(text[pos]))
        value = value * 10 + (text[pos++] - '0');
    if (pos == start)
        throw ErpError("ORA-01858: a non-numeric character was found where a numeric was expected");
    return value;
}

int readMonthName(std::string_view text, std::size_t &pos)
{
    static const std::array<const char *, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const std::array<const char *, 12> full = {
        "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    std::string word;
    while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos++])));
    for (int m = 0; m < 12; ++m) {
        if (word == months[m] || word == full[m])
            return m + 1;
    }
    throw ErpError("ORA-01843: not a valid month");
}

bool isStoredDate(std::string_view t)
{
    auto digitsAt = [&](std::initializer_list<int> positions) {
        for (int p : positions) {
            if (!isDigit(t[p]))
                return false;
        }
        return true;
    };
    if (t.size() != 10 && t.size() != 19)
        return false;
    if (!digitsAt({0, 1, 2, 3, 5, 6, 8, 9}) || t[4] != '-' || t[7] != '-')
        return false;
    if (t.size() == 10)
        return true;
    return t[10] == ' ' && t[13] == ':' && t[16] == ':' && digitsAt({11, 12, 14, 15, 17, 18});
}

}  // namespace

std::variant<long long, double> textToNumber(std::string_view text, char decimalSeparator)
{
    const std::string_view t = trimmed(text);
    std::string normal;  // C-locale form for strtod
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        normal += t[i++];
    std::size_t digits = 0;
    bool fraction = false;
    while (i < t.size()) {
        if (isDigit(t[i])) {
            normal += t[i];
            ++digits;
        } else if (t[i] == decimalSeparator && !fraction) {
            normal += '.';
            fraction = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        invalidNumber();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            normal += t[i++];
        const std::size_t start = i;
        while (i < t.size() && isDigit(t[i]))
            normal += t[i++];
        if (i == start)
            invalidNumber();
    }
    if (i != t.size())
        invalidNumber();
    const double value = std::strtod(normal.c_str(), nullptr);
    if (value == static_cast<double>(static_cast<long long>(value)) && value > -9.0e15
        && value < 9.0e15)
        return static_cast<long long>(value);
    return value;
}

std::string textToDate(std::string_view text, std::string_view oracleFormat)
{
    const std::string_view t = trimmed(text);
    if (isStoredDate(t))
        return t.size() == 10 ? std::string(t) + " 00:00:00" : std::string(t);

    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1;
    int hour = 0, minute = 0, second = 0;
    bool pm = false, twelveHour = false;
    std::size_t pos = 0;
    for (const FormatItem &item : parseFormat(oracleFormat)) {
        if (pos >= t.size())
            break;
        switch (item.element) {
        case Element::Separator:
            if (!isAlnum(t[pos]))
                ++pos;
            break;
        case Element::Day:
            day = readDigits(t, pos, 2);
            break;
        case Element::Month:
            month = readDigits(t, pos, 2);
            break;
        case Element::MonthName:
            month = readMonthName(t, pos);
            break;
        case Element::Year4:
            year = readDigits(t, pos, 4);
            break;
        case Element::Year2:
            year = today.year() / 100 * 100 + readDigits(t, pos, 2);
            break;
        case Element::RoundYear2: {
            const std::size_t start = pos;
            const int value = readDigits(t, pos, 4);
            if (pos - start > 2) {
                year = value;
            } else {
                const int current = today.year() % 100;
                int century = today.year() / 100;
                if (value >= 50 && current < 50)
                    --century;
                else if (value < 50 && current >= 50)
                    ++century;
                year = century * 100 + value;
            }
            break;
        }
        case Element::Hour24:
            hour = readDigits(t, pos, 2);
            if (hour > 23)
                throw ErpError("ORA-01850: hour must be between 0 and 23");
            break;
        case Element::Hour12:
            hour = readDigits(t, pos, 2);
            twelveHour = true;
            if (hour < 1 || hour > 12)
                throw ErpError("ORA-01849: hour must be between 1 and 12");
            break;
        case Element::Minute:
            minute = readDigits(t, pos, 2);
            if (minute > 59)
                throw ErpError("ORA-01851: minutes must be between 0 and 59");
            break;
        case Element::Second:
            second = readDigits(t, pos, 2);
            if (second > 59)
                throw ErpError("ORA-01852: seconds must be between 0 and 59");
            break;
        }
    }
    while (pos < t.size() && isBlank(t[pos]))
        ++pos;
    if (pos < t.size())
        throw ErpError("ORA-01830: date format picture ends before converting entire input string");
    if (twelveHour && hour == 12 && !pm)
        hour = 0;
    if (year == 0)
        throw ErpError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (month < 1 || month > 12)
        throw ErpError("ORA-01843: not a valid month");
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        throw ErpError("ORA-01847: day of month must be between 1 and last day of month");
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return buffer;
}

}  // namespace korva::erpdb
