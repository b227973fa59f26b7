#pragma once
// What every SQLite connection of the data layer gets before its first
// statement: the ORA_ functions of the dialect layer, then each connection
// initialiser registered here (the ERP stand-in adds its package functions
// this way). Also the SET ROLE hook: on SQLite, SET ROLE runs no SQL; the
// hook decides whether the role and its password are accepted.
#include <QSqlDatabase>
#include <QString>

#include <functional>

struct sqlite3;

namespace korva::data {

using ConnectionInitializer = std::function<void(QSqlDatabase &connection, sqlite3 *db)>;
// Throws (any std::exception) to refuse; the exception's text becomes the
// DatabaseError text, so it must not contain the password. The connection
// is a SQLite or a PostgreSQL one (sqliteHandle() tells).
using SetRoleHook =
    std::function<void(QSqlDatabase &connection, const QString &role, const QString &password)>;

// Initialisers apply to connections prepared after the call, in the order
// they were added. Returns an id for removeConnectionInitializer.
int addConnectionInitializer(ConnectionInitializer init);
void removeConnectionInitializer(int id);

// SET ROLE runs no SQL on SQLite nor on PostgreSQL (whose SET ROLE takes no
// password): without a hook it succeeds. An empty function removes the hook.
void setSetRoleHook(SetRoleHook hook);
// Runs the hook (if any) for a SET ROLE on this connection.
void checkSetRole(QSqlDatabase &connection, const QString &role, const QString &password);

// The sqlite3 handle of an open QSQLITE connection, or nullptr.
sqlite3 *sqliteHandle(const QSqlDatabase &connection);

// Registers the ORA_ functions and runs every initialiser on an open QSQLITE
// connection, once: a connection that already carries the functions (for
// example a host connection prepared earlier) is left as it is, so its
// session state survives. Also turns on foreign keys and a busy timeout,
// and puts a file in write-ahead-log mode so that readers and writers of
// different sessions never block each other; a file that cannot be switched
// (read-only file, folder or medium) is reopened read-only with a warning
// naming it, instead of failing at its first write.
// Throws DatabaseError when a registration fails.
void prepareSqliteConnection(QSqlDatabase &connection);

// Opens (creating when missing) a SQLite file under a new Qt connection name
// and prepares it. For hosts and tools that hold the connection themselves.
QSqlDatabase openSqliteConnection(const QString &connectionName, const QString &path);

}  // namespace korva::data
