#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include <algorithm>
#include <string>

namespace korva::oracle::printing {

// e, converted to `to` the way Oracle converts implicitly (an e whose
// type is known only when it runs through the overloaded conversions).
void PostgresPrinter::printConverted(const Expr &e, KnownType to)
{
    const KnownType from = typeOf(e);
    if (from == to || from == KnownType::Null || !isConcrete(to)) {
        if (from == KnownType::Null && isConcrete(to)) {
            out_ += std::string("CAST(NULL AS ") + castName(to) + ")";
            return;
        }
        printExpr(e);
        return;
    }
    out_ += to == KnownType::Number ? "korva_ora.to_number("
            : to == KnownType::Date ? "korva_ora.to_date("
                                    : "korva_ora.to_char(";
    printExpr(e);
    out_ += ")";
}

void PostgresPrinter::printComparison(const Expr &a, const std::string &op, const Expr &b)
{
    const std::string pgOp = op == "!=" || op == "^=" ? std::string("<>") : op;
    std::string left, right;
    if (blankPadded(a, b, left, right)) {
        out_ += "(" + stringLiteral(left) + "::text " + pgOp + " " + stringLiteral(right)
                + "::text COLLATE \"C\")";
        return;
    }
    KnownType ta = typeOf(a), tb = typeOf(b);
    const auto concreteOrNull = [](KnownType t) { return isConcrete(t) || t == KnownType::Null; };
    out_ += "(";
    if (!concreteOrNull(ta) || !concreteOrNull(tb)) {
        const KnownType known = concreteOrNull(ta) ? ta : tb;
        if (known != KnownType::Text && (concreteOrNull(ta) || concreteOrNull(tb))) {
            // One side is a number or a date: the other is read as one,
            // as the statement runs. (Against a text, the other side's
            // type decides: korva_ora.cmp below.)
            // The korva_ora conversions are overloaded for each type,
            // so PostgreSQL picks by what the other side turns out to be.
            printConverted(a, known);
            out_ += " " + pgOp + " ";
            printConverted(b, known);
        } else {
            out_ += "korva_ora.cmp(";
            printExpr(a);
            out_ += ", ";
            printExpr(b);
            out_ += ") " + pgOp + " 0";
        }
        out_ += ")";
        return;
    }
    const Comparison how = comparisonOf(ta, tb);
    printConverted(a, leftTarget(how));
    out_ += " " + pgOp + " ";
    printConverted(b, rightTarget(how));
    if (ta == KnownType::Text && tb == KnownType::Text)
        out_ += " COLLATE \"C\"";
    out_ += ")";
}

void PostgresPrinter::printCoalesce(const Expr &e)
{
    const KnownType first = typeOf(*e.args.at(0));
    if (first == KnownType::Text && e.parts[0].text == "COALESCE")
        for (const ExprPtr &a : e.args)
            if (typeOf(*a) == KnownType::Number)
                failAt(a->line, a->column, "COALESCE",
                       "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
    out_ += "COALESCE(";
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printConverted(*e.args[i], first);
    }
    out_ += ")";
}

// DECODE(x, s1, r1, ..., [default]): NULL matches NULL.
void PostgresPrinter::printDecode(const Expr &e)
{
    if (e.args.size() < 3)
        failAt(e.line, e.column, "DECODE", "DECODE takes at least three arguments");
    const KnownType search = typeOf(*e.args[1]);
    const KnownType result = typeOf(*e.args[2]);
    out_ += "CASE";
    std::size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2) {
        out_ += " WHEN ";
        printConverted(*e.args[0], search);
        // NULL matches NULL; against a literal, which is never NULL, a
        // plain = is the same test (a CASE takes unknown as no match).
        out_ += isNonNullLiteral(*e.args[i]) ? " = " : " IS NOT DISTINCT FROM ";
        printConverted(*e.args[i], search == KnownType::Null ? typeOf(*e.args[0]) : search);
        out_ += " THEN ";
        printConverted(*e.args[i + 1], result);
    }
    if (i < e.args.size()) {
        out_ += " ELSE ";
        printConverted(*e.args[i], result);
    }
    out_ += " END";
}

}  // namespace korva::oracle::printing
