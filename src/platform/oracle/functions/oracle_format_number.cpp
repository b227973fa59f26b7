/*
 * Formats Decimal values as text, and reads text back into Decimal values, under Oracle-style
 * number models. parseModel turns a model such as "FM$9,990.00PR" into a Model holding the sign
 * style, integer slots, fraction positions and flags. formatWith lays a rounded value out over
 * that Model, and parseNumber checks text against the same Model. NumberFormat keeps one parsed
 * Model together with the text and characters it came from, so a caller can reuse it. numberText
 * covers values written without any model.
 */
#include "platform/oracle/functions/internal/oracle_format_number.h"

#include <cctype>
#include <vector>

#include "platform/oracle/functions/oracle_error.h"

namespace korva::oracle {

namespace {

[[noreturn]] void badModel()
{
    throw OracleError("ORA-01481: invalid number format model");
}
[[noreturn]] void invalidNumber()
{
    throw OracleError("ORA-01722: invalid number");
}

// Leading puts a blank or '-' before the digits. LeadingS and TrailingS print an explicit '+' or
// '-'. Minus puts a '-' or a blank after the digits. Brackets wraps negative values in angle
// brackets.
enum class Sign { Leading, LeadingS, TrailingS, Minus, Brackets };

// One integer-part position of a model: a digit ('9' or '0') or a group
// separator (the character it prints).
struct Slot {
    bool digit;
    char ch;
};

struct Model {
    bool fillMode = false;
    bool dollar = false;
    bool blankZero = false;
    Sign sign = Sign::Leading;
    std::vector<Slot> integer;
    bool hasDecimal = false;
    char decimalChar = '.';
    std::string fraction;  // '9' and '0' positions after the decimal point

    int integerDigits() const
    {
        int n = 0;
        for (const Slot &s : integer)
            n += s.digit ? 1 : 0;
        return n;
    }
    std::size_t bodyWidth() const
    {
        return integer.size() + (hasDecimal ? 1 : 0) + fraction.size() + (dollar ? 1 : 0);
    }
    // Body plus one sign column, or two for brackets: "99.9" is 5 wide.
    std::size_t width() const { return bodyWidth() + (sign == Sign::Brackets ? 2 : 1); }
};

// Reads the model case-insensitively. An optional leading FM is taken first. The sign comes from
// the front (S), else from the end (MI, then PR, then S). The rest may hold 9 and 0 digits, group
// characters after a digit and before the decimal, one decimal character, and one each of $ and B.
// Anything else, or a model without digits, gives ORA-01481.
Model parseModel(std::string_view format, NumericCharacters chars)
{
    std::string f;
    for (char c : format)
        f += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Model m;
    std::size_t i = 0, end = f.size();
    auto take = [&](std::string_view what) {
        if (f.compare(i, what.size(), what) == 0) {
            i += what.size();
            return true;
        }
        return false;
    };
    auto takeEnd = [&](std::string_view what) {
        if (end - i >= what.size() && f.compare(end - what.size(), what.size(), what) == 0) {
            end -= what.size();
            return true;
        }
        return false;
    };
    if (take("FM"))
        m.fillMode = true;
    if (take("S"))
        m.sign = Sign::LeadingS;
    else if (takeEnd("MI"))
        m.sign = Sign::Minus;
    else if (takeEnd("PR"))
        m.sign = Sign::Brackets;
    else if (takeEnd("S"))
        m.sign = Sign::TrailingS;
    bool anyDigit = false;
    for (; i < end; ++i) {
        char c = f[i];
        if (c == '9' || c == '0') {
            anyDigit = true;
            if (m.hasDecimal)
                m.fraction += c;
            else
                m.integer.push_back({true, c});
        } else if (c == ',' || c == 'G') {
            if (m.hasDecimal || !anyDigit)
                badModel();
            m.integer.push_back({false, c == 'G' ? chars.group : ','});
        } else if (c == '.' || c == 'D') {
            if (m.hasDecimal)
                badModel();
            m.hasDecimal = true;
            m.decimalChar = c == 'D' ? chars.decimal : '.';
        } else if (c == '$' && !m.dollar) {
            m.dollar = true;
        } else if (c == 'B' && !m.blankZero) {
            m.blankZero = true;
        } else {
            badModel();
        }
    }
    if (!anyDigit)
        badModel();
    return m;
}

std::string formatWith(const Model &m, const Decimal &value);

}  // namespace

// Zero gives "0"; any other value gives its plain digits with an optional '-' and the given
// separator. Past 40 characters the value switches to scientific form, with trailing zeros dropped
// and an exponent of at least two digits: 123 followed by 40 zeros becomes "1.23E+42".
std::string numberText(const Decimal &value, char decimalSeparator)
{
    if (value.isZero())
        return "0";
    std::string whole = value.integerPartDigits();
    std::string fraction = value.fractionDigits();
    std::string text = (value.isNegative() ? "-" : "") + whole;
    if (!fraction.empty())
        text += decimalSeparator + fraction;
    if (text.size() <= 40)
        return text;
    // Scientific: d.ddd…E±nn with every significant digit kept.
    std::string digits = whole + fraction;
    int exponent = static_cast<int>(whole.size()) - 1;
    std::size_t first = digits.find_first_not_of('0');
    exponent -= static_cast<int>(first);
    digits = digits.substr(first);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1)
        mantissa += decimalSeparator + digits.substr(1);
    std::string exp = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exp.size() < 2)
        exp = std::string(2 - exp.size(), '0').append(exp);
    return (value.isNegative() ? "-" : "") + mantissa + "E" + (exponent < 0 ? "-" : "+") + exp;
}

std::string formatNumber(const Decimal &value, std::string_view format, NumericCharacters chars)
{
    return formatWith(parseModel(format, chars), value);
}

// The Model behind NumberFormat's pointer is this file's Model, so it can hold parseModel's
// result.
struct NumberFormat::Model : korva::oracle::Model {};

NumberFormat::NumberFormat(std::string_view format, NumericCharacters chars)
    : model_(std::make_unique<Model>(Model{parseModel(format, chars)})), format_(format),
      chars_(chars)
{
}

NumberFormat::~NumberFormat() = default;

std::string NumberFormat::apply(const Decimal &value) const
{
    return formatWith(*model_, value);
}

// True only when the model text and both characters match those this format was built from; only
// then can its parsed Model be reused.
bool NumberFormat::sameAs(std::string_view format, NumericCharacters chars) const
{
    return format_ == format && chars_.decimal == chars.decimal && chars_.group == chars.group;
}

namespace {

// Rounds to the fraction positions first. If the integer part has more digits than the slots, the
// whole width is filled with '#'. A zero value under B gives blanks, or nothing under FM. Digits
// are right-aligned into the slots: "9,999" with 42 gives four blanks and "42", three for the
// unused slots and separator and one for the sign.
std::string formatWith(const Model &m, const Decimal &value)
{
    Decimal v = value.rounded(static_cast<int>(m.fraction.size()));
    std::string whole = v.integerPartDigits();
    const int slots = m.integerDigits();
    if (static_cast<int>(whole.size()) > slots)
        return std::string(m.width(), '#');
    if (m.blankZero && v.isZero())
        return m.fillMode ? std::string() : std::string(m.width(), ' ');

    // Integer part: blanks until the first significant digit or the first
    // '0' of the model; a zero value without decimals still shows one 0.
    int firstForced = slots;
    // Counts the digit slots before the model's first '0'; in "9,990" that count is 3, so the last
    // slot always prints. With no '0' the count stays at slots and forces nothing.
    for (int k = 0, d = 0; k < static_cast<int>(m.integer.size()); ++k) {
        if (!m.integer[static_cast<std::size_t>(k)].digit)
            continue;
        if (m.integer[static_cast<std::size_t>(k)].ch == '0') {
            firstForced = d;
            break;
        }
        ++d;
    }
    const int firstDigit = slots - static_cast<int>(whole.size());
    // A value with no integer digits, under a model without decimals, would print only blanks, so
    // the last slot shows a 0.
    const bool lonelyZero = whole.empty() && m.fraction.empty();
    std::string body;
    bool started = false;
    int d = 0;
    for (const Slot &s : m.integer) {
        if (!s.digit) {
            // A separator prints only after a digit has printed, so 42 under "9,999" never shows
            // ",42".
            body += started ? s.ch : ' ';
            continue;
        }
        if (d >= firstDigit) {
            body += whole[static_cast<std::size_t>(d - firstDigit)];
            started = true;
        } else if (d >= firstForced || (lonelyZero && d == slots - 1)) {
            body += '0';
            started = true;
        } else {
            body += ' ';
        }
        ++d;
    }
    if (m.hasDecimal) {
        std::string digits = v.fractionDigits();
        // Under FM, trailing zeros are trimmed only where the model has '9': 1.5 prints as "1.50"
        // under "FM99.90" and as "1.5" under "FM99.99".
        digits.append(m.fraction.size() - digits.size(), '0');
        if (m.fillMode) {
            std::size_t keep = digits.size();
            while (keep > 0 && m.fraction[keep - 1] == '9' && digits[keep - 1] == '0')
                --keep;
            digits.resize(keep);
        }
        body += m.decimalChar + digits;
    }

    // The leading blanks are split off so the sign and '$' touch the digits, giving "  -$5" rather
    // than "-$  5".
    std::size_t blanks = body.find_first_not_of(' ');
    if (blanks == std::string::npos)
        blanks = body.size();
    std::string lead(blanks, ' ');
    std::string content = m.dollar ? std::string("$") : std::string();
    content.append(body, blanks, std::string::npos);
    const bool negative = v.isNegative();
    std::string out;
    switch (m.sign) {
    case Sign::Leading:
        out = lead + (negative ? "-" : " ") + content;
        break;
    case Sign::LeadingS:
        out = lead + (negative ? "-" : "+") + content;
        break;
    case Sign::TrailingS:
        out = lead + content + (negative ? "-" : "+");
        break;
    case Sign::Minus:
        out = lead + content + (negative ? "-" : " ");
        break;
    case Sign::Brackets:
        out = lead + (negative ? "<" + content + ">" : " " + content + " ");
        break;
    }
    // FM trims blanks on both sides, including the blank sign column of a positive value.
    if (m.fillMode) {
        std::size_t a = out.find_first_not_of(' ');
        std::size_t b = out.find_last_not_of(' ');
        out = a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
    }
    return out;
}

}  // namespace

// Ignores surrounding blanks, and fails on blank input. The sign is removed as the model demands:
// required for S and optional otherwise. An optional '$' is removed next. After that only digits
// may remain, plus the model's decimal character once and its group characters after a whole-part
// digit. The text also needs at least one digit and must fit the model's integer and fraction
// positions. Example: "FM9G999D99" with group '.' and decimal ',' reads "1.234,5" as 1234.5.
Decimal parseNumber(std::string_view text, std::string_view format, NumericCharacters chars)
{
    Model m = parseModel(format, chars);
    std::size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos)
        invalidNumber();
    std::string s(text.substr(a, text.find_last_not_of(' ') - a + 1));
    bool negative = false;
    auto dropFront = [&](char c) {
        if (!s.empty() && s.front() == c) {
            s.erase(0, 1);
            return true;
        }
        return false;
    };
    auto dropBack = [&](char c) {
        if (!s.empty() && s.back() == c) {
            s.pop_back();
            return true;
        }
        return false;
    };
    switch (m.sign) {
    case Sign::Leading:
    case Sign::LeadingS:
        if (dropFront('-'))
            negative = true;
        else if (!dropFront('+') && m.sign == Sign::LeadingS)
            invalidNumber();
        break;
    case Sign::TrailingS:
        if (dropBack('-'))
            negative = true;
        else if (!dropBack('+'))
            invalidNumber();
        break;
    case Sign::Minus:
        negative = dropBack('-');
        if (!negative)
            dropBack('+');
        break;
    // "<5>" gives -5, a '<' without a closing '>' fails, and text without brackets is positive.
    case Sign::Brackets:
        if (dropFront('<')) {
            if (!dropBack('>'))
                invalidNumber();
            negative = true;
        }
        break;
    }
    if (m.dollar)
        dropFront('$');
    std::string digits;
    int wholeDigits = 0, fractionDigits = 0;
    bool inFraction = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits += c;
            (inFraction ? fractionDigits : wholeDigits) += 1;
        } else if (m.hasDecimal && !inFraction && c == m.decimalChar) {
            inFraction = true;
            digits += '.';
        } else if (!inFraction && wholeDigits > 0 && [&] {
                       for (const Slot &slot : m.integer)
                           if (!slot.digit && slot.ch == c)
                               return true;
                       return false;
                   }()) {
            continue;
        } else {
            invalidNumber();
        }
    }
    if (wholeDigits + fractionDigits == 0 || wholeDigits > m.integerDigits()
        || fractionDigits > static_cast<int>(m.fraction.size()))
        invalidNumber();
    // The digits were gathered with '.' as the point, so they are parsed with '.' whatever the
    // model's decimal character.
    Decimal result = *Decimal::parse(digits, '.');
    return negative ? -result : result;
}

}  // namespace korva::oracle
