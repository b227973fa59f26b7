/*
 * Prepares SQLite connections for the data layer and keeps the process-wide hooks that this
 * preparation and SET ROLE use. The initialisers and the SET ROLE hook sit in one mutex-guarded
 * static record. Callers copy them out under the lock and run them after releasing it, so a hook
 * that adds or removes hooks cannot deadlock on the non-recursive mutex. prepareSqliteConnection
 * sets a busy timeout, switches a file to write-ahead logging or reopens it read-only, turns on
 * foreign keys, registers the Oracle functions, then runs the initialisers in the order they were
 * added.
 */
#include "platform/data/connection_setup.h"

#include "platform/data/database_error.h"
#include "platform/oracle/functions/functions.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <mutex>
#include <utility>
#include <vector>

namespace korva::data {

namespace {

// Shared by all connections; every read or write of its fields holds mutex. Ids start at 1 and
// each registration takes the next, so removing one id never removes a later registration of the
// same function.
struct Hooks {
    std::mutex mutex;
    int nextId = 1;
    std::vector<std::pair<int, ConnectionInitializer>> initializers;
    SetRoleHook setRole;
};

// A function-local static, so the record is built on first use.
Hooks &hooks()
{
    static Hooks h;
    return h;
}

// Where two writers meet, the second waits this long for the first to commit
// before it gives up (ORA-00054). Readers never wait: they read the last
// committed state from the write-ahead log.
constexpr int kBusyTimeoutMs = 15000;

// An in-memory or temporary database yields an empty path here.
QString fileOf(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return QString::fromUtf8(file ? file : "");
}

// Puts the file in write-ahead-log mode (it stays so for every later
// connection), so that a running report never blocks another session's
// writes and sees none of them. False when the file cannot be switched:
// read-only file, folder or medium.
bool useWriteAheadLog(sqlite3 *db)
{
    if (fileOf(db).isEmpty())
        return true;  // in memory or temporary: nobody else shares it
    sqlite3_stmt *stmt = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return true;
    // Masking keeps the primary code, so for example SQLITE_IOERR_WRITE counts as SQLITE_IOERR.
    const int code = sqlite3_errcode(db) & 0xff;  // Qt turns extended codes on
    // These codes mean the file cannot be written, and the caller falls back to read-only; any
    // other failure throws.
    if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR
        || code == SQLITE_PERM || code == SQLITE_FULL)
        return false;
    throw DatabaseError(QStringLiteral("Cannot use a write-ahead log for %1: %2")
                            .arg(fileOf(db), QString::fromUtf8(sqlite3_errmsg(db))));
}

void reopenReadOnly(QSqlDatabase &connection)
{
    sqlite3 *db = sqliteHandle(connection);
    const QString file = fileOf(db);
    // Read before close(), which discards the handle this message belongs to.
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    connection.close();
    // The option stays set on this QSqlDatabase, so any later open of it is read-only too.
    connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!connection.open())
        throw DatabaseError(QStringLiteral("Cannot open %1 even for reading: %2")
                                .arg(file, connection.lastError().text()));
    qWarning().noquote() << QStringLiteral(
                                "%1 cannot be written (%2: a read-only file, folder or "
                                "medium, or a full disk): opened for reading only; every "
                                "change will be refused")
                                .arg(file, reason);
}

}  // namespace

int addConnectionInitializer(ConnectionInitializer init)
{
    Hooks &h = hooks();
    std::lock_guard lock(h.mutex);
    // Post-increment: the first call returns 1, the second 2.
    const int id = h.nextId++;
    h.initializers.emplace_back(id, std::move(init));
    return id;
}

void removeConnectionInitializer(int id)
{
    Hooks &h = hooks();
    std::lock_guard lock(h.mutex);
    // An unknown id is ignored.
    std::erase_if(h.initializers, [id](const auto &entry) { return entry.first == id; });
}

void setSetRoleHook(SetRoleHook hook)
{
    Hooks &h = hooks();
    std::lock_guard lock(h.mutex);
    // An empty function makes checkSetRole accept every role.
    h.setRole = std::move(hook);
}

void checkSetRole(QSqlDatabase &connection, const QString &role, const QString &password)
{
    // The hook is copied under the lock and called after it is released, so it runs unlocked and
    // may itself call setSetRoleHook.
    SetRoleHook hook;
    {
        Hooks &h = hooks();
        std::lock_guard lock(h.mutex);
        hook = h.setRole;
    }
    if (!hook)
        return;
    // A DatabaseError passes unchanged; any other std::exception becomes one with its what() text.
    // Exceptions not derived from std::exception propagate as they are.
    try {
        hook(connection, role, password);
    } catch (const DatabaseError &) {
        throw;
    } catch (const std::exception &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

sqlite3 *sqliteHandle(const QSqlDatabase &connection)
{
    // A closed or non-QSQLITE connection, or a handle of another type, gives nullptr instead of a
    // bad cast.
    if (!connection.isOpen() || connection.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant v = connection.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant holds a sqlite3* value, so its data is a pointer to that pointer.
    return *static_cast<sqlite3 *const *>(v.constData());
}

void prepareSqliteConnection(QSqlDatabase &connection)
{
    sqlite3 *db = sqliteHandle(connection);
    if (!db)
        throw DatabaseError(
            QStringLiteral("Not an open SQLite connection: %1").arg(connection.connectionName()));
    // A handle for which the Oracle layer already has session settings counts as prepared.
    if (korva::oracle::sessionSettings(db))
        return;  // prepared before; keep its session state
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!useWriteAheadLog(db)) {
        reopenReadOnly(connection);
        db = sqliteHandle(connection);
        // reopenReadOnly replaced the handle; the timeout belongs to a handle, so it is set again
        // on the new one.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
    }
    // SQLite leaves foreign keys off on each new connection, so every handle needs this.
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    // Registration comes before the initialisers, so they run on a connection that already has the
    // Oracle functions.
    if (const int rc = korva::oracle::registerFunctions(db); rc != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Cannot register the Oracle functions: %1")
                                .arg(QString::fromUtf8(sqlite3_errstr(rc))));
    // Copied under the lock and run unlocked, as in checkSetRole; an initialiser added meanwhile
    // does not apply to this connection.
    std::vector<ConnectionInitializer> inits;
    {
        Hooks &h = hooks();
        std::lock_guard lock(h.mutex);
        for (const auto &entry : h.initializers)
            inits.push_back(entry.second);
    }
    try {
        for (const ConnectionInitializer &init : inits)
            init(connection, db);
    } catch (const DatabaseError &) {
        throw;
    } catch (const std::exception &e) {
        // name the file: a full disk or an unreadable log shows up here first
        const QString file = fileOf(db);
        // For example, file /data/a.db and text "disk I/O error" give "/data/a.db: disk I/O
        // error"; an in-memory database gives the bare text.
        throw DatabaseError(file.isEmpty()
                                ? QString::fromUtf8(e.what())
                                : QStringLiteral("%1: %2").arg(file, QString::fromUtf8(e.what())));
    }
}

QSqlDatabase openSqliteConnection(const QString &connectionName, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        // Prefers the driver's own text over Qt's composite one.
        const QString message = db.lastError().databaseText().isEmpty()
                                    ? db.lastError().text()
                                    : db.lastError().databaseText();
        // The copy is dropped before removeDatabase, so no QSqlDatabase still refers to the name.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(message);
    }
    prepareSqliteConnection(db);
    return db;
}

}  // namespace korva::data
