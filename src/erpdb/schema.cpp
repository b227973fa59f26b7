/*
 * Reads the Oracle DDL scripts from Qt resources, splits them into statements, translates each to
 * SQLite and executes the results, then adds the role table and the connection's own session
 * tables and triggers. createSchema runs tables, indexes, role table and session objects inside
 * one savepoint and rolls all of them back when any step throws. splitStatements and
 * oracleStatements are shared with the PostgreSQL build, which translates the same statements for
 * the server.
 */
#include "erpdb/schema.h"

#include "erpdb/sqlite_statement.h"
#include "platform/oracle/translator/translator.h"

#include <QFile>

#include <sqlite3.h>

namespace korva::erpdb {

namespace {

std::string readResource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ErpError(std::string("schema script missing: ") + path);
    return file.readAll().toStdString();
}

// True when the text holds only whitespace, "--" line comments and block comments; an unclosed
// block comment counts as comment to the end.
bool onlyCommentsAndBlanks(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Gives the first line that is neither blank nor a "--" comment, for error messages: "\n--
// a\nCREATE TABLE T (\n..." gives "CREATE TABLE T ("; a statement of comments only is returned
// whole.
std::string firstLine(const std::string &statement)
{
    std::size_t start = statement.find_first_not_of(" \t\r\n");
    while (start != std::string::npos && statement.compare(start, 2, "--") == 0) {
        start = statement.find('\n', start);
        if (start != std::string::npos)
            start = statement.find_first_not_of(" \t\r\n", start);
    }
    if (start == std::string::npos)
        return statement;
    return statement.substr(start, statement.find('\n', start) - start);
}

// SQLite-only table created IF NOT EXISTS, so running it again keeps the stored digests.
constexpr const char *kStandInSql = R"sql(
CREATE TABLE IF NOT EXISTS ERPDB_ROLE (
  ROLE_NAME   TEXT PRIMARY KEY,
  SALT        BLOB NOT NULL,
  ITERATIONS  INTEGER NOT NULL,
  HASH        BLOB NOT NULL
);
)sql";

// CLAUSULA_IN receives its values as text (the session helpers bind them so)
// and Oracle converts them to the column's type under the session's NLS
// settings; the triggers do the same through the stand-in's converters.
// They are the session's own, as the table is.
constexpr const char *kSessionTriggersSql = R"sql(
CREATE TEMP TRIGGER KORVA__CLAUSULA_IN__CONVERTE_INSERT
AFTER INSERT ON KORVA__CLAUSULA_IN
WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text'
BEGIN
  UPDATE KORVA__CLAUSULA_IN
     SET NUMERO = ERPDB_TEXTO_PARA_NUMERO(NUMERO),
         DATA = ERPDB_TEXTO_PARA_DATA(DATA)
   WHERE rowid = NEW.rowid;
END;
CREATE TEMP TRIGGER KORVA__CLAUSULA_IN__CONVERTE_UPDATE
AFTER UPDATE OF NUMERO, DATA ON KORVA__CLAUSULA_IN
WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text'
BEGIN
  UPDATE KORVA__CLAUSULA_IN
     SET NUMERO = ERPDB_TEXTO_PARA_NUMERO(NUMERO),
         DATA = ERPDB_TEXTO_PARA_DATA(DATA)
   WHERE rowid = NEW.rowid;
END;
)sql";

// The session objects are TEMP, so each connection has its own; asking for a column's metadata in
// the temp schema succeeds only when the table exists.
bool hasSessionObjects(sqlite3 *db)
{
    return sqlite3_table_column_metadata(db, "temp", "KORVA__CLAUSULA_IN", "CHAVE", nullptr,
                                         nullptr, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

}  // namespace

// A statement ends at a line whose last non-blank character is ';' and which does not start with
// "--"; that semicolon is removed, and semicolons elsewhere in a line do not split. Pieces holding
// only comments are dropped, and trailing text without a semicolon becomes the last statement:
// "A;\n-- x\nB\n" gives "A\n" and "-- x\nB\n".
std::vector<std::string> splitStatements(const std::string &script)
{
    std::vector<std::string> statements;
    std::string current;
    std::size_t pos = 0;
    while (pos < script.size()) {
        std::size_t end = script.find('\n', pos);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(pos, end - pos);
        // When the script has no final newline, pos becomes size + 1 and the loop ends.
        pos = end + 1;
        const std::size_t last = line.find_last_not_of(" \t\r");
        const bool ends =
            last != std::string::npos && line[last] == ';' && line.compare(0, 2, "--") != 0;
        if (ends)
            line.erase(last);
        current += line;
        current += '\n';
        if (ends) {
            if (!onlyCommentsAndBlanks(current))
                statements.push_back(current);
            current.clear();
        }
    }
    if (!onlyCommentsAndBlanks(current))
        statements.push_back(current);
    return statements;
}

// Any value other than Indexes or SessionTables reads the tables script.
std::vector<std::string> oracleStatements(SchemaScript script)
{
    const char *path = ":/erpdb/schema/01_tables.sql";
    if (script == SchemaScript::Indexes)
        path = ":/erpdb/schema/02_indexes.sql";
    else if (script == SchemaScript::SessionTables)
        path = ":/erpdb/schema/03_session_tables.sql";
    return splitStatements(readResource(path));
}

// One Oracle statement may become several SQLite statements; both a refused translation and a
// failed execution name the statement by its first line.
void runSchemaScript(sqlite3 *db, SchemaScript script)
{
    for (const std::string &statement : oracleStatements(script)) {
        std::shared_ptr<const oracle::Translation> translation;
        try {
            translation = oracle::translate(statement);
        } catch (const oracle::TranslationError &e) {
            throw ErpError("schema statement refused by the translator (" + firstLine(statement)
                           + "): " + e.what());
        }
        for (const oracle::SqliteStatement &s : translation->statements) {
            try {
                exec(db, s.sql);
            } catch (const ErpError &e) {
                throw ErpError("schema statement failed (" + firstLine(statement)
                               + "): " + e.what());
            }
        }
    }
}

void createStandInObjects(sqlite3 *db)
{
    exec(db, kStandInSql);
}

// Returns early when this connection already has the temp table, so calling again never creates
// the triggers twice.
void createSessionObjects(sqlite3 *db)
{
    if (hasSessionObjects(db))
        return;
    runSchemaScript(db, SchemaScript::SessionTables);
    exec(db, kSessionTriggersSql);
}

// A savepoint works both inside and outside an open transaction; on failure, ROLLBACK TO and
// RELEASE undo everything the steps made before the exception is rethrown.
void createSchema(sqlite3 *db)
{
    exec(db, "SAVEPOINT erpdb_schema");
    try {
        runSchemaScript(db, SchemaScript::Tables);
        runSchemaScript(db, SchemaScript::Indexes);
        createStandInObjects(db);
        createSessionObjects(db);
    } catch (...) {
        exec(db, "ROLLBACK TO erpdb_schema; RELEASE erpdb_schema");
        throw;
    }
    exec(db, "RELEASE erpdb_schema");
}

}  // namespace korva::erpdb
