#pragma once
// Syntax tree of the Oracle statements the translator understands. The
// parser builds it; the SQLite printer walks it. Nodes own their children.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korva::oracle::ast {

// A name as written: unquoted names are kept upper case, quoted ones as is.
struct Name {
    std::string text;
    bool quoted = false;
};

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
    Column,  // parts: [schema.][table.]column, or a name that may be a routine
    String,  // text; an empty text is Oracle's NULL
    Number,  // text as written
    Null,
    Bind,      // text: bind name; ordinal: position among the statement's binds
    Unary,     // op: "-", "+", "NOT", "PRIOR"; args[0]
    Binary,    // op: arithmetic, "||", comparisons, "AND", "OR"; args[0], args[1];
               // text: a comparison's operator as written (!= and ^= are op <>)
    Call,      // parts: routine name; args; star (COUNT(*)); distinct; over;
               // EXTRACT(text FROM args[0]): text is the field
    Case,      // operand (may be null); whens: pairs in args; elseExpr
    Subquery,  // scalar subquery
    Exists,    // query; negated
    InList,    // args[0] IN (args[1..]); negated
    InQuery,   // args[0] IN (query); negated
    Between,   // args[0] BETWEEN args[1] AND args[2]; negated
    Like,      // args[0] LIKE args[1] [ESCAPE args[2]]; negated
    IsNull,    // args[0] IS [NOT] NULL; negated
    Cast,      // CAST(args[0] AS typeName)
    Datetime,  // op: "DATE" or "TIMESTAMP" literal; text: 'YYYY-MM-DD HH:MM:SS'
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

// One end of a window frame: UNBOUNDED PRECEDING, n PRECEDING, CURRENT ROW,
// n FOLLOWING or UNBOUNDED FOLLOWING, in that order.
struct FrameBound {
    enum class Kind { UnboundedPreceding, Preceding, CurrentRow, Following, UnboundedFollowing };
    Kind kind = Kind::CurrentRow;
    std::string offset;  // n as written (digits), for Preceding and Following
};

// ROWS or RANGE BETWEEN start AND end; the short form ROWS start means
// BETWEEN start AND CURRENT ROW.
struct WindowFrame {
    bool range = false;
    FrameBound start, end;
    int line = 0, column = 0;  // where ROWS or RANGE stands
};

struct Window {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    std::optional<WindowFrame> frame;
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    std::string text;
    std::string op;
    std::vector<Name> parts;
    std::vector<ExprPtr> args;
    ExprPtr operand;   // simple CASE operand
    ExprPtr elseExpr;  // CASE ... ELSE
    std::unique_ptr<Query> query;
    std::unique_ptr<Window> over;
    std::vector<OrderItem> withinGroup;  // LISTAGG(...) WITHIN GROUP (ORDER BY ...)
    std::string typeName;                // CAST target
    bool outerJoin = false;              // column marked (+)
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool hasParens = false;  // a routine called with ( )
    int ordinal = 0;
    int line = 0, column = 0;
    // The token after a value that was read where a condition may stand,
    // where Oracle's parser wants a relational operator instead.
    std::string after;
    int afterLine = 0, afterColumn = 0;
};

struct SelectItem {
    ExprPtr expr;              // null for * and t.*
    std::vector<Name> starOf;  // t.* qualifier (empty for a bare *)
    bool star = false;
    std::optional<Name> alias;
    std::string oracleName;  // the column name Oracle reports
};

struct TableRef {
    std::vector<Name> name;  // [schema.]table; empty for a subquery
    std::unique_ptr<Query> subquery;
    std::optional<Name> alias;
    // ANSI join to the previous entries; comma entries have none.
    enum class Join { Comma, Inner, Left, Right, Full, Cross } join = Join::Comma;
    ExprPtr on;
    int line = 0, column = 0;
};

// A term of GROUP BY ROLLUP, CUBE or GROUPING SETS, which stands for several
// grouping sets; expressions are indexes into Select::groupBy.
struct GroupingTerm {
    enum class Kind { Set, Rollup, Cube, Sets };
    Kind kind = Kind::Set;
    std::vector<std::size_t> columns;  // Set: its expressions (none: the grand total)
    std::vector<GroupingTerm> items;   // Rollup, Cube: their columns, each a Set;
                                       // Sets: its Sets, Rollups and Cubes
};

struct Select {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    ExprPtr startWith;
    ExprPtr connectBy;
    bool noCycle = false;
    std::vector<ExprPtr> groupBy;  // every expression GROUP BY names
    // ROLLUP, CUBE or GROUPING SETS: the terms of GROUP BY, each plain
    // expression a Set of one; empty for a plain GROUP BY.
    std::vector<GroupingTerm> grouping;
    int groupLine = 0, groupColumn = 0;  // where GROUP stands
    ExprPtr having;
    int line = 0, column = 0;
};

// A SELECT, a parenthesised query, or a compound of them.
struct Query {
    std::unique_ptr<Select> select;             // a plain select, or
    std::vector<std::unique_ptr<Query>> terms;  // compound members
    std::vector<std::string> setOps;            // between terms: UNION ALL, UNION, INTERSECT, MINUS
    std::vector<OrderItem> orderBy;
    bool siblings = false;               // ORDER SIBLINGS BY: orderBy sorts each row's children
    int orderLine = 0, orderColumn = 0;  // where ORDER stands
};

struct ForeignKey {
    std::vector<Name> table;  // [schema.]table
    std::vector<Name> columns;
    std::string onDelete;  // "", "CASCADE" or "SET NULL"
};

struct ColumnDef {
    Name name;
    std::string type;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    ExprPtr defaultValue;
    ExprPtr check;
    std::optional<ForeignKey> references;
};

struct TableConstraint {
    std::optional<Name> name;
    enum class Kind { PrimaryKey, Unique, ForeignKey, Check } kind = Kind::PrimaryKey;
    std::vector<Name> columns;
    ForeignKey references;
    ExprPtr check;
};

struct CreateTable {
    // GLOBAL TEMPORARY ... ON COMMIT PRESERVE ROWS: each session sees only
    // the rows it inserted, until it ends.
    bool globalTemporary = false;
    std::vector<Name> name;
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;
};

struct CreateIndex {
    bool unique = false;
    std::vector<Name> name;
    std::vector<Name> table;
    std::vector<OrderItem> columns;
};

struct Insert {
    std::vector<Name> table;
    std::vector<Name> columns;
    std::vector<ExprPtr> values;   // VALUES (...), or
    std::unique_ptr<Query> query;  // INSERT ... SELECT
};

struct Assignment {
    Name column;
    ExprPtr value;
};

struct Update {
    std::vector<Name> table;
    std::optional<Name> alias;
    std::vector<Assignment> assignments;
    ExprPtr where;
};

struct Delete {
    std::vector<Name> table;
    std::optional<Name> alias;
    ExprPtr where;
};

struct Call {
    std::vector<Name> routine;
    std::vector<ExprPtr> args;
};

struct Statement {
    enum class Kind {
        Query,
        Insert,
        Update,
        Delete,
        CreateTable,
        CreateIndex,
        DropTable,
        Call,
        Block,
        Null
    };
    Kind kind = Kind::Null;
    std::unique_ptr<Query> query;
    std::unique_ptr<Insert> insert;
    std::unique_ptr<Update> update;
    std::unique_ptr<Delete> del;
    std::unique_ptr<CreateTable> createTable;
    std::unique_ptr<CreateIndex> createIndex;
    std::vector<Name> dropTable;
    std::unique_ptr<Call> call;
    std::vector<Statement> block;
};

}  // namespace korva::oracle::ast
