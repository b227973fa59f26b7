// GROUP BY ROLLUP, CUBE and GROUPING SETS, which SQLite lacks: the UNION
// ALL of one query block per grouping set, under a SELECT that gives the
// columns their names and sorts the whole as ORDER BY says.
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include <cstdlib>
#include <string>

namespace korva::oracle::printing {
namespace {

// A SQLite statement of this many blocks is still quick to prepare.
constexpr std::size_t kMostGroupingSets = 64;

const char *const kNotHere = " beside ROLLUP, CUBE or GROUPING SETS is not supported on SQLite";

}  // namespace

void SqlitePrinter::printGroupingSets(const Query &q)
{
    const Select &s = *q.select;
    for (const SelectItem &item : s.items)
        if (item.star)
            failAt(s.line, s.column, "*", std::string("SELECT *") + kNotHere);
    const std::vector<GroupingSet> sets = groupingSets(s, kMostGroupingSets);
    // Each ORDER BY key is a select item (by position or alias) or an
    // expression every block computes as a column of its own.
    std::vector<const Expr *> hidden;
    std::vector<std::string> keyColumns;
    for (const OrderItem &item : q.orderBy) {
        const Expr &key = *item.expr;
        std::string column;
        if (key.kind == ExprKind::Number) {
            const std::size_t n = std::strtoul(key.text.c_str(), nullptr, 10);
            if (key.text.find_first_not_of("0123456789") != std::string::npos || n < 1
                || n > s.items.size())
                failAt(key.line, key.column, key.text,
                       "ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
            column = "__C" + std::to_string(n);
        } else if (key.kind == ExprKind::Column && key.parts.size() == 1) {
            for (std::size_t i = 0; i < s.items.size() && column.empty(); ++i)
                if (s.items[i].alias && s.items[i].alias->text == key.parts[0].text)
                    column = "__C" + std::to_string(i + 1);
        }
        if (column.empty()) {
            hidden.push_back(&key);
            column = "__K" + std::to_string(hidden.size());
        }
        keyColumns.push_back(column);
    }
    out_ += s.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (std::size_t i = 0; i < s.items.size(); ++i)
        out_ += (i > 0 ? ", " : "") + quote("__C" + std::to_string(i + 1)) + " AS "
                + quote(s.items[i].oracleName);
    out_ += " FROM (";
    GroupingBranch *outer = branch_;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (i > 0)
            out_ += " UNION ALL ";
        GroupingBranch branch{&s, &sets[i], &hidden, false};
        branch_ = &branch;
        printSelect(s, nullptr);
    }
    branch_ = outer;
    out_ += ")";
    for (std::size_t i = 0; i < keyColumns.size(); ++i) {
        const OrderItem &how = q.orderBy[i];
        out_ += (i > 0 ? ", " : " ORDER BY ") + quote(keyColumns[i])
                + (how.descending ? " DESC" : " ASC")
                + (nullsFirst(how) ? " NULLS FIRST" : " NULLS LAST");
    }
}

// After a block's items: the sort keys, and a count that makes the block
// of the empty set one row even when nothing else aggregates.
void SqlitePrinter::printBranchExtras(const Select &)
{
    for (std::size_t j = 0; j < branch_->hiddenKeys->size(); ++j) {
        out_ += ", ";
        branch_->substituting = true;
        printExpr(*(*branch_->hiddenKeys)[j]);
        branch_->substituting = false;
        out_ += " AS " + quote("__K" + std::to_string(j + 1));
    }
    out_ += ", COUNT(*) AS \"__N\"";
}

void SqlitePrinter::printBranchGroupBy(const Select &s)
{
    const GroupingSet &set = *branch_->set;
    for (std::size_t i = 0; i < set.size(); ++i) {
        out_ += i > 0 ? ", " : " GROUP BY ";
        printExpr(*s.groupBy[set[i]]);
    }
}

// In a block's items, HAVING and sort keys: a key outside the block's set
// is NULL, GROUPING(key) 1 for those and 0 for the others; an aggregate's
// arguments are the rows' own values.
bool SqlitePrinter::printGroupingKey(const Expr &e)
{
    const Select &s = *branch_->select;
    if (e.kind == ExprKind::Subquery || e.kind == ExprKind::Exists || e.kind == ExprKind::InQuery)
        failAt(e.line, e.column, e.kind == ExprKind::Exists ? "EXISTS" : "SELECT",
               std::string("A subquery") + kNotHere);
    if (e.kind == ExprKind::Call && e.over)
        failAt(e.line, e.column, dotted(e.parts), std::string("An analytic function") + kNotHere);
    if (e.kind == ExprKind::Call && e.parts.size() == 1 && !e.parts[0].quoted) {
        const std::string &name = e.parts[0].text;
        if (name == "GROUPING") {
            checkGrouping(e, &s);
            out_ += inGroupingSet(s, *branch_->set, *e.args[0]) ? "0" : "1";
            return true;
        }
        if (contains(kAggregates, name)) {
            branch_->substituting = false;
            printExpr(e);
            branch_->substituting = true;
            return true;
        }
    }
    if (!isGroupKey(s, e) || inGroupingSet(s, *branch_->set, e))
        return false;
    out_ += "NULL";
    return true;
}

}  // namespace korva::oracle::printing
