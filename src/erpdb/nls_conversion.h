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
// No group separators. Integral values come back as integers.
std::variant<long long, double> textToNumber(std::string_view text, char decimalSeparator);

// Text to DATE under an Oracle date format (elements DD, MM, MON, MONTH,
// YYYY, RRRR, YY, RR, HH24, HH, HH12, MI, SS; any punctuation or blank
// separates). Input that ends early leaves the remaining fields at their
// defaults (time 00:00:00). Text already in the stand-in's stored form
// "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD") is a date value and is kept.
// Returns "YYYY-MM-DD HH:MM:SS".
std::string textToDate(std::string_view text, std::string_view oracleFormat);

}  // namespace korva::erpdb
