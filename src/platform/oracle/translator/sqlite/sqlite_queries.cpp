// Query blocks: compound queries, the select list, FROM with joins and
// (+) outer joins, ORDER BY, ROWNUM limits, scalar subqueries.
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace korva::oracle::printing {

void SqlitePrinter::printQuery(const Query &q)
{
    // A nested query must not inherit the enclosing hierarchy's column redirection, so hier_ is
    // reset and restored on the way out.
    const Hierarchy saved = hier_;
    hier_ = Hierarchy{};
    if (q.select && !q.select->grouping.empty()) {
        printGroupingSets(q);
    } else if (q.select) {
        printSelect(*q.select, &q.orderBy, &q);
    } else if (q.terms.size() == 1 && q.setOps.empty()) {
        out_ += "SELECT * FROM (";
        printQuery(*q.terms.front());
        out_ += ")";
        printOrderBy(q.orderBy);
    } else {
        // setOps[i - 1] joins term i-1 and term i. A term with its own ORDER BY, grouping sets or
        // no select block is wrapped as a subquery, keeping its clauses inside it.
        for (std::size_t i = 0; i < q.terms.size(); ++i) {
            if (i > 0) {
                const std::string &op = q.setOps[i - 1];
                out_ += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " ";
            }
            const Query &term = *q.terms[i];
            if (term.select && term.orderBy.empty() && term.select->grouping.empty()) {
                printSelect(*term.select, nullptr);
            } else {
                out_ += "SELECT * FROM (";
                printQuery(term);
                out_ += ")";
            }
        }
        printOrderBy(q.orderBy);
    }
    hier_ = saved;
}

void SqlitePrinter::printOrderBy(const std::vector<OrderItem> &items)
{
    if (items.empty())
        return;
    out_ += " ORDER BY ";
    printOrderItems(items);
}

void SqlitePrinter::printOrderItems(const std::vector<OrderItem> &items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printOrderItem(*items[i].expr, items[i]);
    }
}

// `key` sorted the way `how` says.
void SqlitePrinter::printOrderItem(const Expr &key, const OrderItem &how)
{
    printExpr(key);
    out_ += how.descending ? " DESC" : " ASC";
    out_ += nullsFirst(how) ? " NULLS FIRST" : " NULLS LAST";
}

// owner: the query whose ORDER BY is *orderBy, when it has one.
void SqlitePrinter::printSelect(const Select &s, const std::vector<OrderItem> *orderBy,
                                const Query *owner)
{
    // Every piece of printer state saved here is restored at the end, so a select nested in an
    // item or in FROM leaves the outer select's printing intact.
    const bool siblings = owner && owner->siblings;
    const bool outerRownum = rownumItems_;  // an enclosing select item's
    rownumItems_ = false;
    const Select *outerSelect = select_;
    select_ = &s;
    // The branch is kept only for the select it belongs to. A subquery inside that select prints
    // with branch_ null.
    GroupingBranch *branch = branch_ && branch_->select == &s ? branch_ : nullptr;
    GroupingBranch *outerBranch = branch_;
    branch_ = branch;  // a subquery prints as it stands
    scopes_.push_back(scopeOf(s.from));
    std::vector<const TableRef *> entries;
    for (const TableRef &ref : s.from) {
        if (!isDual(ref))
            entries.push_back(&ref);
    }
    out_ += "SELECT ";
    if (s.distinct)
        out_ += "DISTINCT ";
    // The FROM clause of a hierarchical query decides what LEVEL is, so
    // print it first into a side buffer and splice it after the items.
    std::string head = std::move(out_);
    // The items are printed after FROM but placed before it. The head's binds are set aside so the
    // placeholders still line up after the splice.
    std::vector<std::string> headBinds = std::move(binds_);
    out_.clear();
    binds_.clear();
    std::vector<const Expr *> filters;
    if (s.where)
        splitAnd(s.where.get(), filters);
    // takeRowLimit may remove ROWNUM conditions from filters, so it runs before FROM and WHERE use
    // them.
    const RowLimit limit = takeRowLimit(s, orderBy, filters);
    if (siblings && groups(s))
        failAt(owner->orderLine, owner->orderColumn, "ORDER",
               "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
    if (s.connectBy)
        printHierarchicalFrom(s, entries, siblings ? orderBy : nullptr);
    else
        printFrom(entries, filters);
    // entries is empty only when every FROM entry was DUAL.
    if (entries.empty() && !s.connectBy) {
        // DUAL alone: Oracle's one-row table with its one column.
        out_ += " FROM (SELECT 'X' AS \"DUMMY\") AS "
                + quote(s.from[0].alias ? s.from[0].alias->text : std::string("DUAL"));
    }
    std::string from = std::move(out_);
    std::vector<std::string> fromBinds = std::move(binds_);
    out_ = std::move(head);
    binds_ = std::move(headBinds);
    printSelectItems(s);
    out_ += from;
    // The binds follow the text order: items, then FROM, then WHERE and later clauses.
    binds_.insert(binds_.end(), fromBinds.begin(), fromBinds.end());
    if (!filters.empty()) {
        out_ += " WHERE ";
        printAnded(out_, filters, [this](const Expr &f) { printExpr(f); });
    }
    if (branch) {
        printBranchGroupBy(s);
    } else if (!s.groupBy.empty()) {
        out_ += " GROUP BY ";
        for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printExpr(*s.groupBy[i]);
        }
    }
    if (s.having) {
        out_ += " HAVING ";
        if (branch)
            branch->substituting = true;
        printExpr(*s.having);
        if (branch)
            branch->substituting = false;
    }
    if (siblings) {
        // Depth first, each row's children in the order of the keys.
        out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__SORT\"";
    } else if (orderBy && orderBy->empty() && s.connectBy && !groups(s)) {
        // Oracle returns a hierarchy depth first, each row before its
        // children; the walk's path of rowids sorts that way (',' sorts
        // before the digits).
        out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__PATH\"";
    } else if (orderBy) {
        printOrderBy(*orderBy);
    }
    printRowLimit(limit);
    // The list is recorded after ORDER BY and the limit, once every item has been printed.
    rememberSelectList(s, [this](const Expr &e) { return typeOf(e); });
    scopes_.pop_back();
    rownumItems_ = outerRownum;
    select_ = outerSelect;
    branch_ = outerBranch;
}

// Each item AS its Oracle column name.
void SqlitePrinter::printSelectItems(const Select &s)
{
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        const SelectItem &item = s.items[i];
        if (item.star) {
            if (item.starOf.empty()) {
                out_ += "*";
            } else {
                out_ += quote(starSource(item)) + ".*";
            }
            continue;
        }
        // ROWNUM is allowed only while this item's own expression is printed, and is switched off
        // again right after.
        rownumItems_ = !groups(s) && !s.connectBy;
        if (branch_)
            branch_->substituting = true;
        printExpr(*item.expr);
        if (branch_)
            branch_->substituting = false;
        rownumItems_ = false;
        // Inside a branch, items are named __C1, __C2 and so on, and printGroupingSets' outer
        // select renames them.
        out_ += " AS " + quote(branch_ ? "__C" + std::to_string(i + 1) : item.oracleName);
    }
    if (branch_)
        printBranchExtras(s);
}

// A literal bound becomes a fixed LIMIT. "<= 2.5" gives 2, "< 2.5" gives ceil(2.5)-1 = 2, and "<
// 3" gives 2. Any other operator gives 1 for a bound of 1 and 0 otherwise. "< 0" gives -1, which
// is clamped to 0.
void SqlitePrinter::printRowLimit(const RowLimit &limit)
{
    if (!limit.bound)
        return;
    out_ += " LIMIT ";
    const Expr &b = *limit.bound;
    if (b.kind == ExprKind::Number) {
        const long double v = std::strtold(b.text.c_str(), nullptr);
        long double n = limit.op == "<="  ? std::floor(v)
                        : limit.op == "<" ? std::ceil(v) - 1
                                          : (v == 1 ? 1 : 0);
        out_ += std::to_string(static_cast<long long>(std::clamp(n, 0.0L, 1e18L)));
        return;
    }
    // A non-literal bound is computed at run time. With "<=" it becomes MAX(0,
    // COALESCE(ORA_FLOOR(b), 0)), and with any other operator ORA_CEIL(b) - 1 is used. A NULL
    // bound gives 0.
    out_ += limit.op == "<=" ? "MAX(0, COALESCE(ORA_FLOOR(" : "MAX(0, COALESCE(ORA_CEIL(";
    printExpr(b);
    out_ += limit.op == "<=" ? "), 0))" : ") - 1, 0))";
}

void SqlitePrinter::printTableRef(const TableRef &ref)
{
    if (ref.subquery) {
        out_ += "(";
        printQuery(*ref.subquery);
        out_ += ")";
        const bool plain = ref.subquery->select != nullptr;
        for (Source &src : scopes_.back().sources) {
            // The derived table's select list from lastItems_ goes to every source built from this
            // subquery. It counts as known only when the subquery is a plain select.
            if (src.subquery == ref.subquery.get()) {
                src.derived = lastItems_;
                src.derivedKnown = plain && lastItemsKnown_;
            }
        }
        if (ref.alias)
            out_ += " AS " + quote(ref.alias->text);
        return;
    }
    out_ += quote(objectName(ref.name));
    // A schema-qualified table keeps its bare name as alias, so that the
    // statement may still name it TABLE.COLUMN.
    if (ref.alias)
        out_ += " AS " + quote(ref.alias->text);
    else if (ref.name.size() > 1)
        out_ += " AS " + quote(ref.name.back().text);
}

// FROM of a query; conditions marked (+) move from the filters into the
// ON of a LEFT JOIN of the table they mark.
void SqlitePrinter::printFrom(const std::vector<const TableRef *> &entries,
                              std::vector<const Expr *> &filters)
{
    if (entries.empty())
        return;
    const std::optional<OuterJoins> outer = takeOuterJoins(entries, filters);
    out_ += " FROM ";
    // Without (+) conditions, the entries print in written order with their own join keywords.
    if (!outer) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            printJoined(*entries[i], i == 0);
        return;
    }
    // outer->order sets the print order. An entry with no collected conditions joins as written;
    // the others become LEFT JOINs on their conditions.
    for (std::size_t k = 0; k < outer->order.size(); ++k) {
        const std::size_t i = outer->order[k];
        const std::vector<const Expr *> &on = outer->onOf[i];
        if (on.empty()) {
            printJoined(*entries[i], k == 0);
            continue;
        }
        out_ += " LEFT JOIN ";
        printTableRef(*entries[i]);
        out_ += " ON ";
        printAnded(out_, on, [this](const Expr &c) { printExpr(c); });
    }
}

void SqlitePrinter::printJoined(const TableRef &ref, bool first)
{
    if (!first) {
        switch (ref.join) {
        case TableRef::Join::Comma:
            out_ += ", ";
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
        printExpr(*ref.on);
    }
}

// Oracle fails a scalar subquery that finds more than one row
// (ORA-01427) where SQLite would quietly take the first.
void SqlitePrinter::printScalarSubquery(const Query &q)
{
    std::vector<std::string> columns;
    bool starred = false;
    queryColumns(q, columns, starred);
    // Parentheses alone are used when the query yields one row by construction. They are also used
    // when its columns are unknown (a star) or it has more than one column.
    if (isSingleRowByConstruction(q) || starred || columns.size() != 1) {
        out_ += "(";
        printQuery(q);
        out_ += ")";
        return;
    }
    // LIMIT 2 reads at most two rows. Two rows raise ORA-01427. One row returns its value through
    // MAX, and zero rows give COUNT 0 and a NULL result.
    out_ +=
        "(SELECT CASE WHEN COUNT(*) > 1 THEN ORA_X_RAISE('ORA-01427: single-row subquery returns more than "
        "one row') ELSE MAX("
        + quote(columns.front()) + ") END FROM (";
    printQuery(q);
    out_ += " LIMIT 2))";
}

}  // namespace korva::oracle::printing
