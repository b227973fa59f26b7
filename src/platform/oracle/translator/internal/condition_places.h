#pragma once
// Oracle tells conditions from values. A condition (a comparison, LIKE, IN,
// BETWEEN, IS NULL, EXISTS, AND, OR, NOT, REGEXP_LIKE) stands in WHERE,
// HAVING, ON, START WITH, CONNECT BY, a CASE's WHEN or CHECK, or under AND,
// OR and NOT there, and nowhere a value is wanted (a select item, a
// function's argument, an operand, an ORDER BY or GROUP BY key, a value
// written by INSERT or UPDATE). SQLite would read it as 0 or 1 and
// PostgreSQL as a boolean, so the parser refuses it for both. A value where
// a condition is wanted is refused alike: SQLite would read it as true when
// nonzero, PostgreSQL refuse or cast it.
#include "platform/oracle/translator/internal/ast.h"

namespace korva::oracle {

// Refuses a condition where the statement wants a value, on every backend
// alike, at the token where Oracle's parser stops: REGEXP_LIKE at its name
// (ORA-00904), NOT and EXISTS (ORA-00936), any other condition at its
// operator, after its left operand, with what Oracle expected there
// (ORA-00907 inside brackets, ORA-00923 in a select item, ORA-00917 in
// VALUES, ORA-00905 in a CASE, ORA-00933 after ORDER BY, GROUP BY or SET);
// and a value where a condition is wanted at the token after it (ORA-00920).
void refuseConditionsAsValues(const ast::Statement &statement);

}  // namespace korva::oracle
