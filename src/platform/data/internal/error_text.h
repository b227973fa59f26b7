#pragma once
// The message of a failed statement as a DatabaseError carries it: Oracle's,
// as the ERP's error translation and the rest of the library know it. The
// rules live with each backend's printer: SQLite's messages through
// oracle::sqliteErrorAsOracle (sqlite/sqlite_errors.h: constraints, locks,
// unknown columns and tables), PostgreSQL's by their SQLSTATE through
// oracle::postgresErrorAsOracle (postgres/postgres_errors.h). A message
// raised with Oracle's text by the ORA_ or korva_ora functions passes
// through, on PostgreSQL without the server's context lines.
#include "platform/data/dialect.h"

#include <QSqlError>
#include <QString>

namespace korva::data {

QString sqliteMessageAsOracle(const QString &sqliteMessage, const QString &sqliteStatement);
QString postgresMessageAsOracle(const QString &sqlState, const QString &message,
                                const QString &statement);
// A PostgreSQL error without any text is Qt refusing a statement on a
// connection its driver found lost: it says so (lostServerMessage(),
// postgres_connection.h).
QString errorMessage(const QSqlError &error, Dialect dialect, const QString &statement);

}  // namespace korva::data
