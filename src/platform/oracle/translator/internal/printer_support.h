#pragma once
// What every printer asks of a parsed statement, whatever SQL dialect it
// prints: standard SQL quoting, the statement's shape (conjuncts, columns,
// aggregates, the select list's names) and a ROWNUM limit read off WHERE.
// Nothing here writes dialect-specific text.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/translator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace korva::oracle::printing {

using ast::Call;
using ast::ColumnDef;
using ast::CreateIndex;
using ast::CreateTable;
using ast::Delete;
using ast::Expr;
using ast::ExprKind;
using ast::ExprPtr;
using ast::ForeignKey;
using ast::GroupingTerm;
using ast::Insert;
using ast::Name;
using ast::OrderItem;
using ast::Query;
using ast::Select;
using ast::SelectItem;
using ast::Statement;
using ast::TableConstraint;
using ast::TableRef;
using ast::Update;
using ast::Window;

// DECODE and CONNECT BY print an operand more than once, so nesting them
// could make a translation grow exponentially with the text: a translation
// past this size is refused.
inline constexpr std::size_t kMaxTranslatedSize = 4 << 20;

inline constexpr std::array kAggregates = {"SUM", "COUNT", "MIN", "MAX", "AVG", "LISTAGG"};

template <std::size_t N>
bool contains(const std::array<const char *, N> &list, const std::string &word)
{
    return std::any_of(list.begin(), list.end(), [&](const char *w) { return word == w; });
}

// --- names and literals -----------------------------------------------------
std::string quote(const std::string &name);
std::string stringLiteral(const std::string &text);
// [schema.]name as one object name: KORVA_VEN.PEDIDO is KORVA_VEN__PEDIDO.
std::string objectName(const std::vector<Name> &parts);
// The name as written, for error messages.
std::string dotted(const std::vector<Name> &parts);
[[noreturn]] void failAt(int line, int column, const std::string &token, const std::string &what);

// Oracle compares two text literals (both CHAR) with blank-padded
// semantics: the shorter is padded with blanks to the other's length first,
// so 'a' = 'a  ' holds. Any other pair, a VARCHAR2 column against a literal
// included, compares as written. Whether a and b are two (non-empty) text
// literals; if so their texts padded to one length.
bool blankPadded(const Expr &a, const Expr &b, std::string &left, std::string &right);

// Whether e is a literal that is never NULL: a number, a DATE or
// TIMESTAMP literal, a text other than '' (Oracle's NULL), either signed.
bool isNonNullLiteral(const Expr &e);

// Whether a sort key puts its NULLs first: as written, else as Oracle does,
// which sorts NULL as the greatest value (last ascending, first descending).
bool nullsFirst(const OrderItem &item);

// What a call is, once Oracle's rules on its arguments hold: * only inside
// COUNT, DISTINCT only inside an aggregate, neither in a routine's call
// (refused with the function's name where it stands). A routine is a
// dotted or quoted name; an analytic call has OVER or is a window-only
// function.
enum class CallShape { Routine, Analytic, Listagg, Grouping, Function };
CallShape checkCallShape(const Expr &e);

// --- the statement's shape --------------------------------------------------
bool isDual(const TableRef &ref);
std::string visibleName(const TableRef &ref);
void splitAnd(const Expr *e, std::vector<const Expr *> &out);
void collectColumns(const Expr *e, std::vector<const Expr *> &out);
bool containsOr(const Expr *e);
bool neverEmpty(const Expr &e);
// The operands of a chain of || in their order (a || (b || c): a, b, c).
void concatOperands(const Expr &e, std::vector<const Expr *> &out);
void queryColumns(const Query &q, std::vector<std::string> &columns, bool &starred);
bool isRownum(const Expr &e);
bool hasAggregate(const Expr *e);
bool groups(const Select &s);
// The position (from 0) of the column an ORDER BY key names by its number
// (ORDER BY 2, a whole number, maybe past the columns) or, with `names`,
// by its name (ORDER BY N: an item's alias in a query block, a column's
// name in a compound, whose keys name the first member's columns); none
// for any other key.
std::optional<std::size_t> orderedColumn(const Expr &key, const std::vector<std::string> &names);
// The select item an ORDER BY key stands for (its position or alias), or
// the key itself; a position past the items is ORA-01785.
const Expr &siblingKey(const Select &s, const Expr &key);
void collectPaths(const Expr *e, std::vector<const Expr *> &out);
bool isSingleRowByConstruction(const Query &q);

// WHERE ROWNUM <= n (also < n, = 1, n >= ROWNUM) as a top-level
// conjunct: Oracle numbers the rows that pass the other conditions and
// stops at n, before any grouping or sorting of the same query block.
struct RowLimit {
    const Expr *bound = nullptr;
    std::string op;  // ROWNUM <op> bound: "<=", "<" or "="
};

// Takes the ROWNUM limit out of `filters`; refuses one that Oracle would
// apply before sorting or grouping.
RowLimit takeRowLimit(const Select &s, const std::vector<OrderItem> *orderBy,
                      std::vector<const Expr *> &filters);

// Prints each condition through printOne, joined by " AND " (a WHERE's
// filters, a join's ON): the printers differ only in how one is printed.
template <typename PrintOne>
void printAnded(std::string &out, const std::vector<const ast::Expr *> &conditions,
                PrintOne printOne)
{
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (i > 0)
            out += " AND ";
        printOne(*conditions[i]);
    }
}

}  // namespace korva::oracle::printing
