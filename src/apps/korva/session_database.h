#pragma once
// The database a command's session runs on, as `--db` names it: a SQLite
// file of the stand-in, or a postgresql:// URI of a server database that
// holds the stand-in (korva demo-db --out URI). Opened under a Qt
// connection name with the stand-in's data-layer hooks, the session's user
// set (on SQLite in the connection's session settings, on a server in the
// setting korva.user).
#include <QSqlDatabase>
#include <QString>

namespace korva::apps {

// Whether `--db` names a server.
bool namesServer(const QString &db);

// Checks a file before it is opened (a URI is checked when it is opened).
// Throws std::runtime_error naming the fault.
void checkSessionDatabase(const QString &db);

// Throws std::exception with a message naming what is wrong (no server, a
// refused login, a database without the stand-in or with an older one);
// nothing is left open then.
QSqlDatabase openSessionDatabase(const QString &connectionName, const QString &db,
                                 const QString &user);

// Closes the connection and forgets its name.
void closeSessionDatabase(QSqlDatabase &connection);

}  // namespace korva::apps
