#pragma once
// What the data layer does with a PostgreSQL (QPSQL) connection besides
// running statements: opening one from a URI, installing the dialect
// layer's korva_ora functions (once per server and version), the column
// types the translator asks for, and the transaction state.
#include "platform/data/postgres_uri.h"
#include "platform/data/sql_params.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"

#include <QSqlDatabase>
#include <QString>

struct pg_conn;

namespace korva::data {

// What a PostgreSQL translation needs besides the text: the server's column
// types and the type each bind is bound with.
struct PostgresContext {
    const korva::oracle::Schema *schema = nullptr;
    korva::oracle::BindTypes binds;
};

// Opens a QPSQL connection under a new Qt connection name and prepares it.
// The password, if the server wants one, comes from PGPASSWORD or
// ~/.pgpass. Throws DatabaseError with the server's message.
QSqlDatabase openPostgresConnection(const QString &connectionName, const PostgresUri &uri);

// Installs or upgrades the korva_ora functions when the server holds an
// older version (or none), in one transaction under an advisory lock, so
// that connections opened at once do not install twice; then removes the
// rows that sessions which ended left in the global temporary tables
// (korva_ora.remove_ended_sessions). Once per connection: a connection this
// layer (or another copy of it in the process) prepared is left as it is.
// Throws DatabaseError.
void preparePostgresConnection(QSqlDatabase &connection);

// The declared types of the server's columns, as Oracle type names, read
// from the catalog once per table and connection.
const korva::oracle::Schema &postgresSchema(const QSqlDatabase &connection);
// Forgets what postgresSchema read (after DDL, or when the connection closes).
void forgetPostgresSchema(const QSqlDatabase &connection);

// The type each parameter binds as: numbers, texts (and NULLs of no kind)
// and dates.
korva::oracle::BindTypes postgresBindTypes(const TParams &params);

// The client library's handle of an open QPSQL connection, or nullptr.
pg_conn *postgresHandle(const QSqlDatabase &connection);

// What a user reads when the server connection went away under a run.
QString lostServerMessage();

// Whether the connection is inside a transaction block.
bool postgresInTransaction(const QSqlDatabase &connection);

// Starts a read-only REPEATABLE READ transaction and takes its snapshot at
// once, so every statement until endPostgresReadSnapshot reads the server
// as it was now. Throws DatabaseError.
void beginPostgresReadSnapshot(QSqlDatabase &connection);
// Ends it (COMMIT; ROLLBACK when that fails). Does nothing on a connection
// that was lost or reopened meanwhile; never throws.
void endPostgresReadSnapshot(QSqlDatabase &connection);
// Whether the connection is inside such a snapshot. Statements in it need
// no savepoint of their own: it writes nothing, and a failure ends the run.
bool postgresInReadSnapshot(const QSqlDatabase &connection);

}  // namespace korva::data
