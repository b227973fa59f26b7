// Analytic functions: the function, its arguments as Oracle converts
// them, and its window with Oracle's NULLS order and frame; LISTAGG's
// ordered aggregate.
#include "platform/oracle/translator/internal/analytic_functions.h"
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include "platform/oracle/functions/internal/listagg_function.h"

namespace korva::oracle::printing {

void SqlitePrinter::printAnalytic(const Expr &e)
{
    const AnalyticFunction &f = checkAnalytic(e, [this](const Expr &x) { return typeOf(x); });
    const std::string name = f.name;
    out_ += name == "SUM" ? std::string("ORA_SUM(") : name + "(";
    if (e.star)
        out_ += "*";
    if (name == "NTILE" || name == "LAG" || name == "LEAD") {
        const KnownType value = typeOf(*e.args[0]);
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            const Expr &arg = *e.args[i];
            // NTILE's buckets and LAG's offset are whole numbers: Oracle
            // truncates; the default comes back in the value's type.
            const bool count = name == "NTILE" || i == 1;
            if (count && arg.kind == ExprKind::Number
                && arg.text.find_first_not_of("0123456789") == std::string::npos) {
                out_ += arg.text;
            } else if (count) {
                out_ += "CAST(";
                printConverted(arg, KnownType::Number);
                out_ += " AS INTEGER)";
            } else {
                printConverted(arg, i == 0 ? KnownType::Unknown : value);
            }
        }
    } else {
        printArgs(e.args);
    }
    out_ += ")";
    printWindow(*e.over);
}

// ORA_LISTAGG(text, delimiter, key, how, ...): SQLite's group_concat
// cannot order its values.
void SqlitePrinter::printListagg(const Expr &e)
{
    out_ += "ORA_LISTAGG(";
    printConverted(*e.args[0], KnownType::Text);
    out_ += ", ";
    if (e.args.size() > 1)
        printExpr(*e.args[1]);
    else
        out_ += "NULL";
    for (const OrderItem &key : e.withinGroup) {
        out_ += ", ";
        printExpr(*key.expr);
        out_ += ", "
                + std::to_string((key.descending ? kListaggDescending : 0)
                                 | (nullsFirst(key) ? kListaggNullsFirst : 0));
    }
    out_ += ")";
}

void SqlitePrinter::printWindow(const Window &w)
{
    writeWindow(
        out_, w, [&] { printArgs(w.partitionBy); }, [&] { printOrderItems(w.orderBy); }, "");
}

}  // namespace korva::oracle::printing
