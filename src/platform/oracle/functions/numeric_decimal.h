#pragma once
// Exact decimal numbers for the Oracle functions: value = ±coefficient ×
// 10^exponent with a coefficient of at most 36 digits held in 128 bits.
// SQLite's REAL values enter with 15 significant digits (what a double holds
// reliably), INTEGER values exactly; arithmetic rounds half away from zero
// only when a result needs more than 36 digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korva::oracle {

__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

class Decimal {
public:
    static constexpr int kMaxDigits = 36;

    Decimal() = default;
    static Decimal fromInt(std::int64_t v);
    // 15 significant digits of the double; NaN and infinities are refused
    // with ORA-01426 (OracleError).
    static Decimal fromDouble(double v);
    // Plain decimal text: optional blanks, sign, digits with at most one
    // `decimalSeparator`, optional exponent (e/E), optional blanks.
    static std::optional<Decimal> parse(std::string_view text, char decimalSeparator);

    bool isZero() const { return coef_ == 0; }
    bool isNegative() const { return neg_ && coef_ != 0; }
    bool isWhole() const { return exp_ >= 0 || coef_ == 0; }
    int sign() const { return coef_ == 0 ? 0 : (neg_ ? -1 : 1); }
    // Number of digits left of the decimal point (0 for |x| < 1).
    int integerDigits() const;

    Decimal operator-() const;
    Decimal abs() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    // Caller checks for a zero divisor.
    static Decimal divide(const Decimal &a, const Decimal &b);
    int compare(const Decimal &other) const;
    friend bool operator==(const Decimal &a, const Decimal &b) { return a.compare(b) == 0; }

    // `places` digits after the decimal point; negative places round to tens,
    // hundreds, ... ROUND is half away from zero.
    Decimal rounded(int places) const;
    Decimal truncated(int places) const;
    Decimal floor() const;
    Decimal ceil() const;
    Decimal roundedSignificant(int digits) const;

    std::optional<std::int64_t> toInt64() const;  // whole and in range only
    double toDouble() const;
    // Digits of the integer part ("" when it is 0) and of the fraction
    // (without trailing zeros) of the absolute value.
    std::string integerPartDigits() const;
    std::string fractionDigits() const;

private:
    enum class Mode { HalfUp, Down, Floor, Ceil };
    Decimal roundedToExponent(int exponent, Mode mode) const;
    void normalize();

    bool neg_ = false;
    UInt128 coef_ = 0;
    int exp_ = 0;
};

}  // namespace korva::oracle
