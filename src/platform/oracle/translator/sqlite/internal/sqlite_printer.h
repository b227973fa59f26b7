#pragma once
// Prints a parsed Oracle statement as SQLite statements that give Oracle's
// results, with the ORA_ functions of functions.h standing in for Oracle's
// arithmetic, text and date rules (docs/layers/oracle.md, "The translator").
//
// SqlitePrinter is one class whose members are defined in the sqlite_*.cpp
// files beside this folder, one file per part of a statement: the entry
// (sqlite_printer.cpp), query blocks and FROM (sqlite_queries.cpp),
// START WITH ... CONNECT BY (sqlite_connect_by.cpp), expressions
// (sqlite_expressions.cpp), analytic functions (sqlite_analytics.cpp),
// EXTRACT (sqlite_datetime.cpp), grouping sets (sqlite_grouping_sets.cpp),
// comparisons and conversions (sqlite_comparisons.cpp), DML, DDL and calls
// (sqlite_dml_ddl.cpp). Name resolution and column types are the
// backend-neutral NameScopes.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/internal/expression_types.h"
#include "platform/oracle/translator/internal/grouping_sets.h"
#include "platform/oracle/translator/internal/name_scopes.h"
#include "platform/oracle/translator/internal/printer_support.h"
#include "platform/oracle/translator/translator.h"

#include <optional>
#include <string>
#include <vector>

namespace korva::oracle {

// Column types come from `schema` when given; each one looked up is added
// to `uses`.
Translation printForSqlite(const ast::Statement &statement, const Schema *schema = nullptr,
                           std::vector<SchemaUse> *uses = nullptr);

namespace printing {

class SqlitePrinter : NameScopes {
public:
    SqlitePrinter(const Schema *schema, std::vector<SchemaUse> *uses) : NameScopes(schema, uses) {}

    Translation print(const Statement &s);

private:
    // Columns of the hierarchical table print qualified by `child`, those
    // under PRIOR by `prior` ("__PRIOR" while the walk steps to a child).
    struct Hierarchy {
        bool active = false;
        bool inPrior = false;
        std::string alias;
        std::string child;
        std::string prior = "__PRIOR";
        bool priorAllowed = true;
    };

    SqliteStatement take();

    // --- queries (sqlite_queries.cpp) ---------------------------------------
    void printQuery(const Query &q);
    void printOrderBy(const std::vector<OrderItem> &items);
    void printOrderItems(const std::vector<OrderItem> &items);
    void printOrderItem(const Expr &key, const OrderItem &how);
    void printSelect(const Select &s, const std::vector<OrderItem> *orderBy,
                     const Query *owner = nullptr);
    void printSelectItems(const Select &s);
    void printRowLimit(const RowLimit &limit);
    void printTableRef(const TableRef &ref);
    void printFrom(const std::vector<const TableRef *> &entries,
                   std::vector<const Expr *> &filters);
    void printJoined(const TableRef &ref, bool first);
    void printScalarSubquery(const Query &q);

    // --- START WITH ... CONNECT BY (sqlite_connect_by.cpp) -------------------
    void printHierarchicalFrom(const Select &s, const std::vector<const TableRef *> &entries,
                               const std::vector<OrderItem> *siblings);
    template <class ColumnList>
    void printSiblingOrder(const Select &s, const std::vector<OrderItem> &keys, int n,
                           const ColumnList &columnList);
    void printPathStep(const Expr &path);
    void printPath(const Expr &e);
    Walk walkFor(const Expr &e, const char *what) const;
    void printRoot(const Expr &e);
    void printIsLeaf(const Expr &e);

    // --- expressions (sqlite_expressions.cpp) --------------------------------
    void printExpr(const Expr &e);
    void printCase(const Expr &e);
    void printArgs(const std::vector<ExprPtr> &args);
    void printUnary(const Expr &e);
    void printBinary(const Expr &e);
    void printColumn(const Expr &e);
    void printRoutine(const Expr &e);
    static std::string routineName(const std::vector<Name> &parts, int line, int column);
    void printCall(const Expr &e);
    // A call of one of Oracle's functions (no routine, no window).
    void printFunction(const Expr &e);

    // --- analytic functions (sqlite_analytics.cpp) ---------------------------
    void printAnalytic(const Expr &e);
    void printWindow(const Window &w);
    void printListagg(const Expr &e);

    // --- GROUP BY ROLLUP, CUBE, GROUPING SETS (sqlite_grouping_sets.cpp) -----
    // SQLite has none of them: a query block with them is the UNION ALL of
    // one block per grouping set, each grouping by its set, its other keys
    // NULL and GROUPING() of them 1, under a SELECT that sorts the whole.
    struct GroupingBranch {
        const Select *select = nullptr;
        const GroupingSet *set = nullptr;
        const std::vector<const Expr *> *hiddenKeys = nullptr;  // "__K1", ...: sort keys
        bool substituting = false;  // printing the items, HAVING or a sort key
    };
    void printGroupingSets(const Query &q);
    void printBranchExtras(const Select &s);
    void printBranchGroupBy(const Select &s);
    bool printGroupingKey(const Expr &e);

    // --- dates (sqlite_datetime.cpp) -----------------------------------------
    void printExtract(const Expr &e);

    // --- comparisons and conversions (sqlite_comparisons.cpp) ----------------
    void printBetween(const Expr &e);
    void printInList(const Expr &e);
    void printTextConcat(const Expr &e);
    void printComparison(const Expr &a, const std::string &op, const Expr &b);
    bool subqueryColumnAgainstText(const Expr &column, const Expr &text) const;
    void printConverted(const Expr &e, KnownType to);
    void printCoalesce(const Expr &e);
    void printDecode(const Expr &e);

    // --- DML, DDL and calls (sqlite_dml_ddl.cpp) -----------------------------
    void printDml(const Statement &s);
    void printCallStatement(const Call &call);
    void printForeignKey(const ForeignKey &fk);
    void printNameList(const std::vector<Name> &names);
    void printConstantExpr(const Expr &e);
    void printDdl(const Statement &s);

    std::string out_;
    std::vector<std::string> binds_;
    Hierarchy hier_;
    int counter_ = 0;
    bool rownumItems_ = false;          // printing a select item where ROWNUM may stand
    const Select *select_ = nullptr;    // the query block being printed
    GroupingBranch *branch_ = nullptr;  // the grouping set being printed
};

}  // namespace printing
}  // namespace korva::oracle
