/*
 * Shared helpers for the printers: quoting of identifiers and literals, classification of
 * expressions and calls, flattening of AND and || chains, and the reading of ROWNUM limits and
 * ORDER BY positions. Most helpers walk an Expr tree through its args, operand and elseExpr
 * recursively. Shape errors are raised through failAt as a TranslationError that carries the
 * position of the token. Helpers that fill an output vector append to it and never clear it first.
 */
#include "platform/oracle/translator/internal/printer_support.h"

#include "platform/oracle/translator/internal/analytic_functions.h"

#include <limits>
#include <string>

namespace korva::oracle::printing {

std::string quote(const std::string &name)
{
    // Each embedded double quote is doubled, so a"b becomes "a""b".
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string stringLiteral(const std::string &text)
{
    // Each embedded apostrophe is doubled, so it's becomes 'it''s'.
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// Joins the parts with "__", so KORVA_VEN.PEDIDO becomes KORVA_VEN__PEDIDO, the form
// schemaAndTable splits again.
std::string objectName(const std::vector<Name> &parts)
{
    std::string out;
    for (const Name &p : parts) {
        if (!out.empty())
            out += "__";
        out += p.text;
    }
    return out;
}

CallShape checkCallShape(const Expr &e)
{
    // The call needs at least one name part. A dotted or quoted name is a routine, so it takes
    // neither * nor DISTINCT. A bare name allows * only for COUNT and DISTINCT only for
    // aggregates.
    if (e.parts.size() > 1 || e.parts[0].quoted) {
        if (e.star || e.distinct)
            failAt(e.line, e.column, dotted(e.parts), "Unexpected * or DISTINCT in a routine call");
        return CallShape::Routine;
    }
    const std::string &name = e.parts[0].text;
    if ((e.star && name != "COUNT") || (e.distinct && !contains(kAggregates, name)))
        failAt(e.line, e.column, name, "Unexpected * or DISTINCT in the arguments of a function");
    if (e.over || isWindowOnly(name))
        return CallShape::Analytic;
    if (name == "LISTAGG")
        return CallShape::Listagg;
    if (name == "GROUPING")
        return CallShape::Grouping;
    return CallShape::Function;
}

bool isNonNullLiteral(const Expr &e)
{
    switch (e.kind) {
    case ExprKind::Number:
    case ExprKind::Datetime:
        return true;
    // An empty string literal does not count as non-null.
    case ExprKind::String:
        return !e.text.empty();
    case ExprKind::Unary:
        return (e.op == "-" || e.op == "+") && isNonNullLiteral(*e.args[0]);
    default:
        return false;
    }
}

bool blankPadded(const Expr &a, const Expr &b, std::string &left, std::string &right)
{
    if (a.kind != ExprKind::String || b.kind != ExprKind::String || a.text.empty()
        || b.text.empty())
        return false;
    // Padding bytes is padding characters: the texts agree up to where the
    // shorter ends, so the comparison is decided by the longer one's rest
    // against blanks either way.
    const std::size_t length = std::max(a.text.size(), b.text.size());
    // For example, 'ab' against 'abc' gives "ab " and "abc", so the two compare at equal length.
    left = a.text + std::string(length - a.text.size(), ' ');
    right = b.text + std::string(length - b.text.size(), ' ');
    return true;
}

bool nullsFirst(const OrderItem &item)
{
    // Without NULLS FIRST or LAST, nulls sort as the largest value: first under DESC and last
    // under ASC.
    if (item.nulls == OrderItem::Nulls::Default)
        return item.descending;
    return item.nulls == OrderItem::Nulls::First;
}

bool isDual(const TableRef &ref)
{
    if (ref.subquery || ref.name.empty() || ref.name.back().quoted
        || ref.name.back().text != "DUAL")
        return false;
    // Matches DUAL or SYS.DUAL written unquoted. A quoted "DUAL" or another schema's DUAL is a
    // real table.
    return ref.name.size() == 1 || (!ref.name[0].quoted && ref.name[0].text == "SYS");
}

[[noreturn]] void failAt(int line, int column, const std::string &token, const std::string &what)
{
    throw TranslationError(what, token, line, column);
}

std::string dotted(const std::vector<Name> &parts)
{
    std::string out;
    for (const Name &p : parts) {
        if (!out.empty())
            out += '.';
        out += p.quoted ? quote(p.text) : p.text;
    }
    return out;
}

void splitAnd(const Expr *e, std::vector<const Expr *> &out)
{
    // Nested ANDs flatten left to right, so (a AND b) AND c gives [a, b, c]. An OR stays as one
    // item.
    if (e->kind == ExprKind::Binary && e->op == "AND") {
        splitAnd(e->args[0].get(), out);
        splitAnd(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

// Column references of an expression, not descending into subqueries.
void collectColumns(const Expr *e, std::vector<const Expr *> &out)
{
    if (!e)
        return;
    if (e->kind == ExprKind::Column)
        out.push_back(e);
    for (const ExprPtr &a : e->args)
        collectColumns(a.get(), out);
    collectColumns(e->operand.get(), out);
    collectColumns(e->elseExpr.get(), out);
}

bool containsOr(const Expr *e)
{
    if (!e)
        return false;
    if (e->kind == ExprKind::Binary && e->op == "OR")
        return true;
    return std::any_of(e->args.begin(), e->args.end(),
                       [](const ExprPtr &a) { return containsOr(a.get()); })
           || containsOr(e->operand.get()) || containsOr(e->elseExpr.get());
}

// Whether a text expression is never NULL: a literal, or || with one.
bool neverEmpty(const Expr &e)
{
    if (e.kind == ExprKind::String)
        return !e.text.empty();
    return e.kind == ExprKind::Binary && e.op == "||"
           && (neverEmpty(*e.args[0]) || neverEmpty(*e.args[1]));
}

void concatOperands(const Expr &e, std::vector<const Expr *> &out)
{
    if (e.kind != ExprKind::Binary || e.op != "||") {
        out.push_back(&e);
        return;
    }
    // Left-first recursion keeps the order, so a || b || c gives [a, b, c].
    concatOperands(*e.args[0], out);
    concatOperands(*e.args[1], out);
}

void queryColumns(const Query &q, std::vector<std::string> &columns, bool &starred)
{
    if (q.select) {
        for (const SelectItem &item : q.select->items) {
            if (item.star)
                starred = true;
            columns.push_back(item.oracleName);
        }
    } else if (!q.terms.empty()) {
        // A compound's column names come from its first term, followed recursively. starred is
        // only ever set to true, so the caller must initialise it.
        queryColumns(*q.terms.front(), columns, starred);
    }
}

bool isRownum(const Expr &e)
{
    return e.kind == ExprKind::Column && e.parts.size() == 1 && !e.parts[0].quoted
           && e.parts[0].text == "ROWNUM";
}

bool hasAggregate(const Expr *e)
{
    if (!e)
        return false;
    // A windowed aggregate (with OVER) returns a value per row, so it does not make the block
    // group.
    if (e->kind == ExprKind::Call && !e->over && e->parts.size() == 1
        && contains(kAggregates, e->parts[0].text))
        return true;
    return std::any_of(e->args.begin(), e->args.end(),
                       [](const ExprPtr &a) { return hasAggregate(a.get()); })
           || hasAggregate(e->operand.get()) || hasAggregate(e->elseExpr.get());
}

bool groups(const Select &s)
{
    return !s.groupBy.empty() || s.having || s.distinct
           || std::any_of(s.items.begin(), s.items.end(),
                          [](const SelectItem &i) { return hasAggregate(i.expr.get()); });
}

RowLimit takeRowLimit(const Select &s, const std::vector<OrderItem> *orderBy,
                      std::vector<const Expr *> &filters)
{
    // The same comparison with ROWNUM on the left: 10 >= ROWNUM is read as ROWNUM <= 10.
    static const std::array<std::pair<const char *, const char *>, 5> mirrored = {{
        {"<=", ">="},
        {"<", ">"},
        {"=", "="},
        {">=", "<="},
        {">", "<"},
    }};
    RowLimit limit;
    std::vector<const Expr *> kept;
    for (const Expr *f : filters) {
        const bool binary = f->kind == ExprKind::Binary && f->args.size() == 2;
        const bool left = binary && isRownum(*f->args[0]);
        const bool right = binary && isRownum(*f->args[1]);
        std::string op = f->op;
        if (right) {
            for (const auto &[from, to] : mirrored) {
                if (op == from)
                    op = to;
            }
        }
        // left == right covers a comparison with no ROWNUM and one with ROWNUM on both sides.
        // After mirroring, only <=, < and = bound the rows, so a condition such as ROWNUM > 5
        // stays a filter.
        if (left == right || (op != "<=" && op != "<" && op != "=")) {
            kept.push_back(f);
            continue;
        }
        const Expr &rownum = *f->args[left ? 0 : 1];
        const Expr *bound = f->args[left ? 1 : 0].get();
        if (limit.bound)
            failAt(rownum.line, rownum.column, "ROWNUM", "Only one ROWNUM limit per query");
        if ((orderBy && !orderBy->empty()) || groups(s) || s.connectBy)
            failAt(rownum.line, rownum.column, "ROWNUM",
                   "A ROWNUM limit with ORDER BY, GROUP BY, DISTINCT, an aggregate or "
                   "CONNECT BY in the same query is not supported; limit an ordered "
                   "subquery instead");
        if (op == "=" && bound->kind != ExprKind::Number)
            failAt(rownum.line, rownum.column, "ROWNUM", "ROWNUM = needs a number");
        limit = RowLimit{bound, op};
    }
    // The ROWNUM condition taken as the limit leaves the filters; all the others stay in their
    // original order.
    filters = kept;
    return limit;
}

std::string visibleName(const TableRef &ref)
{
    if (ref.alias)
        return ref.alias->text;
    return ref.name.empty() ? std::string() : ref.name.back().text;
}

// A key of ORDER SIBLINGS BY: a select-list position or alias stands
// for that item's expression, anything else for itself.
std::optional<std::size_t> orderedColumn(const Expr &key, const std::vector<std::string> &names)
{
    // Only 1 to 5 digits count as a position: "2" gives index 1. "0", "2.5" or "123456" give
    // SIZE_MAX, which callers' range checks reject. So a number never yields nullopt.
    if (key.kind == ExprKind::Number) {
        const bool whole = !key.text.empty() && key.text.size() < 6
                           && std::all_of(key.text.begin(), key.text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
        const std::size_t n = whole ? static_cast<std::size_t>(std::stoi(key.text)) : 0;
        return n > 0 ? n - 1 : std::numeric_limits<std::size_t>::max();
    }
    // An alias matches only a single unquoted-form name, compared exactly against the given names.
    if (key.kind == ExprKind::Column && key.parts.size() == 1) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == key.parts[0].text)
                return i;
        }
    }
    return std::nullopt;
}

const Expr &siblingKey(const Select &s, const Expr &key)
{
    std::vector<std::string> aliases;
    for (const SelectItem &item : s.items)
        aliases.push_back(item.alias ? item.alias->text : std::string());
    const std::optional<std::size_t> i = orderedColumn(key, aliases);
    if (!i)
        return key;
    // A position past the list, a number that is not a position, or a position naming a * item
    // (which has no expr) raises ORA-01785.
    if (*i >= s.items.size() || !s.items[*i].expr)
        failAt(key.line, key.column, key.text,
               "ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
    return *s.items[*i].expr;
}

// SYS_CONNECT_BY_PATH calls of an expression, not inside subqueries.
void collectPaths(const Expr *e, std::vector<const Expr *> &out)
{
    if (!e)
        return;
    if (e->kind == ExprKind::Call && e->parts.size() == 1 && !e->parts[0].quoted
        && e->parts[0].text == "SYS_CONNECT_BY_PATH") {
        // Once a call matches, its arguments are not searched further, so a nested
        // SYS_CONNECT_BY_PATH inside one is not collected.
        if (e->args.size() != 2)
            failAt(e->line, e->column, "SYS_CONNECT_BY_PATH",
                   "SYS_CONNECT_BY_PATH takes two arguments");
        out.push_back(e);
        return;
    }
    for (const ExprPtr &a : e->args)
        collectPaths(a.get(), out);
    collectPaths(e->operand.get(), out);
    collectPaths(e->elseExpr.get(), out);
}

bool isSingleRowByConstruction(const Query &q)
{
    // Without GROUP BY, a first item that is a plain aggregate makes the block return exactly one
    // row. Only the first item is looked at.
    if (!q.select || !q.select->groupBy.empty() || q.select->items.empty())
        return false;
    const SelectItem &first = q.select->items.front();
    return first.expr && first.expr->kind == ExprKind::Call && !first.expr->over
           && first.expr->parts.size() == 1 && contains(kAggregates, first.expr->parts[0].text);
}

}  // namespace korva::oracle::printing
