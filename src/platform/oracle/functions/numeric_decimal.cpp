#include "platform/oracle/functions/numeric_decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/oracle/functions/oracle_error.h"

namespace korva::oracle {

namespace {

// Builds 10^0 through 10^38 once, on first call; 10^38 is the largest power of ten below 2^128.
const std::array<UInt128, 39> &powersOfTen()
{
    static const std::array<UInt128, 39> table = [] {
        std::array<UInt128, 39> t{};
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// n must lie within 0..38; the index is not checked.
UInt128 pow10(int n)
{
    return powersOfTen()[static_cast<std::size_t>(n)];
}

// Counts zero as one digit; 999 passes 10 and 100 but not 1000, giving 3, and the count stops at
// 39, the most a 128-bit value has.
int digitCount(UInt128 v)
{
    int n = 1;
    while (n < 39 && v >= pow10(n))
        ++n;
    return n;
}

std::string toDigits(UInt128 v)
{
    if (v == 0)
        return "0";
    std::string s;
    while (v != 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

}  // namespace

Decimal Decimal::fromInt(std::int64_t v)
{
    Decimal d;
    d.neg_ = v < 0;
    // Widen before negating so INT64_MIN does not overflow.
    d.coef_ = v < 0 ? static_cast<UInt128>(-static_cast<Int128>(v)) : static_cast<UInt128>(v);
    // Strips trailing zeros, so 1200 is held as coefficient 12 with exponent 2.
    d.normalize();
    return d;
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw OracleError("ORA-01426: numeric overflow");
    // Fast path: v is the nearest double to n / 10^k with n below 10^15.
    // Its exact binary value is then within half an ulp (1.1e-16 relative)
    // of n / 10^k, far closer than half the spacing of 15-digit decimals,
    // so n / 10^k is what rounding to 15 significant digits gives.
    for (int k = 0; k <= 15; ++k) {
        double scaled = v * kExactPowers[k];
        if (std::fabs(scaled) >= 1e15)
            break;
        if (scaled != std::trunc(scaled))
            continue;
        auto n = static_cast<std::int64_t>(scaled);
        // Rejects a k at which v * 10^k merely rounded to a whole number: n / 10^k must give back
        // v exactly. For 0.1, k = 1 gives 1, and 1 / 10 == 0.1, so the result is 1 at exponent -1.
        if (static_cast<double>(n) / kExactPowers[k] != v)
            continue;
        Decimal d = fromInt(n);
        // Zero keeps exponent 0, the form normalize gives it.
        if (d.coef_ != 0)
            d.exp_ -= k;
        d.normalize();
        return d;
    }
    char buf[64];
    // Reached for magnitudes of 1e15 and above or values needing more digits: precision 14 in
    // scientific form writes one digit before the point and 14 after, 15 significant digits, in a
    // form parse accepts.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    return *parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), '.');
}

std::optional<Decimal> Decimal::parse(std::string_view text, char decimalSeparator)
{
    std::size_t i = 0, n = text.size();
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    Decimal d;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        d.neg_ = text[i++] == '-';
    bool anyDigit = false, seenSeparator = false;
    int dropped = 0;  // digits beyond what the coefficient holds
    for (; i < n; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros add nothing to the coefficient, but after the separator each still
            // lowers the exponent, so "0.05" ends as 5 at exponent -2.
            if (d.coef_ == 0 && c == '0') {
                if (seenSeparator)
                    --d.exp_;
                continue;
            }
            // Accepts a digit only while the coefficient has fewer than 38, so it never passes 38
            // digits and stays within 128 bits; later integer digits only raise the exponent,
            // later fraction digits are dropped.
            if (digitCount(d.coef_) < kMaxDigits + 2) {
                d.coef_ = d.coef_ * 10 + static_cast<unsigned>(c - '0');
                if (seenSeparator)
                    --d.exp_;
            } else if (!seenSeparator) {
                ++dropped;
            }
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    // Text without any digit, such as "", "-" or ".", is not a number.
    if (!anyDigit)
        return std::nullopt;
    d.exp_ += dropped;
    // Whatever follows the digits must be e or E, an optional sign and at least one digit, with
    // nothing after it.
    if (i < n) {
        if (text[i] != 'e' && text[i] != 'E')
            return std::nullopt;
        ++i;
        bool expNeg = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNeg = text[i++] == '-';
        if (i == n)
            return std::nullopt;
        int e = 0;
        for (; i < n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            // Accumulation stops past 100000 so the int cannot overflow on long exponents; any
            // magnitude above 1000, negative exponents included, is refused as overflow.
            if (e < 100000)
                e = e * 10 + (text[i] - '0');
        }
        if (e > 1000)
            throw OracleError("ORA-01426: numeric overflow");
        d.exp_ += expNeg ? -e : e;
    }
    d.normalize();
    return d;
}

void Decimal::normalize()
{
    if (coef_ == 0) {
        neg_ = false;
        exp_ = 0;
        return;
    }
    int digits = digitCount(coef_);
    // Rounds at the exponent that leaves exactly 36 digits; a 38-digit coefficient at exponent 0
    // is rounded at exponent 2.
    if (digits > kMaxDigits)
        *this = roundedToExponent(exp_ + digits - kMaxDigits, Mode::HalfUp);
    while (coef_ != 0 && coef_ % 10 == 0) {
        coef_ /= 10;
        ++exp_;
    }
}

// 12.34 is 1234 at exponent -2, so 4 - 2 = 2 digits; 0.05 is 5 at exponent -2, giving -1, which is
// clamped to 0.
int Decimal::integerDigits() const
{
    if (coef_ == 0)
        return 0;
    int d = digitCount(coef_) + exp_;
    return d > 0 ? d : 0;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // Zero stays positive, so -0 and 0 share one form.
    if (d.coef_ != 0)
        d.neg_ = !d.neg_;
    return d;
}

Decimal Decimal::abs() const
{
    Decimal d = *this;
    d.neg_ = false;
    return d;
}

Decimal operator+(const Decimal &x, const Decimal &y)
{
    if (x.coef_ == 0)
        return y;
    if (y.coef_ == 0)
        return x;
    Decimal a = x, b = y;
    if (a.exp_ < b.exp_)
        std::swap(a, b);
    // a has the larger exponent: scale it down towards b's exponent as far as
    // its coefficient allows, and round b up to meet it for the rest.
    int diff = a.exp_ - b.exp_;
    // For 1E40 + 1, diff is 40 but a's single digit leaves room 35, so a becomes 10^35 at exponent
    // 5; b is then rounded to exponent 5, which makes it 0, and the sum is 1E40.
    int room = Decimal::kMaxDigits - digitCount(a.coef_);
    int shift = diff < room ? diff : room;
    a.coef_ *= pow10(shift);
    a.exp_ -= shift;
    if (a.exp_ != b.exp_)
        b = b.roundedToExponent(a.exp_, Decimal::Mode::HalfUp);
    Decimal r;
    r.exp_ = a.exp_;
    // Opposite signs subtract the smaller magnitude from the larger and take its sign; equal
    // magnitudes give zero, which normalize makes positive.
    if (a.neg_ == b.neg_) {
        r.neg_ = a.neg_;
        r.coef_ = a.coef_ + b.coef_;
    } else if (a.coef_ >= b.coef_) {
        r.neg_ = a.neg_;
        r.coef_ = a.coef_ - b.coef_;
    } else {
        r.neg_ = b.neg_;
        r.coef_ = b.coef_ - a.coef_;
    }
    r.normalize();
    return r;
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &x, const Decimal &y)
{
    // Each operand is cut to 18 significant digits, half up, so the product of coefficients stays
    // below 10^36 and fits the coefficient; digits past the 18th of either operand are lost.
    Decimal a = x.roundedSignificant(18), b = y.roundedSignificant(18);
    Decimal r;
    r.neg_ = a.neg_ != b.neg_;
    r.coef_ = a.coef_ * b.coef_;
    r.exp_ = a.exp_ + b.exp_;
    r.normalize();
    return r;
}

Decimal Decimal::divide(const Decimal &x, const Decimal &y)
{
    if (x.coef_ == 0)
        return Decimal();
    Decimal b = y.roundedSignificant(18);
    // Scales the dividend to exactly 36 digits, so against a divisor of at most 18 the quotient
    // keeps at least 18 digits. For 1 / 3, 10^35 divided by 3 gives 35 threes with remainder 1,
    // not rounded up, at exponent -35.
    int shift = kMaxDigits - digitCount(x.coef_);
    UInt128 num = x.coef_ * pow10(shift);
    Decimal r;
    r.neg_ = x.neg_ != b.neg_;
    r.coef_ = num / b.coef_;
    UInt128 rem = num % b.coef_;
    // The remainder is below the divisor's coefficient, under 10^18, so doubling it cannot
    // overflow.
    if (rem * 2 >= b.coef_)
        ++r.coef_;
    r.exp_ = x.exp_ - shift - b.exp_;
    r.normalize();
    return r;
}

int Decimal::compare(const Decimal &other) const
{
    Decimal d = *this - other;
    return d.sign();
}

// Drops the digits below 10^exponent; an exponent at or below the current one returns the value
// unchanged. Past 38 dropped digits the quotient stays 0 and the whole coefficient, less than half
// a unit, is the remainder.
Decimal Decimal::roundedToExponent(int exponent, Mode mode) const
{
    if (exp_ >= exponent || coef_ == 0)
        return *this;
    int k = exponent - exp_;
    Decimal r;
    r.neg_ = neg_;
    r.exp_ = exponent;
    UInt128 quotient = 0, rem = coef_;
    bool overHalf = false, exactHalf = false;
    if (k <= 38) {
        UInt128 p = pow10(k);
        quotient = coef_ / p;
        rem = coef_ % p;
        if (k <= 37) {
            overHalf = rem * 2 > p;
            exactHalf = rem * 2 == p;
        } else {
            // 10^38 / 2 = 5 × 10^37 fits; compare against it directly.
            UInt128 half = pow10(37) * 5;
            overHalf = rem > half;
            exactHalf = rem == half;
        }
    }
    bool inexact = rem != 0;
    bool up = false;
    // Modes act on the magnitude: HalfUp rounds half away from zero, Down toward zero, Floor and
    // Ceil step up only for inexact negative or positive values. Flooring -2.5 (25 at exponent -1)
    // to exponent 0 gives quotient 2 and remainder 5, inexact and negative, so -3.
    switch (mode) {
    case Mode::HalfUp:
        up = overHalf || exactHalf;
        break;
    case Mode::Down:
        up = false;
        break;
    case Mode::Floor:
        up = inexact && neg_;
        break;
    case Mode::Ceil:
        up = inexact && !neg_;
        break;
    }
    r.coef_ = quotient + (up ? 1 : 0);
    r.normalize();
    return r;
}

Decimal Decimal::rounded(int places) const
{
    if (places < -1000)
        places = -1000;
    // ROUND(3.14159, 2) rounds at exponent -2 to 3.14; ROUND(1250, -2) rounds at exponent 2 to 13
    // hundreds, 1300.
    return roundedToExponent(-places, Mode::HalfUp);
}
Decimal Decimal::truncated(int places) const
{
    if (places < -1000)
        places = -1000;
    return roundedToExponent(-places, Mode::Down);
}
Decimal Decimal::floor() const
{
    return roundedToExponent(0, Mode::Floor);
}
Decimal Decimal::ceil() const
{
    return roundedToExponent(0, Mode::Ceil);
}

Decimal Decimal::roundedSignificant(int digits) const
{
    if (coef_ == 0)
        return *this;
    int have = digitCount(coef_);
    if (have <= digits)
        return *this;
    // 123456 kept to 3 digits rounds at exponent 3 to 123 thousands, as the dropped 456 is below
    // half.
    return roundedToExponent(exp_ + have - digits, Mode::HalfUp);
}

std::optional<std::int64_t> Decimal::toInt64() const
{
    if (!isWhole())
        return std::nullopt;
    if (coef_ == 0)
        return 0;
    // 10^19 already exceeds INT64_MAX, so more digits cannot fit; within 19, the exponent is at
    // most 18 and the product fits 128 bits.
    if (digitCount(coef_) + exp_ > 19)
        return std::nullopt;
    UInt128 v = coef_ * pow10(exp_);
    const UInt128 maxPositive = static_cast<UInt128>(std::numeric_limits<std::int64_t>::max());
    if (!neg_ && v > maxPositive)
        return std::nullopt;
    // A negative magnitude may reach INT64_MAX + 1, so INT64_MIN converts.
    if (neg_ && v > maxPositive + 1)
        return std::nullopt;
    if (neg_)
        return static_cast<std::int64_t>(-static_cast<Int128>(v));
    return static_cast<std::int64_t>(v);
}

double Decimal::toDouble() const
{
    // Exact coefficient and exact power of ten: one correctly rounded
    // IEEE operation gives the nearest double.
    if (coef_ < (UInt128(1) << 53) && exp_ >= -22 && exp_ <= 22) {
        double c = static_cast<double>(static_cast<std::uint64_t>(coef_));
        double r = exp_ >= 0 ? c * kExactPowers[exp_] : c / kExactPowers[-exp_];
        return neg_ ? -r : r;
    }
    // Otherwise the exact value is written as digits with an e exponent for from_chars, which also
    // rounds to the nearest double.
    std::string s = neg_ ? std::string("-") : std::string();
    s += toDigits(coef_);
    s += 'e';
    s += std::to_string(exp_);
    double d = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    // A magnitude too large is overflow; one too small becomes 0.0, losing its sign.
    if (res.ec == std::errc::result_out_of_range) {
        if (exp_ > 0)
            throw OracleError("ORA-01426: numeric overflow");
        return 0.0;
    }
    return d;
}

// 12 at exponent 2 gives "1200"; 1234 at exponent -2 keeps "12"; 5 at exponent -2 keeps nothing
// and gives "".
std::string Decimal::integerPartDigits() const
{
    if (coef_ == 0)
        return "";
    std::string digits = toDigits(coef_);
    if (exp_ >= 0)
        return digits + std::string(static_cast<std::size_t>(exp_), '0');
    int keep = static_cast<int>(digits.size()) + exp_;
    return keep > 0 ? digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
}

std::string Decimal::fractionDigits() const
{
    if (coef_ == 0 || exp_ >= 0)
        return "";
    std::string digits = toDigits(coef_);
    std::size_t places = static_cast<std::size_t>(-exp_);
    // Left-pads to the number of fraction places: 0.05 is 5 at exponent -2 and becomes "05"; 12.34
    // gives "34".
    if (digits.size() < places)
        digits.insert(0, places - digits.size(), '0');
    return digits.substr(digits.size() - places);
}

}  // namespace korva::oracle
