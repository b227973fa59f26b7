#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include "platform/oracle/translator/internal/grouping_sets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace korva::oracle::printing {

void PostgresPrinter::printQuery(const Query &q)
{
    const Hierarchy saved = hier_;
    hier_ = Hierarchy{};
    printQueryBody(q);
    hier_ = saved;
}

void PostgresPrinter::printQueryBody(const Query &q)
{
    if (q.select) {
        printSelect(*q.select, &q.orderBy, &q);
        return;
    }
    // The ORDER BY of a compound (or of a query in brackets) may name only
    // its columns, by position or name, never an expression under COLLATE:
    // the members' text items it sorts by carry COLLATE "C" instead, and so
    // do the columns of the result.
    std::set<std::size_t> sorted = std::move(sortedColumns_);
    sortedColumns_.clear();
    std::vector<std::string> names;
    bool starred = false;
    queryColumns(q, names, starred);
    for (const OrderItem &item : q.orderBy) {
        const std::optional<std::size_t> column = orderedColumn(*item.expr, names);
        if (column && *column < names.size())
            sorted.insert(*column);
    }
    const auto printTerm = [&](const Query &term) {
        sortedColumns_ = sorted;
        printQuery(term);
        sortedColumns_.clear();
    };
    if (q.terms.size() == 1 && q.setOps.empty()) {
        out_ += "SELECT * FROM (";
        printTerm(*q.terms.front());
        out_ += ") AS " + quote("__Q" + std::to_string(++counter_));
        printOrderBy(q.orderBy, false);
        return;
    }
    for (std::size_t i = 0; i < q.terms.size(); ++i) {
        if (i > 0) {
            const std::string &op = q.setOps[i - 1];
            out_ += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " ";
        }
        out_ += "(";
        printTerm(*q.terms[i]);
        out_ += ")";
    }
    printOrderBy(q.orderBy, false);
}

// collate: text keys sort by bytes (COLLATE "C"), as Oracle's binary
// sort does; `block` the query block they sort, whose text item a key names
// by its position or alias is sorted as that item under COLLATE "C".
void PostgresPrinter::printOrderBy(const std::vector<OrderItem> &items, bool collate,
                                   const Select *block)
{
    if (items.empty())
        return;
    out_ += " ORDER BY ";
    printOrderItems(items, true, collate, block);
}

// The item of `block` an ORDER BY key names by its position or alias.
const Expr *PostgresPrinter::namedItem(const Select *block, const Expr &key) const
{
    if (!block)
        return nullptr;
    std::vector<std::string> aliases;
    for (const SelectItem &item : block->items)
        aliases.push_back(item.alias ? item.alias->text : std::string());
    const std::optional<std::size_t> i = orderedColumn(key, aliases);
    if (!i || *i >= block->items.size()
        || std::any_of(block->items.begin(), block->items.begin() + *i + 1,
                       [](const SelectItem &item) { return item.star; }))
        return nullptr;
    return block->items[*i].expr.get();
}

void PostgresPrinter::printOrderItems(const std::vector<OrderItem> &items, bool positions,
                                      bool collate, const Select *block)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        const Expr &key = *items[i].expr;
        const Expr *item = collate ? namedItem(block, key) : nullptr;
        if (item && typeOf(*item) == KnownType::Text) {
            // ORDER BY 2 or ORDER BY alias of a text item: PostgreSQL takes
            // no COLLATE after a position or an output name, so the item
            // itself is the key.
            rownumItems_ = !groups(*block) && !block->connectBy;
            printExpr(*item);
            rownumItems_ = false;
            out_ += " COLLATE \"C\"";
        } else if (positions && key.kind == ExprKind::Number
                   && key.text.find_first_not_of("0123456789") == std::string::npos) {
            out_ += key.text;  // ORDER BY 2 names the second select item in both dialects
        } else {
            printExpr(key);
            // An alias stays the item's name: under COLLATE it would name a
            // column of FROM.
            if (collate && !item && typeOf(key) == KnownType::Text)
                out_ += " COLLATE \"C\"";
        }
        out_ += items[i].descending ? " DESC" : " ASC";
        out_ += nullsFirst(items[i]) ? " NULLS FIRST" : " NULLS LAST";
    }
}

void PostgresPrinter::printRowLimit(const RowLimit &limit)
{
    if (!limit.bound)
        return;
    out_ += " LIMIT ";
    const Expr &b = *limit.bound;
    if (b.kind == ExprKind::Number) {
        const long double v = std::strtold(b.text.c_str(), nullptr);
        const long double n = limit.op == "<="  ? std::floor(v)
                              : limit.op == "<" ? std::ceil(v) - 1
                                                : (v == 1 ? 1 : 0);
        out_ += std::to_string(static_cast<long long>(std::clamp(n, 0.0L, 1e18L)));
        return;
    }
    out_ += limit.op == "<=" ? "GREATEST(0, COALESCE(floor(" : "GREATEST(0, COALESCE(ceil(";
    printConverted(b, KnownType::Number);
    out_ += limit.op == "<=" ? "), 0))::bigint" : ") - 1, 0))::bigint";
}

void PostgresPrinter::printSelect(const Select &s, const std::vector<OrderItem> *orderBy,
                                  const Query *owner)
{
    const bool siblings = owner && owner->siblings;
    // The items a compound's ORDER BY sorts, before FROM's subqueries print
    // (past a * their positions would name other columns).
    std::set<std::size_t> sorted = std::move(sortedColumns_);
    sortedColumns_.clear();
    for (std::size_t i = 0; i < s.items.size(); ++i)
        if (s.items[i].star)
            sorted.erase(sorted.lower_bound(i), sorted.end());
    const bool outerRownum = rownumItems_;
    rownumItems_ = false;
    const Select *outerSelect = select_;
    select_ = &s;
    scopes_.push_back(scopeOf(s.from));
    std::vector<const TableRef *> entries;
    for (const TableRef &ref : s.from)
        if (!isDual(ref))
            entries.push_back(&ref);
    out_ += "SELECT ";
    if (s.distinct)
        out_ += "DISTINCT ";
    // FROM first (its subqueries decide the types of their columns),
    // spliced in after the items.
    std::string head = std::move(out_);
    std::vector<std::string> headBinds = std::move(binds_);
    out_.clear();
    binds_.clear();
    std::vector<const Expr *> filters;
    if (s.where)
        splitAnd(s.where.get(), filters);
    const RowLimit limit = takeRowLimit(s, orderBy, filters);
    if (siblings && groups(s))
        failAt(owner->orderLine, owner->orderColumn, "ORDER",
               "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
    if (s.connectBy)
        printHierarchicalFrom(s, entries, siblings ? orderBy : nullptr);
    else
        printFrom(entries, filters);
    if (entries.empty() && !s.connectBy)
        out_ += " FROM (SELECT 'X'::text AS \"DUMMY\") AS "
                + quote(s.from[0].alias ? s.from[0].alias->text : std::string("DUAL"));
    std::string from = std::move(out_);
    std::vector<std::string> fromBinds = std::move(binds_);
    out_ = std::move(head);
    binds_ = std::move(headBinds);
    printSelectItems(s, sorted);
    out_ += from;
    binds_.insert(binds_.end(), fromBinds.begin(), fromBinds.end());
    if (!filters.empty()) {
        out_ += " WHERE ";
        printAnded(out_, filters, [this](const Expr &f) { printCondition(f); });
    }
    printGroupBy(s, orderBy);
    printBlockOrder(s, orderBy, siblings);
    printRowLimit(limit);
    rememberSelectList(s, [this](const Expr &e) { return typeOf(e); });
    scopes_.pop_back();
    rownumItems_ = outerRownum;
    select_ = outerSelect;
}

// Each item AS its Oracle column name.
// sorted: the items a compound's ORDER BY sorts.
void PostgresPrinter::printSelectItems(const Select &s, const std::set<std::size_t> &sorted)
{
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        const SelectItem &item = s.items[i];
        if (item.star) {
            out_ += item.starOf.empty() ? std::string("*") : quote(starSource(item)) + ".*";
            continue;
        }
        rownumItems_ = !groups(s) && !s.connectBy;
        printExpr(*item.expr);
        rownumItems_ = false;
        if ((s.distinct || sorted.count(i) > 0) && typeOf(*item.expr) == KnownType::Text)
            out_ += " COLLATE \"C\"";
        out_ += " AS " + quote(item.oracleName);
    }
}

void PostgresPrinter::printGroupBy(const Select &s, const std::vector<OrderItem> *orderBy)
{
    if (!s.grouping.empty()) {
        out_ += " GROUP BY ";
        for (std::size_t i = 0; i < s.grouping.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printGroupingTerm(s, s.grouping[i]);
        }
    } else if (!s.groupBy.empty()) {
        out_ += " GROUP BY ";
        for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printExpr(*s.groupBy[i]);
        }
    }
    if (!s.groupBy.empty())
        printSortedTextKeys(s, orderBy);
    if (s.having) {
        out_ += " HAVING ";
        printCondition(*s.having);
    }
}

// A text key of a plain GROUP BY that ORDER BY sorts (under COLLATE "C")
// is a key once more under COLLATE "C", as ORDER BY writes it. The groups
// stay the same, since equality under a deterministic collation, as every
// database default is, compares the bytes; but PostgreSQL, which orders
// the keys of a GROUP BY by the ORDER BY only when every sort key is one of
// them, then sorts the rows once for both instead of twice.
void PostgresPrinter::printSortedTextKeys(const Select &s, const std::vector<OrderItem> *orderBy)
{
    if (!orderBy || s.distinct)
        return;
    for (const GroupingTerm &t : s.grouping)
        if (t.kind != GroupingTerm::Kind::Set || t.columns.empty())
            return;
    for (const OrderItem &item : *orderBy) {
        const Expr *named = namedItem(&s, *item.expr);
        const Expr &key = named ? *named : *item.expr;
        if (key.kind == ExprKind::Number || typeOf(key) != KnownType::Text || !isGroupKey(s, key))
            continue;
        out_ += ", ";
        printExpr(key);
        out_ += " COLLATE \"C\"";
    }
}

// ORDER BY of a query block: ORDER SIBLINGS BY (`siblings`), the walk's
// order of a hierarchical query without one, else the keys as written.
void PostgresPrinter::printBlockOrder(const Select &s, const std::vector<OrderItem> *orderBy,
                                      bool siblings)
{
    if (siblings) {
        // Depth first, each row's children in the order of the keys.
        out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__SORT\"";
    } else if (orderBy && orderBy->empty() && s.connectBy && !groups(s)) {
        // Oracle returns a hierarchy depth first, each row before its
        // children: the walk's path of row positions sorts that way.
        out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__PATH\"";
    } else if (orderBy) {
        // With DISTINCT the keys must be select items as written: the
        // items carry the collation instead.
        printOrderBy(*orderBy, !s.distinct, &s);
    }
}

// PostgreSQL's ROLLUP, CUBE and GROUPING SETS mean Oracle's.
void PostgresPrinter::printGroupingTerm(const Select &s, const GroupingTerm &t)
{
    using K = GroupingTerm::Kind;
    if (t.kind == K::Set) {
        if (t.columns.size() != 1)
            out_ += "(";
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printExpr(*s.groupBy[t.columns[i]]);
        }
        if (t.columns.size() != 1)
            out_ += ")";
        return;
    }
    out_ += t.kind == K::Rollup ? "ROLLUP (" : t.kind == K::Cube ? "CUBE (" : "GROUPING SETS (";
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printGroupingTerm(s, t.items[i]);
    }
    out_ += ")";
}

void PostgresPrinter::printTableRef(const TableRef &ref)
{
    if (ref.subquery) {
        out_ += "(";
        printQuery(*ref.subquery);
        out_ += ")";
        const bool plain = ref.subquery->select != nullptr;
        for (Source &src : scopes_.back().sources) {
            if (src.subquery == ref.subquery.get()) {
                src.derived = lastItems_;
                src.derivedKnown = plain && lastItemsKnown_;
            }
        }
        // PostgreSQL wants a name for every subquery in FROM.
        out_ += " AS " + quote(ref.alias ? ref.alias->text : "__S" + std::to_string(++counter_));
        return;
    }
    out_ += postgresObjectName(ref.name);
    if (ref.alias)
        out_ += " AS " + quote(ref.alias->text);
    else if (ref.name.size() > 1)
        out_ += " AS " + quote(ref.name.back().text);
}

// FROM of a query; conditions marked (+) move from the filters into the
// ON of a LEFT JOIN of the table they mark.
void PostgresPrinter::printFrom(const std::vector<const TableRef *> &entries,
                                std::vector<const Expr *> &filters)
{
    if (entries.empty())
        return;
    const std::optional<OuterJoins> outer = takeOuterJoins(entries, filters);
    out_ += " FROM ";
    if (!outer) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            printJoined(*entries[i], i == 0);
        return;
    }
    for (std::size_t k = 0; k < outer->order.size(); ++k) {
        const std::size_t i = outer->order[k];
        const std::vector<const Expr *> &on = outer->onOf[i];
        if (on.empty()) {
            // Comma joins become CROSS JOINs so that a later ON may name
            // any table before it.
            if (k > 0)
                out_ += " CROSS JOIN ";
            printTableRef(*entries[i]);
            continue;
        }
        out_ += " LEFT JOIN ";
        printTableRef(*entries[i]);
        out_ += " ON ";
        printAnded(out_, on, [this](const Expr &c) { printCondition(c); });
    }
}

void PostgresPrinter::printJoined(const TableRef &ref, bool first)
{
    if (!first) {
        switch (ref.join) {
        case TableRef::Join::Comma:
            out_ += " CROSS JOIN ";
            break;
        case TableRef::Join::Inner:
            out_ += " JOIN ";
            break;
        case TableRef::Join::Left:
            out_ += " LEFT JOIN ";
            break;
        case TableRef::Join::Right:
            out_ += " RIGHT JOIN ";
            break;
        case TableRef::Join::Full:
            out_ += " FULL JOIN ";
            break;
        case TableRef::Join::Cross:
            out_ += " CROSS JOIN ";
            break;
        }
    }
    printTableRef(ref);
    if (ref.on) {
        out_ += " ON ";
        printCondition(*ref.on);
    }
}

}  // namespace korva::oracle::printing
