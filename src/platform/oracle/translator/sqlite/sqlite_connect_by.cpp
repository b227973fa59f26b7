// START WITH ... CONNECT BY over one table, printed as a recursive walk
// by rowid, and what reads the walk: LEVEL, PRIOR, SYS_CONNECT_BY_PATH,
// CONNECT_BY_ROOT, CONNECT_BY_ISLEAF, ORDER SIBLINGS BY.
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include <algorithm>
#include <optional>

namespace korva::oracle::printing {

// START WITH ... CONNECT BY over one table: a recursive CTE walks the
// rows by rowid, carrying the path so that a loop in the data raises
// ORA-01436 (or is cut, with NOCYCLE) instead of running forever.
void SqlitePrinter::printHierarchicalFrom(const Select &s,
                                          const std::vector<const TableRef *> &entries,
                                          const std::vector<OrderItem> *siblings)
{
    if (entries.size() != 1 || entries[0]->subquery || entries[0]->join != TableRef::Join::Comma)
        failAt(s.line, s.column, "CONNECT BY", "CONNECT BY is supported over one table only");
    const TableRef &ref = *entries[0];
    const std::string table = quote(objectName(ref.name));
    const std::string vis = quote(visibleName(ref));
    const int n = ++counter_;
    const std::string cte = quote("__CB" + std::to_string(n));
    const std::string h = quote("__H" + std::to_string(n));
    // A copy: printing subqueries below grows scopes_.
    Walk walk{h, table, visibleName(ref), s.connectBy.get(), {}};
    for (const SelectItem &item : s.items)
        collectPaths(item.expr.get(), walk.paths);
    collectPaths(s.where.get(), walk.paths);
    scopes_.back().walk = walk;
    std::vector<std::string> columns = {"__RID", "__LVL", "__PATH", "__ROOT"};
    for (std::size_t i = 0; i < walk.paths.size(); ++i)
        columns.push_back("__P" + std::to_string(i + 1));
    const auto columnList = [&columns](const std::string &qualifier) {
        std::string list;
        for (const std::string &c : columns)
            list += (list.empty() ? "" : ", ") + qualifier + quote(c);
        return list;
    };
    out_ += " FROM (WITH RECURSIVE " + cte + "(" + columnList("")
            + (siblings ? ", \"__PARENT\"" : "") + ") AS (SELECT " + vis + ".rowid, 1, ',' || "
            + vis + ".rowid || ',', " + vis + ".rowid";
    for (const Expr *path : walk.paths)
        printPathStep(*path);
    if (siblings)
        out_ += ", NULL";
    out_ += " FROM " + table + " AS " + vis;
    if (s.startWith) {
        out_ += " WHERE ";
        printExpr(*s.startWith);
    }
    hier_ = Hierarchy{true, false, visibleName(ref), visibleName(ref)};
    out_ += " UNION ALL SELECT " + vis + ".rowid, " + cte + ".\"__LVL\" + 1, " + cte
            + ".\"__PATH\" || " + vis + ".rowid || ',', " + cte + ".\"__ROOT\"";
    for (std::size_t i = 0; i < walk.paths.size(); ++i) {
        out_ += ", ORA_CONCAT(" + cte + ".\"__P" + std::to_string(i + 1) + "\"";
        printPathStep(*walk.paths[i]);
        out_ += ")";
    }
    if (siblings)
        out_ += ", " + cte + ".\"__PATH\"";
    out_ += " FROM " + cte + " JOIN " + table + " AS \"__PRIOR\" ON \"__PRIOR\".rowid = " + cte
            + ".\"__RID\" JOIN " + table + " AS " + vis + " ON ";
    printExpr(*s.connectBy);
    out_ += " WHERE CASE WHEN instr(" + cte + ".\"__PATH\", ',' || " + vis
            + ".rowid || ',') = 0 THEN 1 WHEN coalesce((";
    printExpr(*s.connectBy);
    out_ += "), 0) = 0 THEN 0 ELSE ";
    out_ += s.noCycle ? "0" : "ORA_X_RAISE('ORA-01436: CONNECT BY loop in user data')";
    out_ += " END";
    hier_ = Hierarchy{};
    out_ += ")";
    if (siblings) {
        printSiblingOrder(s, *siblings, n, columnList);
    } else {
        out_ += " SELECT " + columnList("") + " FROM " + cte;
    }
    out_ += ") AS " + h + " JOIN " + table + " AS " + vis + " ON " + vis + ".rowid = " + h
            + ".\"__RID\"";
    scopes_.back().levelRef = h + ".\"__LVL\"";
}

// ORDER SIBLINGS BY: each row of the walk gets its rank among the rows
// with the same parent row, and "__SORT" chains the ranks from the root
// down, so that sorting by it keeps the walk depth first.
template <class ColumnList>
void SqlitePrinter::printSiblingOrder(const Select &s, const std::vector<OrderItem> &keys, int n,
                                      const ColumnList &columnList)
{
    const Walk walk = scopes_.back().walk;  // a copy: subqueries in keys grow scopes_
    const std::string cte = quote("__CB" + std::to_string(n));
    const std::string ranked = quote("__RK" + std::to_string(n));
    const std::string sorted = quote("__SO" + std::to_string(n));
    const std::string vis = quote(walk.visible);
    const std::string table = walk.table;
    out_ += ", " + ranked + " AS (SELECT " + cte
            + ".*, printf('%010d', ROW_NUMBER() OVER (PARTITION BY " + cte
            + ".\"__PARENT\" ORDER BY ";
    // Keys read the row itself; LEVEL is the same for all siblings.
    hier_ = Hierarchy{true, false, walk.visible, walk.visible};
    hier_.priorAllowed = false;
    scopes_.back().levelRef = cte + ".\"__LVL\"";
    for (const OrderItem &key : keys) {
        const Expr &expr = siblingKey(s, *key.expr);
        if (hasAggregate(&expr))
            failAt(expr.line, expr.column, "ORDER SIBLINGS BY",
                   "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
        printOrderItem(expr, key);
        out_ += ", ";
    }
    scopes_.back().levelRef.clear();
    hier_ = Hierarchy{};
    out_ += vis + ".rowid)) AS \"__RANK\" FROM " + cte + " JOIN " + table + " AS " + vis + " ON "
            + vis + ".rowid = " + cte + ".\"__RID\"), " + sorted + "(" + columnList("")
            + ", \"__SORT\") AS (SELECT " + columnList("") + ", \"__RANK\" FROM " + ranked
            + " WHERE \"__PARENT\" IS NULL UNION ALL SELECT " + columnList(ranked + ".") + ", "
            + sorted + ".\"__SORT\" || " + ranked + ".\"__RANK\" FROM " + sorted + " JOIN " + ranked
            + " ON " + ranked + ".\"__PARENT\" = " + sorted + ".\"__PATH\") SELECT "
            + columnList("") + ", \"__SORT\" FROM " + sorted;
}

// ", ORA_CONCAT(sep, x)": one step of SYS_CONNECT_BY_PATH(x, sep).
void SqlitePrinter::printPathStep(const Expr &path)
{
    out_ += ", ORA_CONCAT(";
    printExpr(*path.args[1]);
    out_ += ", ";
    printExpr(*path.args[0]);
    out_ += ")";
}

// SYS_CONNECT_BY_PATH(x, sep): sep || x of every row from the root down
// to this one, built while the walk steps.
void SqlitePrinter::printPath(const Expr &e)
{
    const std::optional<Walk> walk = currentWalk();
    const auto at = walk ? std::find(walk->paths.begin(), walk->paths.end(), &e)
                         : std::vector<const Expr *>::iterator();
    if (!walk || at == walk->paths.end())
        failAt(e.line, e.column, "SYS_CONNECT_BY_PATH",
               "SYS_CONNECT_BY_PATH is allowed only in the select list or WHERE of a "
               "hierarchical query");
    out_ += walk->alias + ".\"__P" + std::to_string(at - walk->paths.begin() + 1) + "\"";
}

// The walk of the hierarchical query whose select list or WHERE is
// being printed; refuses `what` anywhere else.
NameScopes::Walk SqlitePrinter::walkFor(const Expr &e, const char *what) const
{
    const std::optional<Walk> walk = currentWalk();
    if (!walk || hier_.active)
        failAt(e.line, e.column, what,
               std::string(what)
                   + " is allowed only in a hierarchical query's select list or WHERE");
    return *walk;
}

// CONNECT_BY_ROOT x: x read from the root row of this row's walk.
void SqlitePrinter::printRoot(const Expr &e)
{
    const Walk walk = walkFor(e, "CONNECT_BY_ROOT");
    const Hierarchy saved = hier_;
    hier_ = Hierarchy{true, false, walk.visible, "__ROOT", "__ROOT"};
    out_ += "(SELECT ";
    printExpr(*e.args[0]);
    out_ += " FROM " + walk.table + " AS \"__ROOT\" WHERE \"__ROOT\".rowid = " + walk.alias
            + ".\"__ROOT\")";
    hier_ = saved;
}

// CONNECT_BY_ISLEAF: 1 when no row is this row's child by CONNECT BY.
void SqlitePrinter::printIsLeaf(const Expr &e)
{
    const Walk walk = walkFor(e, "CONNECT_BY_ISLEAF");
    const Hierarchy saved = hier_;
    hier_ = Hierarchy{true, false, walk.visible, "__CHILD", walk.visible};
    out_ += "(NOT EXISTS (SELECT 1 FROM " + walk.table + " AS \"__CHILD\" WHERE ";
    printExpr(*walk.connectBy);
    out_ += "))";
    hier_ = saved;
}

}  // namespace korva::oracle::printing
