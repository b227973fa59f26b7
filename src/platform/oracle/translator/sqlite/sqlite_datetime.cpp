// EXTRACT(field FROM date): the field read with TO_CHAR's model element,
// as a number.
#include "platform/oracle/translator/internal/extract_fields.h"
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include <array>
#include <utility>

namespace korva::oracle::printing {

// Prints EXTRACT(field FROM x) as an integer cast of ORA_TO_CHAR over x converted to a date, using
// the TO_CHAR model element paired with the field. For example, EXTRACT(MONTH FROM d) prints
// CAST(ORA_TO_CHAR(d, 'MM') AS INTEGER).
void SqlitePrinter::printExtract(const Expr &e)
{
    checkExtract(e, typeOf(*e.args[0]));
    static constexpr std::array<std::pair<const char *, const char *>, 6> kElements = {{
        {"YEAR", "YYYY"},
        {"MONTH", "MM"},
        {"DAY", "DD"},
        {"HOUR", "HH24"},
        {"MINUTE", "MI"},
        {"SECOND", "SS"},
    }};
    for (const auto &[field, element] : kElements) {
        // The six field names differ, so at most one pair matches e.text and prints.
        if (e.text != field)
            continue;
        out_ += "CAST(ORA_TO_CHAR(";
        printConverted(*e.args[0], KnownType::Date);
        out_ += std::string(", '") + element + "') AS INTEGER)";
    }
}

}  // namespace korva::oracle::printing
