#pragma once
// Oracle dialect layer: turns the library's Oracle statement texts into
// statements that SQLite runs with Oracle's results.
//
// Contract with the data layer (platform/data):
//  - translate() parses one Oracle text (a query, DML, DDL, SET ROLE, or an
//    anonymous BEGIN ... END; block) and returns one or more SQLite
//    statements to run in order. Results are cached by statement text.
//  - Each SQLite statement uses positional "?" placeholders; binds[i] names
//    the Oracle bind variable for placeholder i (upper case, without ':';
//    ":1" gives "1"). A name repeated in the Oracle text repeats here and
//    carries one value.
//  - For a query, columns[] are the result column names as Oracle reports
//    them (unquoted names in upper case, quoted aliases as written).
//  - What the parser does not understand throws TranslationError naming the
//    token and its 1-based line and column; nothing half-translated escapes.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::oracle {

// what() is "<kind> at line L, column C: <token as written>", or without the
// token part when there is none (SET ROLE passes none, so that nothing of its
// secret can reach a message).
class TranslationError : public std::runtime_error {
public:
    TranslationError(const std::string &kind, std::string token, int line, int column);
    const std::string &token() const { return token_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string token_;
    int line_;
    int column_;
};

struct SqliteStatement {
    std::string sql;
    std::vector<std::string> binds;
    std::vector<std::string> columns;  // empty unless the statement returns rows
    bool returnsRows = false;
};

enum class StatementKind { Query, Dml, Ddl, Block, SetRole, Transaction };

// What a Transaction statement asks of the connection.
enum class TransactionControl { None, Commit, Rollback, Savepoint, RollbackTo };

struct Translation {
    StatementKind kind = StatementKind::Query;
    std::vector<SqliteStatement> statements;
    // COMMIT, ROLLBACK, SAVEPOINT name, ROLLBACK TO [SAVEPOINT] name: no
    // statements; the savepoint's name as Oracle keeps it (upper case
    // unless quoted).
    TransactionControl control = TransactionControl::None;
    std::string savepoint;
    // SET ROLE name IDENTIFIED BY secret: the role and the secret, so the
    // data layer can check them against the stand-in without the secret
    // ever appearing in SQL text, a log or an error message.
    std::string role;
    std::string rolePassword;
};

// What a database declares for its columns. Given one, translate() knows
// the Oracle type behind a column of a table: comparisons then convert the
// way Oracle does (a VARCHAR2 column against a number is read as a number)
// and plain SQLite operators are printed where they give Oracle's answer.
class Schema {
public:
    virtual ~Schema() = default;
    // The declared type of table.column as the DDL wrote it ("NUMBER(10,2)",
    // "VARCHAR2(40)", "DATE"), upper or lower case; empty when unknown.
    virtual std::string declaredType(const std::string &table, const std::string &column) const = 0;
};

// Thread-compatible; the cache is guarded internally. A cached translation
// is reused for another schema only when every column type it relied on is
// the same there.
std::shared_ptr<const Translation> translate(std::string_view oracleSql,
                                             const Schema *schema = nullptr);

// Reads one Oracle text as translate() does, without printing it: throws
// the TranslationError of a text the parser refuses. SET ROLE is not read
// here (translate() reads it apart).
void checkSyntax(std::string_view oracleSql);

// Empties the translation cache (the cache also empties itself when it grows
// past a few thousand texts, as generated lookup statements would make it).
void clearCache();

// Names of schema objects on SQLite: KORVA_VEN.PEDIDO is stored as the table
// KORVA_VEN__PEDIDO; package routine KORVA.PKG_KORVA.GET_EMPRESA is the SQL
// function KORVA__PKG_KORVA__GET_EMPRESA. Both upper case.
std::string sqliteObjectName(std::string_view dottedOracleName);

}  // namespace korva::oracle
