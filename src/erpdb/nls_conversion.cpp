#include "erpdb/internal/nls_conversion.h"

#include "erpdb/erp_error.h"
#include "platform/oracle/functions/function_support.h"
#include "platform/oracle/functions/numeric_decimal.h"

#include <optional>

namespace korva::erpdb {

// The rules are the dialect layer's (which text is a number or a date under
// the session's settings, as the ORA_ functions read it); these adapters give
// them the stand-in's types and its error.

std::variant<long long, double> textToNumber(std::string_view text, char decimalSeparator)
{
    std::optional<oracle::Decimal> number;
    try {
        number = oracle::Decimal::parse(text, decimalSeparator);
    } catch (const oracle::OracleError &e) {
        throw ErpError(e.what());
    }
    if (!number)
        throw ErpError("ORA-01722: invalid number");
    const double value = number->toDouble();
    if (value == static_cast<double>(static_cast<long long>(value)) && value > -9.0e15
        && value < 9.0e15)
        return static_cast<long long>(value);
    return value;
}

std::string textToDate(std::string_view text, std::string_view oracleFormat)
{
    try {
        return oracle::textToStoredDate(text, oracleFormat);
    } catch (const oracle::OracleError &e) {
        // The stand-in has always reported a day past the end of its month
        // as ORA-01847, as for a day past 31 (its triggers' callers and tests
        // expect that code); TO_DATE says ORA-01839 there, as Oracle's does.
        if (std::string_view(e.what()).starts_with("ORA-01839"))
            throw ErpError("ORA-01847: day of month must be between 1 and last day of month");
        throw ErpError(e.what());
    }
}

}  // namespace korva::erpdb
