#pragma once
// EXTRACT(field FROM source) as Oracle allows it, for every printer.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/internal/expression_types.h"

namespace korva::oracle::printing {

// Refuses an EXTRACT Oracle refuses, or one whose answer here would not be
// Oracle's. A DATE has only YEAR, MONTH and DAY ("EXTRACT (datetime)" in
// the SQL Language Reference: HOUR from a DATE is ORA-30076); HOUR, MINUTE
// and SECOND come from a TIMESTAMP literal. A text or a number is no
// datetime. `source` is the type of the source as the printer knows it.
void checkExtract(const ast::Expr &e, KnownType source);

}  // namespace korva::oracle::printing
