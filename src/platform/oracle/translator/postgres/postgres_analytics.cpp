// Analytic functions: the function, its arguments as Oracle converts
// them, and its window with Oracle's NULLS order, binary text order and
// frame. Counts and ranks come back as numeric, Oracle's NUMBER. LISTAGG is
// string_agg, which skips NULLs and gives NULL for none.
#include "platform/oracle/translator/internal/analytic_functions.h"
#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

namespace korva::oracle::printing {

void PostgresPrinter::printAnalytic(const Expr &e)
{
    const AnalyticFunction &f = checkAnalytic(e, [this](const Expr &x) { return typeOf(x); });
    const std::string name = f.name;
    const bool counted = name == "COUNT" || name == "ROW_NUMBER" || name == "RANK"
                         || name == "DENSE_RANK" || name == "NTILE";
    if (counted)
        out_ += "(";
    out_ += name + "(";
    if (e.star)
        out_ += "*";
    const KnownType value = e.args.empty() ? KnownType::Unknown : typeOf(*e.args[0]);
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        const Expr &arg = *e.args[i];
        // NTILE's buckets and LAG's offset are whole numbers: Oracle
        // truncates; the default comes back in the value's type.
        if (name == "NTILE" || ((name == "LAG" || name == "LEAD") && i == 1)) {
            out_ += "trunc(";
            printConverted(arg, KnownType::Number);
            out_ += ")::integer";
        } else if (i == 2) {
            printConverted(arg, value);
        } else {
            printConverted(arg,
                           name == "SUM" || name == "AVG" ? KnownType::Number : KnownType::Unknown);
            if ((name == "MIN" || name == "MAX") && typeOf(arg) == KnownType::Text)
                out_ += " COLLATE \"C\"";  // Oracle's binary order, not the database's
        }
    }
    out_ += ")";
    printWindow(*e.over);
    if (counted)
        out_ += ")::numeric";
}

void PostgresPrinter::printListagg(const Expr &e)
{
    out_ += "string_agg(NULLIF(";
    printConverted(*e.args[0], KnownType::Text);
    out_ += ", ''), ";
    if (e.args.size() > 1 && typeOf(*e.args[1]) == KnownType::Text)
        printExpr(*e.args[1]);
    else
        out_ += "''::text";  // no delimiter
    out_ += " ORDER BY ";
    printOrderItems(e.withinGroup, false);
    out_ += ")";
}

void PostgresPrinter::printWindow(const Window &w)
{
    writeWindow(
        out_, w, [&] { printArgs(w.partitionBy); }, [&] { printOrderItems(w.orderBy, false); },
        "::numeric");
}

}  // namespace korva::oracle::printing
