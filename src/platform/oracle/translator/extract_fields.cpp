#include "platform/oracle/translator/internal/extract_fields.h"

#include "platform/oracle/translator/internal/printer_support.h"

namespace korva::oracle::printing {

void checkExtract(const ast::Expr &e, KnownType source)
{
    const ast::Expr &from = *e.args[0];
    if (source == KnownType::Number || source == KnownType::Text)
        failAt(e.line, e.column, "EXTRACT", "EXTRACT needs a date or a timestamp");
    const bool timeOfDay = e.text == "HOUR" || e.text == "MINUTE" || e.text == "SECOND";
    const bool timestamp = from.kind == ast::ExprKind::Datetime && from.op == "TIMESTAMP";
    // SYSTIMESTAMP is a date here too (Oracle's has a time zone and
    // gives its hour in UTC).
    if (timeOfDay && !timestamp)
        failAt(e.line, e.column, "EXTRACT", "ORA-30076: invalid extract field for extract source");
}

}  // namespace korva::oracle::printing
