/*
 * Implements TDatabase: it owns or adopts one Qt connection, registers its alias in the process
 * registry and tracks the queries that use it. open() builds an own connection from the parameter
 * lines and driver, preparing SQLite ones and running the after-connect hook; setHandle() adopts a
 * host connection instead. close() first closes every attached query and drops every held
 * statement, then removes an own connection or only lets go of an adopted one. Whether a
 * transaction is open is asked of the PostgreSQL helper or read from the SQLite autocommit flag.
 */
#include "platform/data/database.h"

#include "platform/data/connection_setup.h"
#include "platform/data/database_error.h"
#include "platform/data/internal/database_registry.h"
#include "platform/data/internal/error_text.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/query.h"

#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace korva::data {

namespace {

// Also the text setHandle throws for any handle that connectionOf rejects.
const char *kForeignHandle = "Database handle owned by a different session";

QString newConnectionName()
{
    // Atomic, so connections opened on different threads still get distinct names: korva_data_1,
    // korva_data_2 and so on.
    static std::atomic<int> counter{0};
    return QStringLiteral("korva_data_%1").arg(++counter);
}

// The Qt connection a host handle names, or an invalid QSqlDatabase.
QSqlDatabase connectionOf(const KorvaHostHandle *handle)
{
    // Checks in order: magic and version, a NUL inside the name buffer so reading stays within the
    // struct, a non-empty name, a name Qt knows, then an open connection on a supported driver.
    if (!handle || handle->magic != KORVA_HOST_HANDLE_MAGIC
        || handle->version != KORVA_HOST_HANDLE_VERSION)
        return {};
    const void *end = std::memchr(handle->connectionName, '\0', sizeof handle->connectionName);
    if (!end || handle->connectionName[0] == '\0')
        return {};
    const QString name = QString::fromUtf8(handle->connectionName);
    if (!QSqlDatabase::contains(name))
        return {};
    // false: looks the connection up without opening it.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid() || !db.isOpen() || !isSupportedDriver(db.driverName()))
        return {};
    return db;
}

QString errorText(const QSqlError &e)
{
    // Prefers the database's own message over Qt's composite text.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

}  // namespace

TDatabase::TDatabase(QObject *parent) : QObject(parent) {}

TDatabase::~TDatabase()
{
    close();
    // unregisterAlias removes the alias only while it still maps to this object.
    if (!alias_.isEmpty())
        registry_detail::unregisterAlias(alias_, this);
}

void TDatabase::setDatabaseName(const QString &alias)
{
    // A change of case only: the registry key is upper case, so the registration stands and only
    // the spelling changes, e.g. data_base to Data_Base.
    if (alias.compare(alias_, Qt::CaseInsensitive) == 0) {
        alias_ = alias;
        return;
    }
    // The new alias is registered before the old one is dropped: if registration throws on a
    // duplicate, the old alias and alias_ stay as they were.
    if (!alias.isEmpty())
        registry_detail::registerAlias(alias, this);
    if (!alias_.isEmpty())
        registry_detail::unregisterAlias(alias_, this);
    alias_ = alias;
}

QString TDatabase::paramValue(const QString &name) const
{
    // The first matching line wins. Names are trimmed, values are not: "DATABASE NAME = a.db"
    // gives " a.db". A line without '=' matches but has an empty value.
    for (const QString &line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        const QString n = eq < 0 ? line : line.left(eq);
        if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

bool TDatabase::hasParam(const QString &name) const
{
    // Unlike paramValue, this counts a line without '=' as present.
    return std::any_of(params_.begin(), params_.end(), [&](const QString &line) {
        const qsizetype eq = line.indexOf(u'=');
        return (eq < 0 ? line : line.left(eq)).trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
}

Dialect TDatabase::dialect() const
{
    // a connection found closed keeps its dialect (a lost server connection
    // is still one: its errors read as the server's)
    return dialectForDriver(connection_.isValid() ? connection_.driverName() : ownDriver());
}

QString TDatabase::ownDriver() const
{
    // A PostgreSQL URI in DATABASE NAME turns a QSQLITE setting into QPSQL; driver_ itself stays
    // QSQLITE.
    if (driver_ == QLatin1String("QSQLITE")
        && isPostgresUri(paramValue(QStringLiteral("DATABASE NAME"))))
        return QStringLiteral("QPSQL");
    return driver_;
}

void TDatabase::open()
{
    if (connected())
        return;
    // A host's PostgreSQL connection closed under us (the server went
    // away): say so, rather than open a connection of our own.
    if (adopted_ && connection_.driverName() == QLatin1String("QPSQL"))
        throw DatabaseError(lostServerMessage());
    // The dialect follows the configured driver, not the adopted one: an adopted SQLite connection
    // found closed falls through here and is replaced by an own connection.
    const Dialect d = dialectForDriver(ownDriver());
    const QString name = newConnectionName();
    if (d == Dialect::PostgresOracle) {
        connection_ = openPostgresConnection(
            name, parsePostgresUri(paramValue(QStringLiteral("DATABASE NAME"))));
        ownConnectionName_ = name;
        adopted_ = false;
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver_, name);
        if (d == Dialect::SqliteOracle) {
            const QString file = paramValue(QStringLiteral("DATABASE NAME")).trimmed();
            // Refused before opening; the name just added is removed so no stray Qt connection is
            // left behind.
            if (file.isEmpty()) {
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                throw DatabaseError(
                    QStringLiteral("No database file: the parameter DATABASE NAME is empty"));
            }
            db.setDatabaseName(file);
        } else {
            // QOCI and QODBC take server, user and password straight from the parameter lines.
            db.setDatabaseName(paramValue(QStringLiteral("SERVER NAME")));
            db.setUserName(paramValue(QStringLiteral("USER NAME")));
            db.setPassword(paramValue(QStringLiteral("PASSWORD")));
        }
        if (!db.open()) {
            const QString message = errorText(db.lastError());
            // The copy is reset before removeDatabase, so nothing still refers to the name.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(message);
        }
        connection_ = db;
        ownConnectionName_ = name;
        adopted_ = false;
    }
    // Any failure in preparation or in the hook closes the connection just opened, so open()
    // either completes or leaves the database closed.
    try {
        if (d == Dialect::SqliteOracle)
            prepareSqliteConnection(connection_);
        if (afterConnect_)
            afterConnect_(*this);
    } catch (...) {
        close();
        throw;
    }
}

bool TDatabase::inTransaction() const
{
    if (!connected())
        return false;
    // QOCI and QODBC have no sqlite3 handle, so for them this always reports false.
    if (connection_.driverName() == QLatin1String("QPSQL"))
        return postgresInTransaction(connection_);
    sqlite3 *handle = sqliteHandle(connection_);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

void TDatabase::startTransaction()
{
    open();
    // Begins only when no transaction is open, so a call inside one does nothing.
    if (!inTransaction() && !connection_.transaction())
        throw DatabaseError(
            errorMessage(connection_.lastError(), dialect(), QStringLiteral("BEGIN")));
}

void TDatabase::commit()
{
    // Outside a transaction this is a no-op, even on a closed database.
    if (inTransaction() && !connection_.commit())
        throw DatabaseError(
            errorMessage(connection_.lastError(), dialect(), QStringLiteral("COMMIT")));
}

void TDatabase::close()
{
    // Queries go first, so no query or prepared statement outlives its connection.
    closeDataSets();
    releaseConnection();
}

void TDatabase::releaseConnection()
{
    // An empty own name means adopted or already closed: only the reference is dropped.
    if (ownConnectionName_.isEmpty()) {
        connection_ = QSqlDatabase();  // adopted: the host keeps it open
        adopted_ = false;
        return;
    }
    if (connection_.driverName() == QLatin1String("QPSQL"))
        forgetPostgresSchema(connection_);
    connection_.close();
    // Reset before removeDatabase, which expects no live copies of the connection.
    connection_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(ownConnectionName_);
    ownConnectionName_.clear();
}

void TDatabase::setHandle(const KorvaHostHandle *handle)
{
    if (!handle) {
        close();
        return;
    }
    // An unusable handle throws here, before close(), so the database keeps what it held.
    QSqlDatabase host = connectionOf(handle);
    if (!host.isValid())
        throw DatabaseError(QString::fromLatin1(kForeignHandle));
    // Preparation also runs before close(), so a failure leaves the current connection in place.
    if (host.driverName() == QLatin1String("QSQLITE"))
        prepareSqliteConnection(host);  // no-op for a connection prepared by the host
    else if (host.driverName() == QLatin1String("QPSQL"))
        preparePostgresConnection(host);  // no-op for a connection prepared by us
    // close() clears ownConnectionName_, so the adopted connection is later only released, never
    // removed.
    close();
    connection_ = host;
    adopted_ = true;
}

void TDatabase::attach(TQuery *query)
{
    // Attaching twice keeps one entry, so closeDataSets closes each query once.
    if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end())
        dataSets_.push_back(query);
}

void TDatabase::detach(TQuery *query)
{
    std::erase(dataSets_, query);
}

void TDatabase::holdStatement(TQuery *query)
{
    if (std::find(statementHolders_.begin(), statementHolders_.end(), query)
        == statementHolders_.end())
        statementHolders_.push_back(query);
}

void TDatabase::releaseStatement(TQuery *query)
{
    std::erase(statementHolders_, query);
}

void TDatabase::closeDataSets()
{
    // close() detaches, so work on a copy
    const std::vector<TQuery *> open = dataSets_;
    for (TQuery *q : open)
        q->close();
    // Cleared even if some query's close did not detach it.
    dataSets_.clear();
    // No statement outlives the connection it was prepared on.
    const std::vector<TQuery *> holders = statementHolders_;
    for (TQuery *q : holders)
        q->dropStatement();
    statementHolders_.clear();
}

}  // namespace korva::data
