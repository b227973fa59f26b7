#pragma once
// Oracle's implicit text-to-value conversions under a session's NLS
// settings, for the stand-in's columns that receive text (KORVA.CLAUSULA_IN).
// Failures throw ErpError with Oracle's message ("ORA-01722: invalid number",
// "ORA-01843: not a valid month", ...).
#include <string>
#include <string_view>
#include <variant>

namespace korva::erpdb {

// Text to NUMBER as Oracle's TO_NUMBER without a format: blanks around,
// optional sign, digits with at most one decimalSeparator, optional exponent.
// No group separators. Integral values come back as integers. The rule is
// the dialect layer's (oracle::Decimal::parse).
std::variant<long long, double> textToNumber(std::string_view text, char decimalSeparator);

// Text to DATE as the dialect layer's TO_DATE reads it under an Oracle date
// format (oracle::textToStoredDate): input that ends early leaves the
// remaining fields at their defaults (time 00:00:00); text already in the
// stand-in's stored form "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD") is a date
// value and is kept. A day past the end of its month is ORA-01847.
// Returns "YYYY-MM-DD HH:MM:SS".
std::string textToDate(std::string_view text, std::string_view oracleFormat);

}  // namespace korva::erpdb
