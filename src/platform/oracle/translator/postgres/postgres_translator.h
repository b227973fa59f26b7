#pragma once
// translate() for a PostgreSQL server: the same tokenizer and parser, the
// PostgreSQL printer (postgres_printer.h). The statements use positional
// "?" placeholders as on SQLite; each bind is cast to the type it is bound
// with, so the binds' types are part of what a translation is cached by.
#include "platform/oracle/translator/translator.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace korva::oracle {

// The type a bind is bound with.
enum class BindType { Number, Text, Date };
// Bind name (upper case, without ':') -> its type; a bind not listed is text.
using BindTypes = std::map<std::string, BindType>;

std::shared_ptr<const Translation>
translateForPostgres(std::string_view oracleSql, const Schema *schema, const BindTypes &binds);

}  // namespace korva::oracle
