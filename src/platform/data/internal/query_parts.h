#pragma once
// TQuery's own parts, shared by the files the class is written in:
// query.cpp (fields, settings, navigation, edits), query_execute.cpp (a
// text's plan and its steps), query_result.cpp (a result's columns and
// rows) and query_values.cpp (the values a result reads).
#include "platform/data/query.h"
#include "platform/data/database.h"
#include "platform/data/dialect.h"
#include "platform/data/internal/row_source.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace korva::data {

namespace query_values {

enum class ColumnKind { Plain, Date, Expression };

// Whether a text is as long as a date text and has its dashes, the test
// that spares other texts of a date column or expression the conversion.
bool hasDateShape(const QString &s, bool dateOnlyToo);
// The field type of an Oracle declared column type; Unknown without one.
FieldType declaredType(const char *decl);
// The field type of a value (of a column without a declared type).
FieldType valueType(const QVariant &v);
// Per column of a SQLite statement: a date column, an expression (no
// declared type) or a plain column; all plain on other drivers.
std::vector<ColumnKind> columnKinds(const QSqlQuery &q, int count, bool sqlite);
// A value as the result holds it: date texts of date columns and
// expressions as QDateTime, integers as qint64, null as an invalid QVariant.
QVariant normalise(const QVariant &v, ColumnKind kind);
// Whether a prepared statement still has the columns described before (a
// statement SQLite prepared again after a schema change may not).
bool sameColumns(sqlite3_stmt *stmt, const std::vector<QByteArray> &declared);

}  // namespace query_values

struct TQuery::Reader {
    std::vector<query_values::ColumnKind> kinds;
    bool sqlite = false;
    bool forwardOnly = false;  // rows behind the cursor are dropped
    std::unique_ptr<RowSource> rows;
};

// Building a local QDateTime costs a time-zone lookup (a stat of the zone
// file in glibc) while results repeat the same dates over and over: each
// distinct text is converted once per result and, inside a transaction (a
// run reading one snapshot, such as a PDF run opening the titles of every
// client), once for all the results read in it. Outside a transaction a
// result starts afresh, so a change of the process's time zone is seen by
// the next result.
struct TQuery::DateCache {
    QHash<QString, QVariant> values;  // keys of expression columns start with '~'
};

struct TQuery::Columns {
    std::vector<query_values::ColumnKind> kinds;
    std::vector<FieldType> types;
    QStringList names;
    std::vector<QByteArray> declared;  // name and declared type, per column
};

// What a text became on one connection: its plan and, for a single
// statement, the statement prepared for it, kept for the next open of the
// same text (reset and bound again) together with the description of its
// columns.
struct TQuery::Prepared {
    QPointer<TDatabase> db;
    QString connection;  // the Qt connection name
    sqlite3 *handle = nullptr;
    QString text;
    QString bindTypes;  // PostgreSQL: the binds' types the plan was printed for
    Plan plan;
    std::unique_ptr<QSqlQuery> query;  // plan.steps[0], when it is the only step
    Columns columns;                   // the result's columns as the last open found them
    // Per step and bind, the index of the parameter it named when last
    // looked up, and that parameter's name, so a changed list is noticed.
    struct Target {
        int index = -1;
        QString name;
    };
    std::vector<std::vector<Target>> targets;

    // The query's text made ready on `db` in query.prepared_: the plan kept
    // there when it still fits, else a new one. False when the text was a
    // session statement (SET ROLE, COMMIT, SAVEPOINT, ...), which ran here
    // and leaves no plan.
    static bool ready(TQuery &query, TDatabase &db, bool requireRows);
    // The steps of one run of the plan (query_execute.cpp).
    class Execution;

    bool runs(const TDatabase *d, const QSqlDatabase &c, sqlite3 *h, const QString &t,
              const QString &types) const
    {
        return db == d && handle == h && connection == c.connectionName() && text == t
               && bindTypes == types;
    }
};

}  // namespace korva::data
