#pragma once
// COMMIT [WORK], ROLLBACK [WORK], ROLLBACK [WORK] TO [SAVEPOINT] name and
// SAVEPOINT name: statements that print no SQL on any backend (the data
// layer carries them out on the connection), read here from the tokens.
#include "platform/oracle/translator/translator.h"

#include <optional>
#include <string_view>

namespace korva::oracle {

// The translation of a transaction control statement; nullopt for any
// other text. A statement that starts as one and is malformed throws
// TranslationError with the token, its line and column.
std::optional<Translation> readTransactionControl(std::string_view oracleSql);

}  // namespace korva::oracle
