/*
 * Translates Oracle START WITH / CONNECT BY queries into PostgreSQL recursive CTEs, plus the
 * pseudo-columns and operators that read a walk. printHierarchicalFrom builds the walk over one
 * table and stores a Walk in the current scope. The Walk holds the outer alias, table, CONNECT BY
 * condition and the SYS_CONNECT_BY_PATH calls found in the select list and WHERE. printPath,
 * printRoot and printIsLeaf later look that Walk up to refer to the walk's columns. hier_ is set
 * only while a CONNECT BY-related condition or expression is printed, and is restored or cleared
 * right after. When ORDER SIBLINGS BY is present, printSiblingOrder appends two more CTEs that
 * compute a depth-first sort key.
 */
#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include <algorithm>
#include <string>

namespace korva::oracle::printing {

// START WITH ... CONNECT BY over one table: a recursive query walks the
// rows by their position (ctid), carrying the path so that a loop in the
// data raises ORA-01436 (or is cut, with NOCYCLE) instead of running
// forever. The path (an array of positions) sorts depth first.
void PostgresPrinter::printHierarchicalFrom(const Select &s,
                                            const std::vector<const TableRef *> &entries,
                                            const std::vector<OrderItem> *siblings)
{
    // Rows are tracked by ctid, which only a plain base table has, so subqueries, joins and
    // several tables are refused.
    if (entries.size() != 1 || entries[0]->subquery || entries[0]->join != TableRef::Join::Comma)
        failAt(s.line, s.column, "CONNECT BY", "CONNECT BY is supported over one table only");
    const TableRef &ref = *entries[0];
    const std::string table = postgresObjectName(ref.name);
    const std::string vis = quote(visibleName(ref));
    // counter_ gives each walk its own CTE and alias names, so several walks in one statement
    // don't clash; for example, the third gets "__CB3" and "__H3".
    const int n = ++counter_;
    const std::string cte = quote("__CB" + std::to_string(n));
    const std::string h = quote("__H" + std::to_string(n));
    // Paths are collected only from the select list and WHERE, so printPath refuses a
    // SYS_CONNECT_BY_PATH anywhere else.
    Walk walk{h, table, visibleName(ref), s.connectBy.get(), {}};
    for (const SelectItem &item : s.items)
        collectPaths(item.expr.get(), walk.paths);
    collectPaths(s.where.get(), walk.paths);
    scopes_.back().walk = walk;
    // CTE columns are the row position, the level (1 at a root), the array of positions from the
    // root, and the root's position, followed by one accumulated string per collected path call;
    // two calls add __P1 and __P2.
    std::vector<std::string> columns = {"__RID", "__LVL", "__PATH", "__ROOT"};
    for (std::size_t i = 0; i < walk.paths.size(); ++i)
        columns.push_back("__P" + std::to_string(i + 1));
    const auto list = [&columns](const std::string &qualifier) {
        return columnList(columns, qualifier);
    };
    // The anchor takes the START WITH rows, or every row when there is none, as level 1 with a
    // one-element path and themselves as root; with ORDER SIBLINGS BY, __PARENT holds the parent's
    // path, NULL for roots.
    out_ += " FROM (WITH RECURSIVE " + cte + "(" + list("") + (siblings ? ", \"__PARENT\"" : "")
            + ") AS (SELECT " + vis + ".ctid, 1, ARRAY[" + vis + ".ctid], " + vis + ".ctid";
    for (const Expr *path : walk.paths) {
        out_ += ", ";
        printPathStep(*path);
    }
    if (siblings)
        out_ += ", CAST(NULL AS tid[])";
    out_ += " FROM " + table + " AS " + vis;
    if (s.startWith) {
        out_ += " WHERE ";
        printCondition(*s.startWith);
    }
    hier_ = Hierarchy{true, false, visibleName(ref), visibleName(ref)};
    // The recursive step adds one to the level, appends the child's position to the path, carries
    // the root along, and extends each path string by separator and value.
    out_ += " UNION ALL SELECT " + vis + ".ctid, " + cte + ".\"__LVL\" + 1, " + cte
            + ".\"__PATH\" || " + vis + ".ctid, " + cte + ".\"__ROOT\"";
    for (std::size_t i = 0; i < walk.paths.size(); ++i) {
        out_ += ", concat(" + cte + ".\"__P" + std::to_string(i + 1) + "\", ";
        printPathStep(*walk.paths[i]);
        out_ += ")";
    }
    if (siblings)
        out_ += ", " + cte + ".\"__PATH\"";
    // The walked row is joined back to its table as "__PRIOR", so the CONNECT BY condition can
    // read the parent's columns, while child candidates come from the table under the visible
    // name.
    out_ += " FROM " + cte + " JOIN " + table + " AS \"__PRIOR\" ON \"__PRIOR\".ctid = " + cte
            + ".\"__RID\" JOIN " + table + " AS " + vis + " ON ";
    printCondition(*s.connectBy);
    // A child already on the path means a loop: with NOCYCLE that row is dropped, otherwise the
    // CASE calls korva_ora.raise_true with ORA-01436, and the row never repeats.
    out_ += " WHERE CASE WHEN " + vis + ".ctid <> ALL(" + cte + ".\"__PATH\") THEN true ELSE ";
    out_ += s.noCycle ? "false" : "korva_ora.raise_true('ORA-01436: CONNECT BY loop in user data')";
    out_ += " END";
    hier_ = Hierarchy{};
    out_ += ")";
    if (siblings)
        printSiblingOrder(s, *siblings, n, columns);
    else
        out_ += " SELECT " + list("") + " FROM " + cte;
    // Joining the walk back by position gives the rest of the query the table's own columns, and
    // LEVEL then prints as the walk's __LVL cast to numeric.
    out_ += ") AS " + h + " JOIN " + table + " AS " + vis + " ON " + vis + ".ctid = " + h
            + ".\"__RID\"";
    scopes_.back().levelRef = "(" + h + ".\"__LVL\")::numeric";
}

// ORDER SIBLINGS BY: each row of the walk gets its rank among the rows
// with the same parent, and "__SORT" chains the ranks from the root
void PostgresPrinter::printSiblingOrder(const Select &s, const std::vector<OrderItem> &keys, int n,
                                        const std::vector<std::string> &columns)
{
    const Walk walk = scopes_.back().walk;
    const std::string cte = quote("__CB" + std::to_string(n));
    const std::string ranked = quote("__RK" + std::to_string(n));
    const std::string sorted = quote("__SO" + std::to_string(n));
    const std::string vis = quote(walk.visible);
    // Siblings are grouped by their shared parent path, and ctid is the final tiebreak, so the
    // ranks within a group are distinct.
    out_ += ", " + ranked + " AS (SELECT " + cte + ".*, ROW_NUMBER() OVER (PARTITION BY " + cte
            + ".\"__PARENT\" ORDER BY ";
    hier_ = Hierarchy{true, false, walk.visible, walk.visible};
    // The sibling keys may not use PRIOR, and LEVEL inside them reads the CTE's own __LVL because
    // the outer alias doesn't exist yet.
    hier_.priorAllowed = false;
    scopes_.back().levelRef = "(" + cte + ".\"__LVL\")::numeric";
    std::vector<OrderItem> resolved;
    for (const OrderItem &key : keys) {
        const Expr &expr = siblingKey(s, *key.expr);
        if (hasAggregate(&expr))
            failAt(expr.line, expr.column, "ORDER SIBLINGS BY",
                   "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
        printExpr(expr);
        if (typeOf(expr) == KnownType::Text)
            out_ += " COLLATE \"C\"";
        out_ += key.descending ? " DESC" : " ASC";
        OrderItem::Nulls nulls = key.nulls;
        // Oracle's default NULLs placement is spelled out: last when ascending, first when
        // descending.
        if (nulls == OrderItem::Nulls::Default)
            nulls = key.descending ? OrderItem::Nulls::First : OrderItem::Nulls::Last;
        out_ += nulls == OrderItem::Nulls::First ? " NULLS FIRST, " : " NULLS LAST, ";
    }
    scopes_.back().levelRef.clear();
    hier_ = Hierarchy{};
    // The sort CTE starts at the roots and joins each child whose __PARENT equals its parent's
    // __PATH, appending the child's rank. For example, root rank 2 with child rank 1 gives {2,1},
    // which sorts after {2} and before {2,2} and {3}, so the order is depth first.
    out_ += vis + ".ctid) AS \"__RANK\" FROM " + cte + " JOIN " + walk.table + " AS " + vis + " ON "
            + vis + ".ctid = " + cte + ".\"__RID\"), " + sorted + "(" + columnList(columns, "")
            + ", \"__SORT\") AS (SELECT " + columnList(columns, "") + ", ARRAY[\"__RANK\"] FROM "
            + ranked + " WHERE \"__PARENT\" IS NULL UNION ALL SELECT "
            + columnList(columns, ranked + ".") + ", " + sorted + ".\"__SORT\" || " + ranked
            + ".\"__RANK\" FROM " + sorted + " JOIN " + ranked + " ON " + ranked
            + ".\"__PARENT\" = " + sorted + ".\"__PATH\") SELECT " + columnList(columns, "")
            + ", \"__SORT\" FROM " + sorted;
}

// concat(sep, x): one step of SYS_CONNECT_BY_PATH(x, sep).
void PostgresPrinter::printPathStep(const Expr &path)
{
    // The separator precedes each value, so values A then B with '/' accumulate to '/A/B'.
    out_ += "concat(";
    printConverted(*path.args[1], KnownType::Text);
    out_ += ", ";
    printConverted(*path.args[0], KnownType::Text);
    out_ += ")";
}

void PostgresPrinter::printPath(const Expr &e)
{
    const std::optional<Walk> walk = currentWalk();
    const auto at = walk ? std::find(walk->paths.begin(), walk->paths.end(), &e)
                         : std::vector<const Expr *>::iterator();
    if (!walk || at == walk->paths.end())
        failAt(e.line, e.column, "SYS_CONNECT_BY_PATH",
               "SYS_CONNECT_BY_PATH is allowed only in the select list or WHERE of a "
               "hierarchical query");
    // The column is chosen by the call's position among the collected paths, so the second call
    // reads __P2; an empty result reads back as NULL, as Oracle treats ''.
    out_ += "NULLIF(" + walk->alias + ".\"__P" + std::to_string(at - walk->paths.begin() + 1)
            + "\", '')";
}

PostgresPrinter::Walk PostgresPrinter::walkFor(const Expr &e, const char *what) const
{
    const std::optional<Walk> walk = currentWalk();
    // These operators are refused outside any walk and also while a CONNECT BY condition is being
    // printed, where hier_ is active.
    if (!walk || hier_.active)
        failAt(e.line, e.column, what,
               std::string(what)
                   + " is allowed only in a hierarchical query's select list or WHERE");
    return *walk;
}

// CONNECT_BY_ROOT x: x read from the root row of this row's walk.
void PostgresPrinter::printRoot(const Expr &e)
{
    const Walk walk = walkFor(e, "CONNECT_BY_ROOT");
    const Hierarchy saved = hier_;
    // The argument is evaluated against the root row, which is fetched by the __ROOT position
    // carried through the walk.
    hier_ = Hierarchy{true, false, walk.visible, "__ROOT", "__ROOT"};
    out_ += "(SELECT ";
    printExpr(*e.args[0]);
    out_ += " FROM " + walk.table + " AS \"__ROOT\" WHERE \"__ROOT\".ctid = " + walk.alias
            + ".\"__ROOT\")";
    hier_ = saved;
}

// CONNECT_BY_ISLEAF: 1 when no row is this row's child by CONNECT BY.
void PostgresPrinter::printIsLeaf(const Expr &e)
{
    const Walk walk = walkFor(e, "CONNECT_BY_ISLEAF");
    const Hierarchy saved = hier_;
    // The CONNECT BY condition is printed again with a candidate child row aliased "__CHILD"; the
    // row counts as a leaf (1) only when no candidate matches.
    hier_ = Hierarchy{true, false, walk.visible, "__CHILD", walk.visible};
    out_ += "(CASE WHEN EXISTS (SELECT 1 FROM " + walk.table + " AS \"__CHILD\" WHERE ";
    printCondition(*walk.connectBy);
    out_ += ") THEN 0 ELSE 1 END)::numeric";
    hier_ = saved;
}

}  // namespace korva::oracle::printing
