#pragma once
// The ERP stand-in's schema. The tables and indexes are Oracle DDL kept in
// schema/*.sql (Qt resources under :/erpdb/schema/) and run through the
// Oracle dialect layer, so the same scripts can build a schema on a real
// Oracle. What only SQLite needs to behave like the ERP's Oracle (the role
// password store) is created by createStandInObjects().
//
// The session tables (03_session_tables.sql: the host's parameters and the
// scratch list KORVA.CLAUSULA_IN) are global temporary tables. SQLite has
// none, so every connection gets its own copy in its temp schema, which
// SQLite searches before the file's tables: statements keep naming
// KORVA.CLAUSULA_IN, each session sees only its own rows, and they vanish
// with the connection (or the process). A file made before this keeps its
// old shared tables in the file; the session's copies hide them.
#include <string>
#include <vector>

struct sqlite3;

namespace korva::erpdb {

enum class SchemaScript { Tables, Indexes, SessionTables };

// The statements of one script, in order, without their ending ";".
std::vector<std::string> oracleStatements(SchemaScript script);

// Translates each statement of the script and runs it on db. A statement the
// translator refuses or SQLite rejects throws ErpError naming the statement.
void runSchemaScript(sqlite3 *db, SchemaScript script);

// SQLite-only objects of the stand-in, in the file.
void createStandInObjects(sqlite3 *db);

// The connection's own session tables, their indexes and the triggers that
// convert the scratch list's texts (these need registerErpFunctions() on db).
// Does nothing on a connection that has them already.
void createSessionObjects(sqlite3 *db);

// Tables, indexes and stand-in objects on an empty database, and this
// connection's session tables.
void createSchema(sqlite3 *db);

// Splits a script into statements ended by ";" at the end of a line; text
// that holds only comments and blanks is dropped.
std::vector<std::string> splitStatements(const std::string &script);

}  // namespace korva::erpdb
