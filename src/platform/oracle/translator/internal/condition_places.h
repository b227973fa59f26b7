#pragma once
// Oracle tells conditions from values: REGEXP_LIKE is a condition, so it
// stands in WHERE, HAVING, ON, START WITH, CONNECT BY, a CASE's WHEN or
// CHECK, or under AND, OR and NOT there, and nowhere a value is wanted (a
// select item, a function's argument, an operand of a comparison).
#include "platform/oracle/translator/internal/ast.h"

namespace korva::oracle {

// Refuses (ORA-00904 at its name) a condition-only function where the
// statement wants a value, on every backend alike.
void refuseConditionsAsValues(const ast::Statement &statement);

}  // namespace korva::oracle
