#pragma once
// Where the rows of a result come from (inside the data layer): a QSqlQuery
// that ran, or a SQLite statement prepared through Qt and stepped here. The
// second spares Qt's column description and row copy on every run of a
// reused statement; Qt keeps owning the statement (it finalizes it when the
// connection closes, which is checked before every step).
#include "platform/data/dialect.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace korva::data {

class RowSource {
public:
    virtual ~RowSource() = default;
    // Moves to the next row; false after the last. Throws DatabaseError with
    // the database's message when computing the row fails.
    virtual bool next() = 0;
    // A cell of the current row: NULL, qint64, double, QString or QByteArray
    // (other integer types from drivers other than SQLite).
    virtual QVariant value(int column) const = 0;
    // Ends a statement left running (it stays prepared).
    virtual void finish() = 0;
    // The query whose statement this reads.
    virtual const QSqlQuery *query() const = 0;
};

// After the last row of a query that Qt ran: ends the command on the
// connection (PostgreSQL's forward-only results), so that nothing is left
// for the next statement to take and the connection reports its true
// transaction state.
void endOfRows(QSqlQuery &q);

// The rows of a query that Qt ran; the dialect selects the message rules.
// On PostgreSQL a whole NUMERIC value reads as qint64 (when it fits), as a
// whole number does on SQLite.
std::unique_ptr<RowSource> queryRows(QSqlQuery &q, Dialect dialect);

// Runs the SQLite statement q was prepared with: resets it, binds the
// values (NULL, double, qint64 or text, by position) and steps to the first
// row. Null when q holds no SQLite statement or one with another number of
// parameters (run it through Qt then). Throws DatabaseError when binding or
// the first row fails; `sql` names the statement in messages.
std::unique_ptr<RowSource> stepSqlite(QSqlQuery &q, const QString &sql,
                                      const std::vector<QVariant> &values);

// The statement behind a query of Qt's SQLite driver; null for other
// drivers and after Qt finalized it.
sqlite3_stmt *statementHandle(const QSqlQuery &q);

}  // namespace korva::data
