#pragma once
// Recursive-descent parser of the Oracle statements the library runs:
// queries (joins with (+), CONNECT BY, analytic sums, compound queries),
// INSERT/UPDATE/DELETE, CREATE TABLE/INDEX, DROP TABLE and anonymous
// BEGIN ... END; blocks of procedure calls and DML. Anything else is refused
// with a TranslationError that names the token and its position.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/tokenizer.h"

#include <string_view>

namespace korva::oracle {

ast::Statement parseStatement(std::string_view text);

}  // namespace korva::oracle
