#include "session_database.h"

#include "db_file.h"

#include "erpdb/data_layer_hooks.h"
#include "erpdb/postgres_stand_in.h"
#include "platform/data/connection_setup.h"
#include "platform/data/database_error.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/postgres_uri.h"
#include "platform/oracle/functions/functions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace korva::apps {

bool namesServer(const QString &db)
{
    return data::isPostgresUri(db);
}

void checkSessionDatabase(const QString &db)
{
    if (!namesServer(db))
        checkDatabaseFile(db);
}

QSqlDatabase openSessionDatabase(const QString &connectionName, const QString &db,
                                 const QString &user)
{
    erpdb::installDataLayerHooks();
    if (!namesServer(db)) {
        QSqlDatabase connection = data::openSqliteConnection(connectionName, db);
        // The session settings may be absent for a handle, in which case no user is recorded.
        if (oracle::SessionSettings *settings =
                oracle::sessionSettings(data::sqliteHandle(connection)))
            settings->user = user.toUpper().toStdString();
        return connection;
    }
    QSqlDatabase connection =
        data::openPostgresConnection(connectionName, data::parsePostgresUri(db));
    try {
        erpdb::checkPostgresStandIn(connection);
        QSqlQuery q(connection);
        // With false as the last argument, set_config keeps the value for the whole session rather
        // than for the current transaction only. The user goes in as a bound value, not pasted
        // into the SQL.
        q.prepare(QStringLiteral("SELECT set_config('korva.user', ?, false)"));
        q.addBindValue(user.toUpper());
        if (!q.exec())
            throw data::DatabaseError(q.lastError().databaseText());
    } catch (...) {
        closeSessionDatabase(connection);
        throw;
    }
    return connection;
}

void closeSessionDatabase(QSqlDatabase &connection)
{
    // The name is taken first because the handle is reset below. It is reset to an empty
    // QSqlDatabase before removeDatabase so that this copy no longer refers to the connection
    // being removed.
    const QString name = connection.connectionName();
    if (connection.driverName() == QLatin1String("QPSQL"))
        data::forgetPostgresSchema(connection);
    connection.close();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

}  // namespace korva::apps
