#pragma once
// Prints a parsed Oracle statement as PostgreSQL statements that give
// Oracle's results: PostgreSQL's own constructs where they mean what
// Oracle's mean (NUMERIC is exact decimal, as NUMBER), the functions of the
// korva_ora schema (functions/postgres_functions.h) where they do not.
// Names keep their schemas: KORVA_VEN.PEDIDO is the table
// "KORVA_VEN"."PEDIDO", the package routine KORVA.PKG_KORVA.GET_EMPRESA the
// function "KORVA"."PKG_KORVA__GET_EMPRESA".
//
// PostgreSQL types every expression before it runs, so the printer needs
// the type of each bind: a bind prints as CAST(? AS numeric | text |
// timestamp(0)) by the type it is bound with.
//
// PostgresPrinter is one class whose members are defined in the
// postgres_*.cpp files beside this folder, one file per part of a
// statement, as the SQLite printer's are; name resolution and column types
// are the backend-neutral NameScopes.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/internal/builtin_functions.h"
#include "platform/oracle/translator/internal/expression_types.h"
#include "platform/oracle/translator/internal/name_scopes.h"
#include "platform/oracle/translator/internal/printer_support.h"
#include "platform/oracle/translator/postgres/postgres_schema.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"
#include "platform/oracle/translator/translator.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace korva::oracle {

Translation printForPostgres(const ast::Statement &statement, const Schema *schema,
                             const BindTypes &binds);

// "KORVA_VEN"."PEDIDO" for KORVA_VEN.PEDIDO; "KORVA"."PKG_KORVA__GET_EMPRESA"
// for a package routine. Names as the AST keeps them (unquoted ones upper case).
std::string postgresObjectName(const std::vector<ast::Name> &parts);

namespace printing {

// The PostgreSQL type of an Oracle column type as the DDL writes it; empty
// for one it does not know.
std::string postgresColumnType(const std::string &oracle);

class PostgresPrinter : NameScopes {
public:
    PostgresPrinter(const Schema *schema, const BindTypes &binds)
        : NameScopes(schema, nullptr), catalog_(dynamic_cast<const PostgresCatalog *>(schema)),
          bindTypes_(binds)
    {
    }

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
    // The cast of a value of this type.
    static const char *castName(KnownType t);
    // "c1", "c2", ... of the walk's columns, each after `qualifier`.
    static std::string columnList(const std::vector<std::string> &columns,
                                  const std::string &qualifier);
    // A condition: Oracle has no boolean values, so a condition is never
    // converted.
    void printCondition(const Expr &e) { printExpr(e); }

    // --- printer (postgres_printer.cpp) ---
    KnownType bindType(const Expr &e) const;
    // The type as far as the printer can tell; binds have the type they are
    // bound with.
    KnownType typeOf(const Expr &e) const;

    // --- queries (postgres_queries.cpp) ---
    void printQuery(const Query &q);
    void printQueryBody(const Query &q);
    // collate: text keys sort by bytes (COLLATE "C"), as Oracle's binary
    // sort does; a key naming a text item of `block` by its position or
    // alias sorts as that item.
    void printOrderBy(const std::vector<OrderItem> &items, bool collate,
                      const Select *block = nullptr);
    void printOrderItems(const std::vector<OrderItem> &items, bool positions, bool collate = true,
                         const Select *block = nullptr);
    // The item of `block` an ORDER BY key names by its position or alias.
    const Expr *namedItem(const Select *block, const Expr &key) const;
    void printRowLimit(const RowLimit &limit);
    void printSelect(const Select &s, const std::vector<OrderItem> *orderBy,
                     const Query *owner = nullptr);
    void printSelectItems(const Select &s, const std::set<std::size_t> &sorted);
    // GROUP BY and HAVING; `orderBy` the block's sort keys.
    void printGroupBy(const Select &s, const std::vector<OrderItem> *orderBy);
    void printSortedTextKeys(const Select &s, const std::vector<OrderItem> *orderBy);
    void printBlockOrder(const Select &s, const std::vector<OrderItem> *orderBy, bool siblings);
    void printTableRef(const TableRef &ref);
    // FROM of a query; conditions marked (+) move from the filters into the
    // ON of a LEFT JOIN of the table they mark.
    void printFrom(const std::vector<const TableRef *> &entries,
                   std::vector<const Expr *> &filters);
    void printJoined(const TableRef &ref, bool first);
    void printGroupingTerm(const Select &s, const GroupingTerm &t);

    // --- connect by (postgres_connect_by.cpp) ---
    // START WITH ... CONNECT BY over one table: a recursive query walks the
    // rows by their position (ctid), carrying the path so that a loop in the
    // data raises ORA-01436 (or is cut, with NOCYCLE) instead of running
    // forever. The path (an array of positions) sorts depth first.
    void printHierarchicalFrom(const Select &s, const std::vector<const TableRef *> &entries,
                               const std::vector<OrderItem> *siblings);
    // ORDER SIBLINGS BY: each row of the walk gets its rank among the rows
    // with the same parent, and "__SORT" chains the ranks from the root
    // down, so that sorting by it keeps the walk depth first.
    void printSiblingOrder(const Select &s, const std::vector<OrderItem> &keys, int n,
                           const std::vector<std::string> &columns);
    // concat(sep, x): one step of SYS_CONNECT_BY_PATH(x, sep).
    void printPathStep(const Expr &path);
    void printPath(const Expr &e);
    Walk walkFor(const Expr &e, const char *what) const;
    // CONNECT_BY_ROOT x: x read from the root row of this row's walk.
    void printRoot(const Expr &e);
    // CONNECT_BY_ISLEAF: 1 when no row is this row's child by CONNECT BY.
    void printIsLeaf(const Expr &e);

    // --- expressions (postgres_expressions.cpp) ---
    void printExpr(const Expr &e);
    void printCase(const Expr &e);
    void printInList(const Expr &e);
    void printArgs(const std::vector<ExprPtr> &args);
    void printUnary(const Expr &e);
    void printBinary(const Expr &e);
    void printArithmetic(const Expr &e);
    void printColumn(const Expr &e);
    void printRoutine(const Expr &e);
    void printCall(const Expr &e);
    // A call of one of Oracle's functions (no routine, no window).
    void printFunction(const Expr &e);
    void printAggregate(const Expr &e);
    void printRoundOrTrunc(const Expr &e);
    void printBuiltin(const Expr &e, const BuiltinFunction &builtin, const char *pg);
    void printGreatestOrLeast(const Expr &e);

    // --- analytic functions (postgres_analytics.cpp) ---
    void printAnalytic(const Expr &e);
    void printWindow(const Window &w);
    void printListagg(const Expr &e);

    // --- comparisons (postgres_comparisons.cpp) ---
    // e, converted to `to` the way Oracle converts implicitly (an e whose
    // type is known only when it runs through the overloaded conversions).
    void printConverted(const Expr &e, KnownType to);
    void printComparison(const Expr &a, const std::string &op, const Expr &b);
    void printCoalesce(const Expr &e);
    // DECODE(x, s1, r1, ..., [default]): NULL matches NULL.
    void printDecode(const Expr &e);

    // --- dml ddl (postgres_dml_ddl.cpp) ---
    // The declared type of a column of a table, for a value stored into it.
    KnownType storedType(const std::vector<Name> &table, const std::string &column) const;
    void printDml(const Statement &s);
    void printCallStatement(const Call &call);
    void printForeignKey(const ForeignKey &fk);
    void printNameList(const std::vector<Name> &names);
    void printConstantExpr(const Expr &e, KnownType to);
    // CREATE SCHEMA IF NOT EXISTS for a schema-qualified name.
    void ensureSchema(const std::vector<Name> &name, Translation &t);
    // Global temporary tables (postgres_dml_ddl.cpp): the rows of every
    // session in NAME__SESSION_ROWS, marked by the column KORVA_SESSION,
    // and the view NAME of the reading session's rows.
    static constexpr const char *kSessionColumn = "KORVA_SESSION";
    static std::vector<Name> sessionRowsName(const std::vector<Name> &table);
    void refuseKeys(const CreateTable &ct) const;
    void printSessionView(const CreateTable &ct, Translation &t);
    void printDdl(const Statement &s, Translation &t);

    const PostgresCatalog *catalog_;  // the columns' order, for INSERT without a list
    const BindTypes &bindTypes_;
    std::string out_;
    std::vector<std::string> binds_;
    Hierarchy hier_;
    int counter_ = 0;
    bool rownumItems_ = false;  // printing a select item where ROWNUM may stand
    // The columns the ORDER BY of the compound being printed sorts: its
    // members' text items there carry COLLATE "C".
    std::set<std::size_t> sortedColumns_;
    const Select *select_ = nullptr;  // the query block being printed
};

}  // namespace printing
}  // namespace korva::oracle
