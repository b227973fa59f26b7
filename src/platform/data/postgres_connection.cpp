/*
 * Serves a QPSQL connection to the data layer beyond running its statements: opening and preparing
 * it, reading column types for the translator, mapping bind types and tracking transactions.
 * Preparation and read snapshots are recorded as dynamic properties on Qt's driver object. These
 * are keyed by a session identity built from the libpq handle and the server process id, so a
 * reopened connection counts as a new session. Column types are cached per table in a Catalog, and
 * the Catalogs live in one process-wide map keyed by connection name and handle, each guarded by a
 * mutex.
 */
#include "platform/data/postgres_connection.h"

#include "platform/data/database_error.h"
#include "platform/data/internal/error_text.h"
#include "platform/oracle/functions/postgres_functions.h"
#include "platform/oracle/translator/postgres/postgres_schema.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <mutex>

namespace korva::data {

// Qt's QPSQL driver exposes its PGconn through a QVariant whose type name is "pg_conn*". A missing
// driver, an invalid handle or any other type name yields nullptr, so callers test the result
// instead of the driver name.
PGconn *postgresHandle(const QSqlDatabase &connection)
{
    const QSqlDriver *driver = connection.driver();
    if (!driver)
        return nullptr;
    const QVariant h = driver->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so its data is read as a pointer to a PGconn pointer.
    return *static_cast<PGconn *const *>(h.constData());
}

namespace {

// Runs one statement and discards any result; a failure becomes a DatabaseError carrying the
// Oracle-style message.
void exec(QSqlDatabase &connection, const QString &sql)
{
    QSqlQuery q(connection);
    if (!q.exec(sql))
        throw DatabaseError(errorMessage(q.lastError(), Dialect::PostgresOracle, sql));
}

// Answers the translator's column questions for one connection. A table's columns are loaded on
// the first question and kept until forgetPostgresSchema drops the whole Catalog; the methods are
// const yet fill the cache, hence the mutable mutex and map.
class Catalog : public korva::oracle::PostgresCatalog {
public:
    explicit Catalog(QSqlDatabase connection) : connection_(std::move(connection)) {}

    std::string declaredType(const std::string &table, const std::string &column) const override
    {
        std::lock_guard lock(mutex_);
        auto it = tables_.find(table);
        // A table the server lacks, or whose catalog query failed, is cached as an empty list:
        // declaredType then returns an empty text, and later questions do not query again.
        if (it == tables_.end())
            it = tables_.emplace(table, load(table)).first;
        for (const auto &[name, type] : it->second)
            if (name == column)
                return type;
        return std::string();
    }

    std::vector<std::string> columnsOf(const std::string &table) const override
    {
        std::lock_guard lock(mutex_);
        auto it = tables_.find(table);
        if (it == tables_.end())
            it = tables_.emplace(table, load(table)).first;
        // Names come in table order, as load stored them.
        std::vector<std::string> names;
        for (const auto &[name, type] : it->second)
            names.push_back(name);
        return names;
    }

private:
    using Columns = std::vector<std::pair<std::string, std::string>>;  // in table order

    Columns load(const std::string &table) const
    {
        // The name is split into schema and relation, which are bound positionally, relation first
        // and schema second.
        const auto [schema, relation] = korva::oracle::schemaAndTable(table);
        QSqlQuery q(connection_);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(korva::oracle::kPostgresColumnTypesQuery));
        q.addBindValue(QString::fromStdString(relation));
        q.addBindValue(QString::fromStdString(schema));
        Columns columns;
        // A failed catalog query yields no columns rather than an error.
        if (!q.exec())
            return columns;
        while (q.next())
            columns.emplace_back(
                q.value(0).toString().toStdString(),
                korva::oracle::oracleTypeOfPostgres(q.value(1).toString().toStdString()));
        return columns;
    }

    QSqlDatabase connection_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, Columns> tables_;
};

// The key pairs the connection name with the libpq handle, so a connection with a new handle gets
// a fresh Catalog instead of the old session's types.
struct Catalogs {
    std::mutex mutex;
    std::map<std::pair<QString, const void *>, std::unique_ptr<Catalog>> byConnection;
};

Catalogs &catalogs()
{
    // Function-local static: it is built on first use and shared by every thread.
    static Catalogs instance;
    return instance;
}

}  // namespace

QSqlDatabase openPostgresConnection(const QString &connectionName, const PostgresUri &uri)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // Empty or non-positive fields are left unset, so libpq falls back to its own defaults for
    // them.
    if (!uri.host.isEmpty())
        db.setHostName(uri.host);
    if (uri.port > 0)
        db.setPort(uri.port);
    if (!uri.user.isEmpty())
        db.setUserName(uri.user);
    db.setDatabaseName(uri.database);
    // The server's notices (a long select-list label shortened) are no
    // message for a user.
    db.setConnectOptions(QStringLiteral(
        "connect_timeout=10;application_name=korva;options='-c client_min_messages=warning'"));
    // The QSqlDatabase copy is dropped before removeDatabase, because Qt expects no copy to be in
    // use when a connection is removed.
    if (!db.open()) {
        const QString message = errorMessage(db.lastError(), Dialect::PostgresOracle, QString());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(message);
    }
    // A failed preparation also closes and removes the connection. The caller never receives a
    // half-prepared connection, and the name is free again.
    try {
        preparePostgresConnection(db);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    return db;
}

namespace {

// The version is first checked without a lock, so an up-to-date server costs one query. Only an
// older version takes the transaction-scoped advisory lock and checks again, so that of several
// connections racing, only the first installs.
void installFunctions(QSqlDatabase &connection)
{
    const int wanted = korva::oracle::postgresFunctionsVersion();
    const auto installed = [&] {
        QSqlQuery q(connection);
        // A missing schema or table makes this query fail and counts as version 0. An empty table
        // gives a NULL max, which toInt also reads as 0.
        if (q.exec(QStringLiteral("SELECT max(version) FROM korva_ora.version")) && q.next())
            return q.value(0).toInt();
        return 0;
    };
    if (installed() >= wanted)
        return;
    exec(connection, QStringLiteral("BEGIN"));
    try {
        // The lock is held until COMMIT or ROLLBACK, which serialises installs across connections
        // and processes.
        exec(connection, QStringLiteral("SELECT pg_advisory_xact_lock(7263001)"));
        // SET LOCAL keeps the notices from IF NOT EXISTS and from the script quiet for this
        // transaction only.
        exec(connection, QStringLiteral("SET LOCAL client_min_messages = warning"));
        exec(connection, QStringLiteral("CREATE SCHEMA IF NOT EXISTS korva_ora"));
        exec(connection, QStringLiteral("CREATE TABLE IF NOT EXISTS korva_ora.version "
                                        "(version integer NOT NULL)"));
        // Checked again under the lock, since another connection may have installed while this one
        // waited.
        if (installed() < wanted) {
            const QString script = QString::fromUtf8(korva::oracle::postgresFunctionsScript());
            // The script is split on its "-- next" marker lines, and each piece runs as its own
            // statement. Any failure rolls back the whole install, version row included.
            for (const QString &statement : script.split(QStringLiteral("-- next\n")))
                exec(connection, statement);
            // The table keeps a single row: the old version is deleted before the new one is
            // written.
            exec(connection, QStringLiteral("DELETE FROM korva_ora.version"));
            exec(connection,
                 QStringLiteral("INSERT INTO korva_ora.version VALUES (%1)").arg(wanted));
        }
        exec(connection, QStringLiteral("COMMIT"));
    } catch (...) {
        // The rollback runs on a fresh query and its own failure is ignored; the original error
        // then propagates.
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Which server session the connection is (the client library's handle and
// the server process), or an empty text when it is not open. A connection
// closed and opened again is another one.
QString sessionIdentity(const QSqlDatabase &connection)
{
    PGconn *pg = postgresHandle(connection);
    if (!pg || PQstatus(pg) != CONNECTION_OK)
        return {};
    // Example: a handle at address 140000 with server process 4012 gives "140000/4012". A new
    // handle or a new server process changes the text.
    return QStringLiteral("%1/%2").arg(reinterpret_cast<quintptr>(pg)).arg(PQbackendPID(pg));
}

// The session prepared, kept on Qt's driver object, where every copy of
// this layer in the process finds it (a host's connection adopted by the
// plug-in).
const char kPreparedSession[] = "korva_prepared_session_v1";

}  // namespace

void preparePostgresConnection(QSqlDatabase &connection)
{
    QSqlDriver *driver = connection.driver();
    const QString session = sessionIdentity(connection);
    // An empty identity never matches, so a connection that is not open is not skipped here.
    if (!session.isEmpty() && driver->property(kPreparedSession).toString() == session)
        return;
    installFunctions(connection);
    exec(connection, QStringLiteral("SELECT korva_ora.remove_ended_sessions()"));
    // The session is recorded only after both steps succeeded, so a failure leaves the connection
    // to be prepared again on the next call.
    driver->setProperty(kPreparedSession, session);
}

// Creates the connection's Catalog on first use. The returned reference lives until
// forgetPostgresSchema erases that entry.
const korva::oracle::Schema &postgresSchema(const QSqlDatabase &connection)
{
    Catalogs &all = catalogs();
    std::lock_guard lock(all.mutex);
    // operator[] inserts an empty slot for a new key, which is filled just below.
    auto &slot = all.byConnection[{connection.connectionName(), postgresHandle(connection)}];
    if (!slot)
        slot = std::make_unique<Catalog>(connection);
    return *slot;
}

void forgetPostgresSchema(const QSqlDatabase &connection)
{
    Catalogs &all = catalogs();
    std::lock_guard lock(all.mutex);
    all.byConnection.erase({connection.connectionName(), postgresHandle(connection)});
}

// Floats and integers bind as Number, dates and datetimes as Date, and any other type as Text. The
// key is the upper-cased name, so :id and :ID share one entry and the later parameter wins.
korva::oracle::BindTypes postgresBindTypes(const TParams &params)
{
    korva::oracle::BindTypes types;
    for (int i = 0; i < params.count(); ++i) {
        korva::oracle::BindType t = korva::oracle::BindType::Text;
        switch (params[i].dataType()) {
        case FieldType::Float:
        case FieldType::Integer:
            t = korva::oracle::BindType::Number;
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            t = korva::oracle::BindType::Date;
            break;
        default:
            break;
        }
        types[params[i].name().toUpper().toStdString()] = t;
    }
    return types;
}

// Any status but idle counts as inside, including a block in error and a command still active. A
// missing handle gives false.
bool postgresInTransaction(const QSqlDatabase &connection)
{
    PGconn *pg = postgresHandle(connection);
    return pg && PQtransactionStatus(pg) != PQTRANS_IDLE;
}

namespace {

// The session in a read snapshot (see sessionIdentity), kept on Qt's driver
// object.
const char kReadSnapshotSession[] = "korva_read_snapshot_v1";

}  // namespace

// REPEATABLE READ holds one snapshot for the whole transaction, and READ ONLY refuses writes in
// it.
void beginPostgresReadSnapshot(QSqlDatabase &connection)
{
    exec(connection,
         QStringLiteral("BEGIN TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    try {
        // the snapshot is taken by the transaction's first statement
        exec(connection, QStringLiteral("SELECT 1"));
    } catch (...) {
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    // The mark is set only once the snapshot is taken, and it names the current session, so
    // postgresInReadSnapshot turns false by itself after a reconnect.
    connection.driver()->setProperty(kReadSnapshotSession, sessionIdentity(connection));
}

void endPostgresReadSnapshot(QSqlDatabase &connection)
{
    if (!postgresInReadSnapshot(connection))
        return;
    // The mark is cleared first, so the connection stops counting as in the snapshot even when the
    // COMMIT below fails.
    connection.driver()->setProperty(kReadSnapshotSession, QVariant());
    PGconn *pg = postgresHandle(connection);
    // A lost connection, or one with no transaction open, needs no COMMIT.
    if (PQstatus(pg) != CONNECTION_OK || PQtransactionStatus(pg) == PQTRANS_IDLE)
        return;
    QSqlQuery end(connection);
    // ROLLBACK is the fallback, and its result is ignored, which keeps this function from
    // throwing.
    if (!end.exec(QStringLiteral("COMMIT")))
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
}

bool postgresInReadSnapshot(const QSqlDatabase &connection)
{
    const QSqlDriver *driver = connection.driver();
    const QString session = sessionIdentity(connection);
    return driver && !session.isEmpty()
           && driver->property(kReadSnapshotSession).toString() == session;
}

}  // namespace korva::data
