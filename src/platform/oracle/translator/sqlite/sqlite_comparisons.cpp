// Comparisons and conversions: Oracle's implicit conversions between
// numbers, texts and dates, printed where SQLite would compare otherwise;
// BETWEEN, IN, ||, NVL/COALESCE and DECODE.
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include <algorithm>
#include <optional>

namespace korva::oracle::printing {

// x [NOT] BETWEEN lo AND hi is x >= lo AND x <= hi, each with Oracle's
// conversions; SQLite's BETWEEN when both need at most a number.
void SqlitePrinter::printBetween(const Expr &e)
{
    const KnownType x = typeOf(*e.args[0]);
    const Comparison low = comparisonOf(x, typeOf(*e.args[1]));
    const Comparison high = comparisonOf(x, typeOf(*e.args[2]));
    std::string padded, unused;
    if (low == Comparison::AtRunTime || high == Comparison::AtRunTime
        || leftTarget(low) != leftTarget(high)
        || blankPadded(*e.args[0], *e.args[1], padded, unused)
        || blankPadded(*e.args[0], *e.args[2], padded, unused)) {
        out_ += e.negated ? "(NOT (" : "((";
        printComparison(*e.args[0], ">=", *e.args[1]);
        out_ += " AND ";
        printComparison(*e.args[0], "<=", *e.args[2]);
        out_ += "))";
        return;
    }
    out_ += "(";
    printConverted(*e.args[0], leftTarget(low));
    out_ += e.negated ? " NOT BETWEEN " : " BETWEEN ";
    printConverted(*e.args[1], rightTarget(low));
    out_ += " AND ";
    printConverted(*e.args[2], rightTarget(high));
    out_ += ")";
}

// x [NOT] IN (v1, ...) is x = v1 OR ..., each with Oracle's conversions.
void SqlitePrinter::printInList(const Expr &e)
{
    const KnownType x = typeOf(*e.args[0]);
    // Run-time decisions, x converted for some values only, or text
    // literals compared blank-padded.
    bool mixed = false;
    std::optional<KnownType> convertX;
    std::string padded, unused;
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        if (typeOf(*e.args[i]) == KnownType::Null)
            continue;
        const Comparison c = comparisonOf(x, typeOf(*e.args[i]));
        mixed = mixed || c == Comparison::AtRunTime || (convertX && *convertX != leftTarget(c))
                || blankPadded(*e.args[0], *e.args[i], padded, unused);
        convertX = leftTarget(c);
    }
    if (mixed) {
        out_ += e.negated ? "(NOT (" : "((";
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1)
                out_ += " OR ";
            printComparison(*e.args[0], "=", *e.args[i]);
        }
        out_ += "))";
        return;
    }
    out_ += "(";
    printConverted(*e.args[0], convertX.value_or(KnownType::Unknown));
    out_ += e.negated ? " NOT IN (" : " IN (";
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        if (i > 1)
            out_ += ", ";
        printConverted(*e.args[i], rightTarget(comparisonOf(x, typeOf(*e.args[i]))));
    }
    out_ += "))";
}

// a || b of two texts with SQLite's ||: Oracle reads a NULL as '' and
// gives NULL for an empty result.
void SqlitePrinter::printTextConcat(const Expr &e)
{
    const Expr &a = *e.args[0], &b = *e.args[1];
    const bool literal = neverEmpty(a) || neverEmpty(b);
    out_ += literal ? "(" : "NULLIF(";
    for (const Expr *side : {&a, &b}) {
        if (side == &b)
            out_ += " || ";
        if (neverEmpty(*side)) {
            printExpr(*side);
        } else {
            out_ += "COALESCE(";
            printExpr(*side);
            out_ += ", '')";
        }
    }
    out_ += literal ? ")" : ", '')";
}

// a <op> b with Oracle's implicit conversions: a text compared with a
// number is read as a number (ORA-01722 when it is none).
void SqlitePrinter::printComparison(const Expr &a, const std::string &op, const Expr &b)
{
    std::string left, right;
    if (blankPadded(a, b, left, right)) {
        out_ += "(" + stringLiteral(left) + " " + op + " " + stringLiteral(right) + ")";
        return;
    }
    Comparison how = comparisonOf(typeOf(a), typeOf(b));
    if (how == Comparison::AsWritten
        && (subqueryColumnAgainstText(a, b) || subqueryColumnAgainstText(b, a)))
        how = Comparison::AtRunTime;
    out_ += "(";
    if (how == Comparison::AtRunTime) {
        out_ += "ORA_CMP(";
        printExpr(a);
        out_ += ", ";
        printExpr(b);
        out_ += ") " + op + " 0)";
        return;
    }
    printConverted(a, leftTarget(how));
    out_ += " " + op + " ";
    printConverted(b, rightTarget(how));
    out_ += ")";
}

// A column of a FROM subquery compared with a text literal that is no
// whole number. The column's type is unknown here (a * or a compound
// subquery), and
// SQLite's affinity converts only whole numbers: a NUMBER column against
// 'abc' would find nothing instead of failing, a DATE column would
// compare its stored text with '01/02/2024'. ORA_CMP converts the text
// by the value it meets, as Oracle converts by the column's type.
bool SqlitePrinter::subqueryColumnAgainstText(const Expr &column, const Expr &text) const
{
    if (text.kind != ExprKind::String || text.text.empty() || !numericLiteral(text.text).empty()
        || column.kind != ExprKind::Column || typeOf(column) != KnownType::Column
        || scopes_.empty())
        return false;
    if (column.parts.size() == 2) {
        const Source *src = findSource(column.parts[0].text);
        return src && src->table.empty();
    }
    const std::vector<Source> &sources = scopes_.back().sources;
    return column.parts.size() == 1 && !sources.empty()
           && std::all_of(sources.begin(), sources.end(),
                          [](const Source &src) { return src.table.empty(); });
}

// e converted to `to` (Number or Text) when its own type may differ;
// anything else prints e as it stands.
void SqlitePrinter::printConverted(const Expr &e, KnownType to)
{
    const KnownType from = typeOf(e);
    if (to == from || from == KnownType::Null || from == KnownType::Column || !isConcrete(to)) {
        printExpr(e);
        return;
    }
    if (to == KnownType::Number && e.kind == ExprKind::String) {
        const std::string literal = numericLiteral(e.text);
        if (!literal.empty()) {
            out_ += literal;
            return;
        }
    }
    out_ += to == KnownType::Number ? "ORA_TO_NUMBER("
            : to == KnownType::Text ? "ORA_TO_CHAR("
                                    : "ORA_AS_DATE(";
    printExpr(e);
    out_ += ")";
}

// NVL(a, b) and COALESCE(a, ...) return the type of a: the others are
// converted to it. COALESCE refuses a number after a text (ORA-00932).
void SqlitePrinter::printCoalesce(const Expr &e)
{
    const KnownType first = typeOf(*e.args.at(0));
    if (first == KnownType::Text && e.parts[0].text == "COALESCE") {
        for (const ExprPtr &a : e.args) {
            if (typeOf(*a) == KnownType::Number)
                failAt(a->line, a->column, "COALESCE",
                       "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
        }
    }
    out_ += "COALESCE(";
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printConverted(*e.args[i], first);
    }
    out_ += ")";
}

// DECODE(x, s1, r1, ..., [default]): NULL matches NULL, hence IS.
void SqlitePrinter::printDecode(const Expr &e)
{
    if (e.args.size() < 3)
        failAt(e.line, e.column, "DECODE", "DECODE takes at least three arguments");
    // The expression and every search value are compared in the type of
    // the first search value; every result is returned in the type of
    // the first result (DECODE in the SQL Language Reference).
    const KnownType search = typeOf(*e.args[1]);
    const KnownType result = typeOf(*e.args[2]);
    out_ += "CASE";
    std::size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2) {
        out_ += " WHEN ";
        printConverted(*e.args[0], search);
        out_ += " IS ";
        printConverted(*e.args[i], search);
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
