#pragma once
// The message of a failed statement as a DatabaseError carries it. Messages
// raised by ORA_ functions pass through unchanged; SQLite's own constraint
// and locking messages become the Oracle messages the rest of the library
// (and the ERP's error translation) knows:
//   UNIQUE constraint failed: T.C       -> ORA-00001: unique constraint (T.C) violated
//   NOT NULL constraint failed: T.C     -> ORA-01400 (insert) / ORA-01407 (update)
//   FOREIGN KEY constraint failed       -> ORA-02292 (delete) / ORA-02291 (otherwise)
//   CHECK constraint failed: N          -> ORA-02290: check constraint (N) violated
//   database is locked                  -> ORA-00054
// A table stored as SCHEMA__TABLE is named SCHEMA.TABLE again.
//
// On PostgreSQL the error's SQLSTATE decides (postgresMessageAsOracle); a
// message raised with Oracle's text by the korva_ora functions passes
// through, without PostgreSQL's context lines (which name our functions).
#include "platform/data/dialect.h"

#include <QSqlError>
#include <QString>

namespace korva::data {

QString sqliteMessageAsOracle(const QString &sqliteMessage, const QString &sqliteStatement);
QString postgresMessageAsOracle(const QString &sqlState, const QString &message,
                                const QString &statement);
QString errorMessage(const QSqlError &error, Dialect dialect, const QString &statement);

}  // namespace korva::data
