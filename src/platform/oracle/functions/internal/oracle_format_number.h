#pragma once
// Numbers as Oracle turns them into text and back: the text of a number
// without a format (TO_CHAR(0.1) = '.1'), TO_CHAR(n, fmt) with the elements
// 9 0 , . G D $ B S MI PR FM, and TO_NUMBER(text[, fmt]).
#include <memory>
#include <string>
#include <string_view>

#include "platform/oracle/functions/numeric_decimal.h"

namespace korva::oracle {

struct NumericCharacters {
    char decimal = '.';
    char group = ',';
};

// Oracle's plain text of a number: no leading zero before the decimal
// separator, no trailing zeros, scientific notation past 40 characters.
std::string numberText(const Decimal &value, char decimalSeparator);

// TO_CHAR(value, format). 'D' and 'G' print the session's characters; '.'
// and ',' print themselves. A value wider than the model gives '#'s.
// Throws OracleError("ORA-01481: invalid number format model").
std::string formatNumber(const Decimal &value, std::string_view format, NumericCharacters chars);

// TO_CHAR's number format read once, for the many rows a statement formats
// with it. Throws OracleError("ORA-01481: invalid number format model").
class NumberFormat {
public:
    NumberFormat(std::string_view format, NumericCharacters chars);
    ~NumberFormat();
    NumberFormat(const NumberFormat &) = delete;
    NumberFormat &operator=(const NumberFormat &) = delete;

    std::string apply(const Decimal &value) const;
    // Whether this is the format read from `format` under `chars`.
    bool sameAs(std::string_view format, NumericCharacters chars) const;

private:
    struct Model;
    std::unique_ptr<Model> model_;
    std::string format_;
    NumericCharacters chars_;
};

// TO_NUMBER(text, format); ORA-01722 on text that does not fit the model.
Decimal parseNumber(std::string_view text, std::string_view format, NumericCharacters chars);

}  // namespace korva::oracle
