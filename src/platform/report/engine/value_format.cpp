/*
 * Turns report values into text under FormatSettings. Numbers go through patterns of up to three
 * sections (positive;negative;zero), dates through plain short patterns or Qt, and strings are
 * read back as numbers with the session separators. A number is first rounded to the positive
 * section's decimals as a digit string, and that string decides the sign and zero cases. A section
 * then lays out its prefix, the padded and grouped integer digits, the trimmed fraction and its
 * suffix. Parsed patterns are kept per thread in a 16-slot table.
 */
#include "platform/report/engine/value_format.h"

#include "platform/ui/format_settings.h"

#include <QStringList>

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace korva::report {

namespace {

// One section of a pattern, split into its literal text and digit layout.
struct Section {
    QString prefix;
    QString suffix;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')
           || c == QLatin1Char('.');
}

Section parseSection(const QString &text)
{
    Section s;
    qsizetype first = -1;
    // The first and last placeholders bound the digit layout; text before them is the prefix and
    // text after them the suffix, so "$ #,##0.00 net" gives "$ " and " net".
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isPlaceholder(text[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {  // no digits at all: the section is a literal
        s.prefix = text;
        return s;
    }
    s.prefix = text.left(first);
    s.suffix = text.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // A comma after the point is ignored; one anywhere before it turns on grouping by
            // threes.
            if (!afterPoint)
                s.grouping = true;
        } else if (c == QLatin1Char('0')) {
            // minDecimals catches up with maxDecimals at each '0', so it counts places up to the
            // last '0': "0.0#" gives 1 and 2, and "0.#0" gives 2 and 2.
            if (afterPoint) {
                ++s.maxDecimals;
                s.minDecimals = s.maxDecimals;
            } else {
                ++s.minIntDigits;
            }
        } else if (c == QLatin1Char('#')) {
            if (afterPoint)
                ++s.maxDecimals;
        } else {
            // a literal between placeholders joins the suffix side
        }
    }
    return s;
}

// Decimal digits of |value| rounded half away from zero to `decimals`
// places, taken from its 15-significant-digit form: the integer digits
// (without leading zeros) followed by exactly `decimals` fraction digits.
struct RoundedDigits {
    QVarLengthArray<char, 96> digits;
    qsizetype intCount = 0;

    bool isZero() const
    {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    }
};

void roundedDigits(double value, int decimals, RoundedDigits &out)
{
    char sci[32];
    // Fourteen digits after the point make 15 significant digits, and rounding looks only at
    // those. So 2.675, stored just below, reads as 2.67500000000000 and rounds to 2.68.
    const auto res =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    // sci = d.dddddddddddddde[+-]XX
    const char *e = std::find(sci, res.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);
    // value = 0.<15 digits> * 10^(exponent+1)
    int pointPos = exponent + 1;  // digits before the decimal point
    QVarLengthArray<char, 96> &digits = out.digits;
    digits.clear();
    // For 0.004 the exponent is -3 and pointPos -2: three zeros go in front and pointPos becomes
    // 1, so the digits read "0004000…" with one integer digit.
    if (pointPos <= 0) {
        digits.insert(qsizetype(0), qsizetype(1) - pointPos, '0');
        pointPos = 1;
    }
    digits.append(sci[0]);
    digits.append(sci + 2, e - (sci + 2));  // the mantissa without its point
    // For 1e20 the mantissa has 15 digits but the integer part has 21, so zeros fill the gap.
    if (pointPos > digits.size())
        digits.insert(digits.size(), pointPos - digits.size(), '0');
    // digits now has at least pointPos characters; keep pointPos + decimals.
    const qsizetype keep = pointPos + decimals;
    if (digits.size() < keep)
        digits.insert(digits.size(), keep - digits.size(), '0');
    // The first dropped digit alone decides, and the digits are of the magnitude, so halves round
    // away from zero. For 1234.5678 at 2 decimals, "123456" is kept, '7' follows, and the result
    // is "123457".
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        qsizetype i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        // A carry past the first digit adds a new one: 9.996 at 2 decimals becomes "1000" with
        // pointPos 2, that is 10.00.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    // Leading integer zeros are dropped, so 0.004 at 2 decimals ends as "00" with intCount 0,
    // which isZero() reports.
    qsizetype zeros = 0;
    while (zeros < pointPos && digits[zeros] == '0')
        ++zeros;
    digits.remove(0, zeros);
    out.intCount = pointPos - zeros;
}

// The section printed with digits already rounded to its maxDecimals.
QString applySection(const Section &s, const RoundedDigits &rounded, const FormatSettings &fs)
{
    const char *intDigits = rounded.digits.data();
    const int n = static_cast<int>(rounded.intCount);
    qsizetype fracCount = rounded.digits.size() - n;
    // Fraction zeros are trimmed down to minDecimals: "#,##0.0#" prints 1234.5 as 1,234.5 and 1234
    // as 1,234.0 with dot settings.
    while (fracCount > s.minDecimals && intDigits[n + fracCount - 1] == '0')
        --fracCount;
    // minIntDigits pads with zeros in front, so "000" prints 7 as 007 and "0.00" prints 0.004 as
    // 0.00.
    const int pad = std::max(0, s.minIntDigits - n);
    const int width = pad + n;

    QString out;
    out.reserve(s.prefix.size() + width + width / 3 + 1 + fracCount + s.suffix.size());
    out += s.prefix;
    const bool grouping = s.grouping && !fs.thousandSeparator.isNull();
    for (int i = 0; i < width; ++i) {
        // A separator goes before each digit whose distance to the end is a multiple of three, so
        // width 7 gives 1,234,567; a null thousandSeparator turns grouping off.
        if (grouping && i > 0 && (width - i) % 3 == 0)
            out += fs.thousandSeparator;
        out += QLatin1Char(i < pad ? '0' : intDigits[i - pad]);
    }
    if (fracCount > 0) {
        out += fs.decimalSeparator;
        out += QLatin1String(intDigits + n, fracCount);
    }
    out += s.suffix;
    return out;
}

QString applySection(const Section &s, double value, const FormatSettings &fs)
{
    RoundedDigits rounded;
    roundedDigits(value, s.maxDecimals, rounded);
    return applySection(s, rounded, fs);
}

// A pattern's sections, parsed once: elements print with a handful of
// patterns, row after row.
struct NumberPattern {
    Section positive;
    std::optional<Section> negative;
    std::optional<Section> zero;
};

const NumberPattern &numberPattern(const QString &pattern)
{
    struct Entry {
        QString text;
        NumberPattern parsed;
    };
    // Each thread has its own table. A returned reference holds only until its slot is reused for
    // another pattern.
    thread_local std::array<Entry, 16> cache;
    thread_local size_t used = 0;
    thread_local size_t next = 0;
    for (size_t i = 0; i < used; ++i) {
        if (cache[i].text == pattern)
            return cache[i].parsed;
    }
    // Once all 16 slots are filled, slots are reused in turn from the first, however often they
    // were hit.
    Entry &entry = used < cache.size() ? cache[used++] : cache[next++ % cache.size()];
    const QStringList parts = pattern.split(QLatin1Char(';'));
    entry.text = pattern;
    entry.parsed.positive = parseSection(parts.value(0));
    entry.parsed.negative.reset();
    entry.parsed.zero.reset();
    // An empty section counts as absent: "0.00;;-" prints -3 as -3.00 through the positive
    // section, and zero as "-".
    if (parts.size() > 1 && !parts[1].isEmpty())
        entry.parsed.negative = parseSection(parts[1]);
    if (parts.size() > 2 && !parts[2].isEmpty())
        entry.parsed.zero = parseSection(parts[2]);
    return entry.parsed;
}

QString generalForm(double value, const FormatSettings &fs)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Numbers show 15 significant digits, and the exponent form is uppercased, so 1.5e+20 prints
    // as 1,5E+20 with a comma decimal.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text.replace(QLatin1Char('.'), fs.decimalSeparator);
        return text.toUpper();
    }
    text.replace(QLatin1Char('.'), fs.decimalSeparator);
    return text;
}

// Two or four digits of a date part, with leading zeros.
void appendDigits(QString &out, int value, int width)
{
    char digits[4];
    // Digits are written from the right into four chars, so width must be 2 or 4; the caller's
    // year check keeps a year within four digits.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    out.append(QLatin1String(digits, width));
}

// A date through a pattern made only of "dd", "MM", "yyyy" and characters
// that are neither letters nor quotes (the short date formats), written as
// QDate::toString writes it; nullopt for any other pattern and for a year
// outside 1000..9999, which Qt then writes. Qt's pattern parser costs more
// than the rest of a date row.
std::optional<QString> plainDate(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return std::nullopt;
    QString out;
    out.reserve(pattern.size());
    // Runs of one character are handled together: "dd.MM.yyyy" fills three parts and copies each
    // '.', while "d.M.yy" meets a lone 'd' and falls back to QDate::toString.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == QLatin1Char('d') && run == 2)
            appendDigits(out, day, 2);
        else if (c == QLatin1Char('M') && run == 2)
            appendDigits(out, month, 2);
        else if (c == QLatin1Char('y') && run == 4)
            appendDigits(out, year, 4);
        else if (c.isLetter() || c == QLatin1Char('\''))
            return std::nullopt;
        else
            out.append(pattern.constData() + i, run);
        i += run;
    }
    return out;
}

QString dateText(const QDate &date, const QString &pattern)
{
    if (std::optional<QString> plain = plainDate(date, pattern))
        return *std::move(plain);
    return date.toString(pattern);
}

bool isIntegral(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A number written with the given decimal and group characters: optional
// sign, digits (groups only before the decimal character), optional
// fraction, optional exponent. Surrounding blanks are ignored.
std::optional<double> numberFromText(const QString &text, QChar decimal, QChar group)
{
    // With ',' as decimal and '.' as group, " -1.234,5 " becomes "-1234.5", while "1.234,5x" and
    // "1e" give nullopt.
    const QString t = text.trimmed();
    std::string plain;
    plain.reserve(static_cast<size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-'))
            plain += '-';
        ++i;
    }
    int digits = 0;
    bool afterDecimal = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == decimal && !afterDecimal) {
            plain += '.';
            afterDecimal = true;
        } else if (c == group && group != decimal && !afterDecimal && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            plain += static_cast<char>(t[i++].unicode());
        const qsizetype expStart = i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            plain += static_cast<char>(t[i++].unicode());
        if (i == expStart)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    double out = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), out);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size())
        return std::nullopt;
    return out;
}

}  // namespace

FormatSettings FormatSettings::commaDecimal()
{
    return FormatSettings{};
}

FormatSettings FormatSettings::dotDecimal()
{
    FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    fs.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    return fs;
}

void FormatSettings::followRunTimeSettings()
{
    const ui::FormatSettings &runTime = ui::formatSettings();
    decimalSeparator = runTime.decimalSeparator;
    thousandSeparator = runTime.thousandSeparator;
    shortDateFormat = runTime.qtDateFormat();
}

QString FormatSettings::formatNumber(double value, const QString &pattern) const
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return generalForm(value, *this);
    const NumberPattern &p = numberPattern(pattern);
    RoundedDigits rounded;
    // The positive section's decimals decide both cases: under "0.00", -0.004 rounds to zero and
    // prints "0.00" without a minus.
    roundedDigits(value, p.positive.maxDecimals, rounded);
    const bool roundsToZero = rounded.isZero();
    if (value < 0 && !roundsToZero) {
        // The negative section writes its own sign from its literals, if it has one; its digits
        // are of the magnitude, rounded to its own decimals.
        if (p.negative)
            return applySection(*p.negative, value, *this);
        // Without a negative section a minus goes before the positive layout: under "#,##0.00"
        // with dot settings, -1234.5 gives -1,234.50.
        return QLatin1Char('-') + applySection(p.positive, rounded, *this);
    }
    if (p.zero && roundsToZero)
        return applySection(*p.zero, 0.0, *this);
    return applySection(p.positive, rounded, *this);
}

QString FormatSettings::formatDate(const QDate &date) const
{
    return dateText(date, shortDateFormat);
}

QString FormatSettings::formatValue(const QVariant &value, const QString &pattern) const
{
    return printValue(value, pattern).text;
}

FormatSettings::Printed FormatSettings::printValue(const QVariant &value,
                                                   const QString &pattern) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    // Integers without a pattern print plainly, with no grouping: 1234567 stays 1234567.
    if (isIntegral(type) && pattern.isEmpty())
        return {value.toString(), true};
    if (isIntegral(type) || type == QMetaType::Double || type == QMetaType::Float)
        return {formatNumber(value.toDouble(), pattern), true};
    switch (type) {
    case QMetaType::QDate:
        if (!pattern.isEmpty())
            return {dateText(value.toDate(), pattern), true};
        return {formatDate(value.toDate()), true};
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!pattern.isEmpty()) {
            // a pattern of the date alone prints the date's text
            if (std::optional<QString> plain =
                    dt.isValid() ? plainDate(dt.date(), pattern) : std::nullopt)
                return {*std::move(plain), true};
            return {dt.toString(pattern), true};
        }
        // A midnight time counts as a date alone; any other time follows the date in
        // longTimeFormat.
        if (dt.time() == QTime(0, 0))
            return {formatDate(dt.date()), true};
        return {formatDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(longTimeFormat),
                true};
    }
    case QMetaType::QString:
        // Without a pattern a text prints as it came (codes keep their zeros).
        if (!pattern.isEmpty()) {
            // A text that reads as a number takes the pattern; any other text prints unchanged.
            if (const auto number = numberOf(value))
                return {formatNumber(*number, pattern), true};
        }
        return {value.toString()};
    default:
        return {value.toString()};
    }
}

std::optional<double> FormatSettings::numberOf(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const int type = value.typeId();
    if (isIntegral(type) || type == QMetaType::Double || type == QMetaType::Float)
        return value.toDouble();
    // Text is read with the session separators, not this object's decimalSeparator, so a session
    // with ',' as decimal and '.' as group reads "1.234,5" as 1234.5.
    if (type == QMetaType::QString)
        return numberFromText(value.toString(), sessionDecimalSeparator, sessionGroupSeparator);
    return std::nullopt;
}

}  // namespace korva::report
