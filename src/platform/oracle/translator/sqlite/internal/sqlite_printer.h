#pragma once
// Prints a parsed Oracle statement as SQLite statements that give Oracle's
// results, with the ORA_ functions of functions.h standing in for Oracle's
// arithmetic, text and date rules (see docs/architecture.md, Oracle dialect).
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/internal/expression_types.h"
#include "platform/oracle/translator/translator.h"

namespace korva::oracle {

// A column whose declared type ("" when there is no such column) the
// translation relied on.
struct SchemaUse {
    std::string table;
    std::string column;
    std::string declared;
    bool operator==(const SchemaUse &) const = default;
};

// Column types come from `schema` when given; each one looked up is added
// to `uses`.
Translation printForSqlite(const ast::Statement &statement, const Schema *schema = nullptr,
                           std::vector<SchemaUse> *uses = nullptr);

}  // namespace korva::oracle
