/*
 * Builds the ERP schemas and demo rows on a PostgreSQL server, and checks that a server database
 * carries them at the version this code expects. createPostgresDemo opens a named connection
 * through ServerConnection and first generates the demo in an in-memory SQLite database with
 * MemoryDemo. Inside one server transaction it then drops old schemas when replacing, runs the
 * Oracle DDL translated for PostgreSQL, runs the server function script, streams each SQLite table
 * to the server with COPY, adds the indexes, stores the role digest and records the version. Any
 * exception rolls the transaction back and is rethrown. checkPostgresStandIn reads the same
 * version table to refuse absent or older builds.
 */
#include "erpdb/postgres_stand_in.h"

#include "erpdb/erp_error.h"
#include "erpdb/packages.h"
#include "erpdb/role_password.h"
#include "erpdb/schema.h"
#include "erpdb/sqlite_statement.h"
#include "platform/data/database_error.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/postgres_copy.h"
#include "platform/data/postgres_uri.h"
#include "platform/oracle/translator/postgres/postgres_schema.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstring>

namespace korva::erpdb {

namespace {

// Key of the build's connection in Qt's connection registry; ServerConnection's destructor removes
// it again.
const char kConnectionName[] = "korva_erpdb_stand_in";

// Executes one statement and turns a failure into an ErpError carrying only the server's trimmed
// message text.
void run(QSqlDatabase &server, const QString &sql)
{
    QSqlQuery q(server);
    if (!q.exec(sql))
        throw ErpError(q.lastError().databaseText().trimmed().toStdString());
}

// Used only in messages; empty when the query fails or returns no row.
QString databaseName(QSqlDatabase &server)
{
    QSqlQuery q(server);
    return q.exec(QStringLiteral("SELECT current_database()")) && q.next() ? q.value(0).toString()
                                                                           : QString();
}

// The version table korva_erpdb.version marks a database built here; to_regclass yields NULL
// rather than an error when it is absent.
bool holdsStandIn(QSqlDatabase &server)
{
    QSqlQuery q(server);
    return q.exec(QStringLiteral("SELECT to_regclass('korva_erpdb.version') IS NOT NULL"))
           && q.next() && q.value(0).toBool();
}

// Collects every schema named with the uppercase prefix KORVA, plus korva_erpdb, before any is
// dropped; CASCADE takes their tables, views and functions with them.
void dropStandIn(QSqlDatabase &server)
{
    QSqlQuery q(server);
    q.exec(QStringLiteral("SELECT nspname FROM pg_namespace "
                          "WHERE nspname LIKE 'KORVA%' OR nspname = 'korva_erpdb'"));
    QStringList schemas;
    while (q.next())
        schemas << q.value(0).toString();
    for (const QString &schema : schemas)
        run(server, QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(schema));
}

// Each Oracle DDL statement is translated against the server's schema description from
// postgresSchema and may become several PostgreSQL statements, run in order; a translation error
// becomes an ErpError.
void runScript(QSqlDatabase &server, SchemaScript script)
{
    for (const std::string &statement : oracleStatements(script)) {
        std::shared_ptr<const oracle::Translation> translation;
        try {
            translation = oracle::translateForPostgres(statement, &data::postgresSchema(server),
                                                       oracle::BindTypes());
        } catch (const oracle::TranslationError &e) {
            throw ErpError("schema statement refused by the translator: " + std::string(e.what()));
        }
        for (const oracle::SqliteStatement &s : translation->statements)
            run(server, QString::fromStdString(s.sql));
    }
}

// Statements in this resource are separated by the marker line "-- next" rather than by
// semicolons, so one statement may contain semicolons of its own.
void runStandInScript(QSqlDatabase &server)
{
    QFile file(QStringLiteral(":/erpdb/schema/postgres_stand_in.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ErpError("schema script missing: postgres_stand_in.sql");
    const QString script = QString::fromUtf8(file.readAll());
    for (const QString &statement : script.split(QStringLiteral("-- next\n")))
        run(server, statement);
}

// The demo's rows, generated into a database in memory as a file's are.
class MemoryDemo {
public:
    // Creates only the tables (no indexes or session tables), after registering the ERP functions
    // the scripts and generator may call, and fills them in a single SQLite transaction; the
    // summary is kept for createPostgresDemo to return.
    explicit MemoryDemo(const DemoOptions &options)
    {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
            throw ErpError("cannot open a database in memory");
        if (registerErpFunctions(db_) != SQLITE_OK)
            throw ErpError("cannot register the ERP functions: " + lastError(db_));
        runSchemaScript(db_, SchemaScript::Tables);
        exec(db_, "BEGIN");
        summary_ = populateDemo(db_, options);
        exec(db_, "COMMIT");
    }
    ~MemoryDemo() { sqlite3_close(db_); }
    // Copying is refused because the destructor closes the single handle db_.
    MemoryDemo(const MemoryDemo &) = delete;
    MemoryDemo &operator=(const MemoryDemo &) = delete;

    const DemoSummary &summary() const { return summary_; }

    // Copies every table, in the order the tables were created (so a row's
    // parent is there before it).
    void copyTo(QSqlDatabase &server) const
    {
        // The name filter keeps SQLite's own tables, such as sqlite_sequence, out of the copy.
        SqliteStatement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                    "AND name LIKE 'KORVA%' ORDER BY rowid");
        while (tables.step())
            copyTable(server, tables.columnText(0));
    }

private:
    // Streams one table through COPY: the column list is taken from the SELECT so it matches the
    // order values are written in, and schemaAndTable splits the SQLite table name into the
    // server's schema and table. Each row becomes one tab-separated line ending in a newline;
    // finish ends the COPY.
    void copyTable(QSqlDatabase &server, const std::string &table) const
    {
        SqliteStatement rows(db_, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
        sqlite3_stmt *st = rows.handle();
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            columns << QString::fromUtf8(sqlite3_column_name(st, c));
        const auto [schema, name] = oracle::schemaAndTable(table);
        data::PostgresCopy copy(
            server,
            QStringLiteral("\"%1\".\"%2\"")
                .arg(QString::fromStdString(schema), QString::fromStdString(name)),
            columns);
        QByteArray line;
        while (rows.step()) {
            // One buffer is reused for every row.
            line.clear();
            for (int c = 0; c < columns.size(); ++c) {
                if (c)
                    line += '\t';
                appendValue(line, st, c);
            }
            line += '\n';
            copy.row(line);
        }
        copy.finish();
    }

    // Chooses the encoding by each value's SQLite storage class, not by the column's declared
    // type.
    static void appendValue(QByteArray &line, sqlite3_stmt *st, int c)
    {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL:
            // kNull is the COPY marker for SQL NULL.
            line += data::PostgresCopy::kNull;
            break;
        case SQLITE_INTEGER:
            // Integers are written as plain 64-bit decimals.
            line += QByteArray::number(sqlite3_column_int64(st, c));
            break;
        case SQLITE_FLOAT:
            // the 15 significant digits the dialect layer reads a REAL by
            line += QByteArray::number(sqlite3_column_double(st, c), 'g', 15);
            break;
        case SQLITE_BLOB:
            // Blobs go through appendBytes with their exact length, so zero bytes inside them are
            // kept.
            data::PostgresCopy::appendBytes(line,
                                            static_cast<const char *>(sqlite3_column_blob(st, c)),
                                            sqlite3_column_bytes(st, c));
            break;
        default:
            // Text, and any other class, goes through appendText with its byte length rather than
            // being read up to a NUL.
            data::PostgresCopy::appendText(
                line, reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                sqlite3_column_bytes(st, c));
        }
    }

    sqlite3 *db_ = nullptr;
    DemoSummary summary_;
};

// The connection of one build, removed on every path.
class ServerConnection {
public:
    // The URI is parsed and the connection opened under kConnectionName; per the header,
    // connection failures surface as data::DatabaseError.
    explicit ServerConnection(const QString &uri)
        : db_(data::openPostgresConnection(QString::fromLatin1(kConnectionName),
                                           data::parsePostgresUri(uri)))
    {
    }
    // The order matters: the schema cache for this connection is forgotten, the connection closed,
    // and db_ reset so that no QSqlDatabase copy is alive when removeDatabase runs, as Qt
    // requires.
    ~ServerConnection()
    {
        data::forgetPostgresSchema(db_);
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromLatin1(kConnectionName));
    }
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;
    QSqlDatabase &get() { return db_; }

private:
    QSqlDatabase db_;
};

}  // namespace

// The empty-password check and the existing-build check come before any generation work, and the
// memory demo is built before BEGIN, so a generation failure never opens a server transaction.
// ANALYZE runs after COMMIT, so a failure there throws with the build already committed.
DemoSummary createPostgresDemo(const QString &uri, const DemoOptions &options,
                               const QString &rolePassword, bool replace)
{
    if (rolePassword.isEmpty())
        throw ErpError("the role password setting is empty");
    ServerConnection connection(uri);
    QSqlDatabase &server = connection.get();
    if (holdsStandIn(server) && !replace)
        throw ErpError("database " + databaseName(server).toStdString()
                       + " already holds the ERP stand-in (use --force to replace it)");
    const MemoryDemo demo(options);
    run(server, QStringLiteral("BEGIN"));
    try {
        // SET LOCAL lasts only until the transaction ends; it hides notices such as the ones DROP
        // ... CASCADE prints.
        run(server, QStringLiteral("SET LOCAL client_min_messages = warning"));
        if (replace)
            dropStandIn(server);
        // Drops the cached schema description so translation sees the server as it is after the
        // drop.
        data::forgetPostgresSchema(server);
        // Order: tables, session tables, server functions, then the rows, and the indexes only
        // after the rows are loaded.
        runScript(server, SchemaScript::Tables);
        runScript(server, SchemaScript::SessionTables);
        runStandInScript(server);
        demo.copyTo(server);
        runScript(server, SchemaScript::Indexes);
        // Stored inside the transaction, so it rolls back with everything else.
        setRolePassword(server, QString::fromLatin1(kApplicationRole), rolePassword);
        // Written last; holdsStandIn and checkPostgresStandIn both look for this table.
        run(server, QStringLiteral("INSERT INTO korva_erpdb.version VALUES (%1)")
                        .arg(kPostgresStandInVersion));
        run(server, QStringLiteral("COMMIT"));
    } catch (const data::DatabaseError &e) {
        // ROLLBACK is issued directly and its result ignored, so a failed rollback cannot hide the
        // original error; a DatabaseError is rethrown as an ErpError with the same text.
        QSqlQuery(server).exec(QStringLiteral("ROLLBACK"));
        throw ErpError(e.what());
    } catch (...) {
        QSqlQuery(server).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    run(server, QStringLiteral("ANALYZE"));
    return demo.summary();
}

// Asks three questions in order: the database's name, whether the version table exists, and the
// highest recorded version. An empty version table gives NULL, which toInt reads as 0, so it is
// refused like an old version; a version at or above kPostgresStandInVersion passes.
void checkPostgresStandIn(QSqlDatabase &connection)
{
    // a question the server did not answer (the connection went away) is
    // no answer about the stand-in
    const auto ask = [&](const QString &sql) {
        QSqlQuery q(connection);
        if (!q.exec(sql) || !q.next()) {
            // Keeps only the first line of the server's text and strips a leading "FATAL:" or
            // "ERROR:", so "ERROR:  relation x does not exist" becomes "relation x does not
            // exist"; empty text means no answer at all, reported with lostServerMessage.
            QString why = q.lastError().databaseText().section(u'\n', 0, 0).trimmed();
            for (const char *prefix : {"FATAL:", "ERROR:"})
                if (why.startsWith(QLatin1String(prefix)))
                    why = why.mid(qsizetype(std::strlen(prefix))).trimmed();
            throw ErpError((why.isEmpty() ? data::lostServerMessage() : why).toStdString());
        }
        return q.value(0);
    };
    const std::string database =
        ask(QStringLiteral("SELECT current_database()")).toString().toStdString();
    if (!ask(QStringLiteral("SELECT to_regclass('korva_erpdb.version') IS NOT NULL")).toBool())
        throw ErpError("database " + database
                       + " holds no ERP stand-in: create one with korva demo-db --out URI");
    const int version = ask(QStringLiteral("SELECT max(version) FROM korva_erpdb.version")).toInt();
    if (version < kPostgresStandInVersion)
        throw ErpError("database " + database + " holds the ERP stand-in of version "
                       + std::to_string(version) + "; this korva reads version "
                       + std::to_string(kPostgresStandInVersion)
                       + ": make it again with korva demo-db --out URI --force");
}

}  // namespace korva::erpdb
