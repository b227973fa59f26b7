#pragma once
// The third argument of TO_CHAR, TO_NUMBER and TO_DATE: Oracle's NLS
// parameters for one call, a text literal such as
// 'NLS_NUMERIC_CHARACTERS = '',.''' or 'NLS_DATE_LANGUAGE = American'.
#include "platform/oracle/translator/internal/expression_types.h"

#include <string>

namespace korva::oracle {

// The decimal and group characters the call names (empty when it names
// none), which the printers pass to the function; a date language is
// checked here and goes no further, since the library writes and reads
// the names of months and days in American English only.
//
// Refused with the argument's token and place: a third argument that is
// no text literal; a text Oracle refuses (ORA-12702: unknown parameters,
// a parameter the function does not take, numeric characters that are not
// two distinct characters other than digits and + - < >); any other date
// language. `first` is the type of the call's first argument (TO_CHAR of a
// date takes only NLS_DATE_LANGUAGE, of a number only the numeric ones).
std::string nlsNumericCharacters(const ast::Expr &call, KnownType first);

}  // namespace korva::oracle
