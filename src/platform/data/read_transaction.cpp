/*
 * Holds a read snapshot open on a database's connection for the lifetime of a ReadTransaction: the
 * constructor starts it and the destructor ends it. For SQLite it is a named savepoint fixed by a
 * first read; for PostgreSQL it is a snapshot begun only when no transaction is open yet. The
 * recorded handle tells the destructor which road was taken, and lets it skip the end when the
 * connection has since changed.
 */
#include "platform/data/read_transaction.h"

#include "platform/data/connection_setup.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/postgres_connection.h"

#include <QLoggingCategory>

#include <sqlite3.h>

namespace korva::data {

namespace {

Q_LOGGING_CATEGORY(snapshotTrace, "korva.data.snapshot", QtWarningMsg)

void sqliteExec(sqlite3 *handle, const char *sql)
{
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
}

}  // namespace

ReadTransaction::ReadTransaction(TDatabase &db) : db_(&db)
{
    db.open();
    QSqlDatabase connection = db.connection();
    if (db.dialect() == Dialect::SqliteOracle) {
        sqlite3 *handle = sqliteHandle(connection);
        sqliteExec(handle, "SAVEPOINT korva_read");
        try {
            // a savepoint reads nothing yet: its first read takes the snapshot
            sqliteExec(handle, "SELECT count(*) FROM main.sqlite_master");
        } catch (...) {
            // The destructor does not run when a constructor throws, so the savepoint is released
            // here rather than left open.
            sqlite3_exec(handle, "RELEASE korva_read", nullptr, nullptr, nullptr);
            throw;
        }
        handle_ = handle;
    } else if (db.dialect() == Dialect::PostgresOracle) {
        if (postgresInTransaction(connection))
            return;
        beginPostgresReadSnapshot(connection);
        server_ = postgresHandle(connection);
    } else {
        return;
    }
    qCInfo(snapshotTrace, "read snapshot begun");
}

ReadTransaction::~ReadTransaction()
{
    if (!db_ || !db_->connected())
        return;
    QSqlDatabase connection = db_->connection();
    if (server_) {
        // A different handle means a new connection, which never held this snapshot.
        if (postgresHandle(connection) == server_)
            endPostgresReadSnapshot(connection);
        return;
    }
    if (!handle_ || sqliteHandle(connection) != handle_)
        return;
    if (sqlite3_exec(handle_, "RELEASE korva_read", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // something inside wrote and cannot commit now: leave nothing of it
        sqlite3_exec(handle_, "ROLLBACK TO korva_read", nullptr, nullptr, nullptr);
        sqlite3_exec(handle_, "RELEASE korva_read", nullptr, nullptr, nullptr);
    }
}

}  // namespace korva::data
