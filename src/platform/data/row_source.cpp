#include "platform/data/internal/row_source.h"

#include "platform/data/database_error.h"
#include "platform/data/internal/error_text.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>

namespace korva::data {

sqlite3_stmt *statementHandle(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(h.constData());
}

namespace {

class QueryRows : public RowSource {
public:
    QueryRows(QSqlQuery &q, Dialect dialect) : q_(q), dialect_(dialect) {}
    bool next() override
    {
        if (q_.next())
            return true;
        if (q_.lastError().isValid())
            throw DatabaseError(errorMessage(q_.lastError(), dialect_, q_.lastQuery()));
        endOfRows(q_);
        return false;
    }
    QVariant value(int column) const override
    {
        QVariant v = q_.value(column);
        // A NULL keeps its type: it must stay NULL, not become 0.
        if (dialect_ == Dialect::PostgresOracle && v.typeId() == QMetaType::Double && !v.isNull()) {
            const double d = v.toDouble();
            if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
                return QVariant(qint64(d));
        }
        return v;
    }
    void finish() override { q_.finish(); }
    const QSqlQuery *query() const override { return &q_; }

private:
    QSqlQuery &q_;
    Dialect dialect_;
};

// The values as Qt's SQLite driver gives them, so both roads read the same.
QVariant cell(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default: {
        // Text is read as SQLite keeps it (UTF-8) and converted here: the
        // same characters as the UTF-16 that Qt asks for, without SQLite
        // translating each value into a copy of its own first.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        return QVariant(QString::fromUtf8(text ? text : "", sqlite3_column_bytes(stmt, i)));
    }
    }
}

class SteppedRows : public RowSource {
public:
    SteppedRows(QSqlQuery &q, sqlite3_stmt *stmt, QString sql)
        : q_(q), stmt_(stmt), sql_(std::move(sql))
    {
    }
    // Steps to the first row; throws as next().
    void start() { pending_ = step(); }
    bool next() override
    {
        if (pending_) {
            pending_ = false;
            return true;
        }
        return !done_ && step();
    }
    QVariant value(int column) const override { return cell(stmt_, column); }
    void finish() override
    {
        pending_ = false;
        done_ = true;
        if (statementHandle(q_) == stmt_)
            sqlite3_reset(stmt_);
    }
    const QSqlQuery *query() const override { return &q_; }

private:
    bool step()
    {
        // Qt finalizes its statements when their connection closes.
        if (statementHandle(q_) != stmt_)
            fail(QStringLiteral("No query"));
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_))));
        done_ = true;
        sqlite3_reset(stmt_);
        return false;
    }
    [[noreturn]] void fail(const QString &message)
    {
        done_ = true;
        if (statementHandle(q_) == stmt_)
            sqlite3_reset(stmt_);
        throw DatabaseError(sqliteMessageAsOracle(message, sql_));
    }

    QSqlQuery &q_;
    sqlite3_stmt *stmt_;
    QString sql_;
    bool pending_ = false;
    bool done_ = false;
};

int bind(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(stmt, index, text.utf16(),
                                   static_cast<int>(text.size() * qsizetype(sizeof(QChar))),
                                   SQLITE_TRANSIENT);
    }
    }
}

}  // namespace

void endOfRows(QSqlQuery &q)
{
    // Qt reads a forward-only PostgreSQL result a row at a time and leaves
    // the command open after its last row, until it is asked for the next
    // result: the connection then reports a command in progress (which
    // reads as inside a transaction) and the next statement first has to
    // take what is left. Asking here ends the command.
    if (q.isForwardOnly() && q.isActive() && q.driver()
        && q.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        q.nextResult();
}

std::unique_ptr<RowSource> queryRows(QSqlQuery &q, Dialect dialect)
{
    return std::make_unique<QueryRows>(q, dialect);
}

std::unique_ptr<RowSource> stepSqlite(QSqlQuery &q, const QString &sql,
                                      const std::vector<QVariant> &values)
{
    sqlite3_stmt *stmt = statementHandle(q);
    if (!stmt || sqlite3_bind_parameter_count(stmt) != static_cast<int>(values.size()))
        return nullptr;
    sqlite3_reset(stmt);
    for (size_t i = 0; i < values.size(); ++i) {
        if (bind(stmt, static_cast<int>(i) + 1, values[i]) != SQLITE_OK)
            throw DatabaseError(sqliteMessageAsOracle(
                QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))), sql));
    }
    auto rows = std::make_unique<SteppedRows>(q, stmt, sql);
    rows->start();
    return rows;
}

}  // namespace korva::data
