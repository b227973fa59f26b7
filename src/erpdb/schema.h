#pragma once
// The ERP stand-in's schema. The tables and indexes are Oracle DDL kept in
// schema/*.sql (Qt resources under :/erpdb/schema/) and run through the
// Oracle dialect layer, so the same scripts can build a schema on a real
// Oracle. What only SQLite needs to behave like the ERP's Oracle (the role
// password store and the implicit text conversions of KORVA.CLAUSULA_IN) is
// created by createStandInObjects().
#include <string>
#include <vector>

struct sqlite3;

namespace korva::erpdb {

enum class SchemaScript { Tables, Indexes };

// The statements of one script, in order, without their ending ";".
std::vector<std::string> oracleStatements(SchemaScript script);

// Translates each statement of the script and runs it on db. A statement the
// translator refuses or SQLite rejects throws ErpError naming the statement.
void runSchemaScript(sqlite3 *db, SchemaScript script);

// SQLite-only objects of the stand-in. Needs registerErpFunctions() on db
// before rows reach KORVA.CLAUSULA_IN.
void createStandInObjects(sqlite3 *db);

// Tables, indexes and stand-in objects on an empty database.
void createSchema(sqlite3 *db);

// Splits a script into statements ended by ";" at the end of a line; text
// that holds only comments and blanks is dropped.
std::vector<std::string> splitStatements(const std::string &script);

}  // namespace korva::erpdb
