#pragma once
// How an Oracle statement text becomes what a connection runs. SQLite and
// PostgreSQL get the dialect layer's translation (one or more statements
// with positional binds); a real Oracle (QOCI, or QODBC to Oracle) gets the
// text as it is, with named binds.
#include "platform/oracle/translator/translator.h"

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace korva::data {

enum class Dialect { SqliteOracle, PostgresOracle, NativeOracle };

// The dialect of a Qt driver name; throws DatabaseError for a driver the
// layer does not speak.
Dialect dialectForDriver(const QString &driverName);
bool isSupportedDriver(const QString &driverName);

struct PlanStep {
    QString sql;
    QStringList binds;    // positional (SQLite) or the named binds of the text (Oracle)
    QStringList columns;  // result names as Oracle reports them; empty: ask the driver
    bool returnsRows = false;
    bool rowsUnknown = false;  // native: only the driver knows after exec
};

// What a PostgreSQL translation needs besides the text (postgres_connection.h).
struct PostgresContext;

// COMMIT, ROLLBACK, SAVEPOINT name and ROLLBACK TO [SAVEPOINT] name run no
// translated SQL: the data layer carries them out on the connection.
using korva::oracle::TransactionControl;

struct Plan {
    TransactionControl control = TransactionControl::None;
    QString savepoint;     // of Savepoint and RollbackTo
    bool ddl = false;      // the statement changes the schema
    bool setRole = false;  // SQLite: SET ROLE is checked by the hook, no SQL runs
    QString role;
    QString rolePassword;
    std::vector<PlanStep> steps;
};

// Throws DatabaseError with the translator's message when the text is not
// understood. `db`, the SQLite connection the plan runs on, gives the
// translator the declared column types; on PostgreSQL `pg` does.
Plan makePlan(Dialect dialect, const QString &oracleSql, sqlite3 *db = nullptr,
              const PostgresContext *pg = nullptr);

}  // namespace korva::data
