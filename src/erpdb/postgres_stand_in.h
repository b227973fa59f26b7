#pragma once
// The ERP stand-in on a PostgreSQL server: the schemas KORVA, KORVA_VEN, ...
// as real schemas, made from the same Oracle DDL (schema/*.sql) through the
// PostgreSQL printer; the ERP's packages as functions on the server
// (schema/postgres_stand_in.sql); the role password digest and the stand-in's
// version in the schema korva_erpdb; and the demo rows, the same rows the
// same seed and scale give in a SQLite file (they are generated the same way,
// then copied).
//
// The session tables (KORVA.CLAUSULA_IN, korva.korva_session) are global
// temporary tables, which the PostgreSQL printer makes a table of every
// session's rows with a view of the reading session's own under the table's
// name: each session sees only its rows, as in the ERP.
#include "erpdb/demo_generator.h"

#include <QSqlDatabase>
#include <QString>

namespace korva::erpdb {

// The version of the stand-in's schema that this code builds and reads.
inline constexpr int kPostgresStandInVersion = 1;

// Builds the stand-in and its demo in the database the URI names, in one
// transaction: a failure leaves the database as it was. A database that
// holds the stand-in already is refused unless `replace` is set (its
// schemas are dropped first). Throws ErpError (or data::DatabaseError for
// the connection).
DemoSummary createPostgresDemo(const QString &uri, const DemoOptions &options,
                               const QString &rolePassword, bool replace = false);

// Refuses a server database without the stand-in, or with an older version
// of it, with an ErpError naming the database and what to do.
void checkPostgresStandIn(QSqlDatabase &connection);

}  // namespace korva::erpdb
