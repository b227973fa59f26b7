#pragma once
// Prints a parsed Oracle statement as SQLite statements that give Oracle's
// results, with the ORA_ functions of functions.h standing in for Oracle's
// arithmetic, text and date rules (see docs/architecture.md, Oracle dialect).
#include "platform/oracle/ast.h"
#include "platform/oracle/translator.h"

namespace korva::oracle {

Translation printForSqlite(const ast::Statement &statement);

}  // namespace korva::oracle
