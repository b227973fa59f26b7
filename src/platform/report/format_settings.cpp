/*
 * Turns data values into report text. A number pattern is split by parseSection into its literal
 * text and its digit layout. roundedDigits then makes the rounded decimal digits from the value's
 * 15-significant-digit form, and applySection writes them out with the settings' separators and
 * grouping. formatNumber picks the positive, negative or zero section, and uses roundsToZero so
 * that a value printing as zero is never treated as negative. printValue, which formatValue also
 * calls, chooses by the variant's type; text given a number pattern is first read by numberOf and
 * numberFromText with the session's characters, not the display ones.
 */
#include "platform/report/format_settings.h"

#include "platform/ui/format_settings.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace korva::report {

namespace {

// One section of a pattern, split into its literal text and digit layout.
struct Section {
    // Text before the first placeholder; for a section with no placeholders at all, the whole
    // section.
    QString prefix;
    // Text after the last placeholder, written after the digits; for "(#,0.00)" the prefix is "("
    // and the suffix ")".
    QString suffix;
    // Count of '0' before the point: the integer part is left-padded with zeros to this width, so
    // "000" prints 7 as "007".
    int minIntDigits = 0;
    // maxDecimals counts every '0' and '#' after the point and is the rounding precision;
    // minDecimals is the position of the last '0' after the point and sets the decimals never
    // trimmed, so "0.0#" gives 1 and 2.
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

// These four characters make up a digit layout; the span from the first to the last of them is the
// layout, and everything outside it is prefix or suffix.
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')
           || c == QLatin1Char('.');
}

Section parseSection(const QString &text)
{
    Section s;
    qsizetype first = -1;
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
            // A comma after the point has no effect.
            if (!afterPoint)
                s.grouping = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++s.maxDecimals;
                // A '0' after the point makes every decimal up to it required, so "0.#0" also gets
                // minDecimals 2.
                s.minDecimals = s.maxDecimals;
            } else {
                ++s.minIntDigits;
            }
        } else if (c == QLatin1Char('#')) {
            // A '#' in the integer part adds nothing, because every integer digit of the value
            // prints anyway.
            if (afterPoint)
                ++s.maxDecimals;
        } else {
            // a literal between placeholders joins the suffix side
        }
    }
    return s;
}

// Decimal digits of |value| rounded half away from zero to `decimals`
// places, taken from its 15-significant-digit form. Returns the integer and
// fraction digit strings.
void roundedDigits(double value, int decimals, std::string &intPart, std::string &fracPart)
{
    char buf[64];
    // Scientific form with 14 digits after the point gives exactly 15 significant digits, so
    // binary noise past the 15th digit is dropped before rounding: 2.675 is stored just below
    // 2.675 but is written as 2.67500000000000e+00.
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    // sci = d.dddddddddddddde[+-]XX
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    int exponent = std::stoi(sci.substr(ePos + 1));
    mantissa.erase(1, 1);  // drop the point: 15 digits
    // value = 0.mantissa * 10^(exponent+1)
    int pointPos = exponent + 1;  // digits before the decimal point
    std::string digits = mantissa;
    // Value below 1: zeros are put in front so that the first digit is the units digit. For 0.004
    // the exponent is -3, pointPos -2, three zeros are added and pointPos becomes 1, giving "0"
    // before the point and "004…" after it.
    if (pointPos <= 0) {
        digits.insert(0, static_cast<size_t>(-pointPos) + 1, '0');
        pointPos = 1;
    } else if (static_cast<size_t>(pointPos) > digits.size()) {
        digits.append(static_cast<size_t>(pointPos) - digits.size(), '0');
    }
    // digits now has at least pointPos characters; keep pointPos + decimals.
    const size_t keep = static_cast<size_t>(pointPos + decimals);
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    // The carry moves left through nines; if every kept digit was 9, a leading 1 is added and the
    // point moves right, so 999.5 with 0 decimals gives "1000".
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    intPart = digits.substr(0, static_cast<size_t>(pointPos));
    fracPart = digits.substr(static_cast<size_t>(pointPos));
    // Leading zeros are removed, which leaves an empty integer part for values below 1;
    // applySection puts back as many as minIntDigits asks for.
    const auto nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

QString applySection(const Section &s, double value, const FormatSettings &fs)
{
    std::string intPart;
    std::string fracPart;
    roundedDigits(value, s.maxDecimals, intPart, fracPart);
    // Trailing zeros are trimmed down to minDecimals: 1.5 with "0.0#" rounds to "1", "50" and
    // prints "1,5"; with "0.00" it stays "1,50".
    while (static_cast<int>(fracPart.size()) > s.minDecimals && !fracPart.empty()
           && fracPart.back() == '0')
        fracPart.pop_back();
    if (static_cast<int>(intPart.size()) < s.minIntDigits)
        intPart.insert(0, static_cast<size_t>(s.minIntDigits) - intPart.size(), '0');

    QString out = s.prefix;
    const int n = static_cast<int>(intPart.size());
    // A separator goes before each digit that starts a group of three counted from the right: for
    // "1234567" (n = 7) at i = 1 and i = 4, giving 1.234.567. A null separator turns grouping off.
    for (int i = 0; i < n; ++i) {
        if (s.grouping && i > 0 && (n - i) % 3 == 0 && !fs.thousandSeparator.isNull())
            out += fs.thousandSeparator;
        out += QLatin1Char(intPart[static_cast<size_t>(i)]);
    }
    // With no decimals left, the decimal separator is left out too, so "0.##" prints 3 as "3".
    if (!fracPart.empty()) {
        out += fs.decimalSeparator;
        out += QString::fromLatin1(fracPart.data(), static_cast<qsizetype>(fracPart.size()));
    }
    out += s.suffix;
    return out;
}

// Whether the value prints as zero at this precision; formatNumber uses it so that -0.004 with
// "0.00" is not printed as negative and can take the zero section.
bool roundsToZero(double value, int decimals)
{
    std::string i;
    std::string f;
    roundedDigits(value, decimals, i, f);
    return i.empty() && f.find_first_not_of('0') == std::string::npos;
}

QString generalForm(double value, const FormatSettings &fs)
{
    // Infinity and NaN are written as Qt writes them, with no separator change.
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'g', 15);
    // In exponent form the letter is uppercased, so 1e20 prints as "1E+20".
    if (text.contains(QLatin1Char('e'))) {
        text.replace(QLatin1Char('.'), fs.decimalSeparator);
        return text.toUpper();
    }
    text.replace(QLatin1Char('.'), fs.decimalSeparator);
    return text;
}

// The integer types that printValue and numberOf treat as numbers; char and bool types are not
// among them and print through their plain text.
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
    const QString t = text.trimmed();
    std::string plain;
    plain.reserve(static_cast<size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        // A '+' is dropped because std::from_chars does not accept a leading plus sign.
        if (t[i] == QLatin1Char('-'))
            plain += '-';
        ++i;
    }
    int digits = 0;
    bool afterDecimal = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits count; any other character that is not a separator ends the number.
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
    // An exponent needs at least one digit: "1,5E+20" becomes "1.5e+20", but "1,5E" is rejected.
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
    // Anything left over, such as "12 kg", makes the whole text not a number.
    if (i != t.size())
        return std::nullopt;
    double out = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), out);
    // A value outside double's range also gives nullopt, because from_chars then reports an error.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size())
        return std::nullopt;
    return out;
}

}  // namespace

FormatSettings FormatSettings::commaDecimal()
{
    // The default member values are the comma-decimal settings.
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
    // Only the three display values are copied; the session's numeric characters and
    // longTimeFormat keep their values.
    const ui::FormatSettings &runTime = ui::formatSettings();
    decimalSeparator = runTime.decimalSeparator;
    thousandSeparator = runTime.thousandSeparator;
    shortDateFormat = runTime.qtDateFormat();
}

QString FormatSettings::formatNumber(double value, const QString &pattern) const
{
    // An empty pattern or a non-finite value skips the sections entirely.
    if (pattern.isEmpty() || !std::isfinite(value))
        return generalForm(value, *this);
    // split always gives at least one part, so section 0 exists; parts after the third are never
    // read.
    const QStringList parts = pattern.split(QLatin1Char(';'));
    const Section positive = parseSection(parts.value(0));
    // A negative value counts as negative only if it does not round to zero at the positive
    // section's precision. With "#,0.00;(#,0.00)", -1234.5 prints "(1.234,50)": the digits come
    // from the absolute value, so the negative section's literals carry the sign.
    if (value < 0 && !roundsToZero(value, positive.maxDecimals)) {
        if (parts.size() > 1 && !parts[1].isEmpty())
            return applySection(parseSection(parts[1]), value, *this);
        // With no negative section, "-" goes before the prefix, so "$0" prints -5 as "-$5".
        return QLatin1Char('-') + applySection(positive, value, *this);
    }
    // Values that round to zero, small negatives included, take the zero section and are formatted
    // as 0.0.
    if (parts.size() > 2 && !parts[2].isEmpty() && roundsToZero(value, positive.maxDecimals))
        return applySection(parseSection(parts[2]), 0.0, *this);
    return applySection(positive, value, *this);
}

QString FormatSettings::formatDate(const QDate &date) const
{
    return date.toString(shortDateFormat);
}

QString FormatSettings::formatValue(const QVariant &value, const QString &pattern) const
{
    return printValue(value, pattern).text;
}

FormatSettings::Printed FormatSettings::printValue(const QVariant &value,
                                                   const QString &pattern) const
{
    // A null or invalid value gives empty text, with number false.
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    // Integers without a pattern use their own text: no grouping and no conversion to double.
    if (isIntegral(type) && pattern.isEmpty())
        return {value.toString(), true};
    // With a pattern, every numeric type goes through double.
    if (isIntegral(type) || type == QMetaType::Double || type == QMetaType::Float)
        return {formatNumber(value.toDouble(), pattern), true};
    switch (type) {
    case QMetaType::QDate:
        // For dates the pattern is a Qt date-time pattern, not a number pattern.
        if (!pattern.isEmpty())
            return {value.toDate().toString(pattern), true};
        return {formatDate(value.toDate()), true};
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!pattern.isEmpty())
            return {dt.toString(pattern), true};
        // A time of exactly midnight prints the date alone.
        if (dt.time() == QTime(0, 0))
            return {formatDate(dt.date()), true};
        return {formatDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(longTimeFormat),
                true};
    }
    case QMetaType::QString:
        // Without a pattern a text prints as it came (codes keep their zeros).
        if (!pattern.isEmpty()) {
            // Text that does not read as a number with the session's characters prints unchanged,
            // with number false.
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
    // Text is read with the session's numeric characters, not the display separators.
    if (type == QMetaType::QString)
        return numberFromText(value.toString(), sessionDecimalSeparator, sessionGroupSeparator);
    return std::nullopt;
}

}  // namespace korva::report
