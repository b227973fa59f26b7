#pragma once
// TDatabase: the database component that every query of the library runs
// through, found by its alias ("Data_Base", compared case-insensitively).
//
// It either opens a connection of its own from its parameter list (then
// runs its after-connect hook) or adopts a connection that a host opened
// (setHandle), which it never closes. Closing the database first closes
// every query attached to it.
//
// Parameters of an own connection (name=value lines, names case-insensitive):
//   QSQLITE: "DATABASE NAME" is the SQLite file (created when missing), or
//   a PostgreSQL URI (postgresql://..., see postgres_uri.h), which opens a
//   QPSQL connection instead.
//   QOCI/QODBC: "SERVER NAME" is the service / data source, "USER NAME" and
//   "PASSWORD" the login.
// Other lines are kept for whoever reads them ("DEFAULT COMPANY", "LANGUAGE").
#include "platform/data/dialect.h"
#include "platform/data/host_handle.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace korva::data {

class TQuery;

class TDatabase : public QObject {
    Q_OBJECT
public:
    using AfterConnect = std::function<void(TDatabase &)>;

    explicit TDatabase(QObject *parent = nullptr);
    ~TDatabase() override;

    // The alias; registers it (see database_registry.h). Throws DatabaseError
    // when another live database holds the same alias.
    void setDatabaseName(const QString &alias);
    QString databaseName() const { return alias_; }

    // Qt driver of an own connection; QSQLITE unless set.
    void setDriverName(const QString &driver) { driver_ = driver; }
    QString driverName() const { return driver_; }

    QStringList params() const { return params_; }
    void setParams(const QStringList &lines) { params_ = lines; }
    // The value of the first line named `name` (case-insensitive), or an
    // empty string.
    QString paramValue(const QString &name) const;
    bool hasParam(const QString &name) const;

    // Runs after an own connection opened, not after adoption. If it throws,
    // the connection is closed again and the error reaches the caller.
    void setAfterConnect(AfterConnect hook) { afterConnect_ = std::move(hook); }

    bool connected() const { return connection_.isValid() && connection_.isOpen(); }
    // Opens an own connection unless connected. Throws DatabaseError.
    void open();

    // Transactions as Oracle's tools see them: whether the connection is
    // inside one, starting one (when it is not), committing it (when it is).
    // Throws DatabaseError.
    bool inTransaction() const;
    void startTransaction();
    void commit();
    // Closes the attached queries, then an own connection; an adopted one is
    // only released, never closed.
    void close();

    // Adopts the host's connection (closing whatever this database held
    // before), or with nullptr releases it without closing it. A handle it
    // cannot use throws "Database handle owned by a different session" and
    // changes nothing.
    void setHandle(const KorvaHostHandle *handle);
    bool hasHandle() const { return adopted_ && connected(); }

    // The connection (invalid when closed) and its dialect (an adopted
    // connection found closed keeps its own).
    QSqlDatabase connection() const { return connection_; }
    Dialect dialect() const;

    // Queries currently attached (open or opening) to this database.
    int dataSetCount() const { return static_cast<int>(dataSets_.size()); }

private:
    friend class TQuery;
    void attach(TQuery *query);
    void detach(TQuery *query);
    // Queries that keep a prepared statement on the connection, open or not.
    void holdStatement(TQuery *query);
    void releaseStatement(TQuery *query);
    void closeDataSets();
    void releaseConnection();
    // The driver an own connection opens: QPSQL for a PostgreSQL URI.
    QString ownDriver() const;

    QString alias_;
    QString driver_ = QStringLiteral("QSQLITE");
    QStringList params_;
    AfterConnect afterConnect_;
    QSqlDatabase connection_;
    QString ownConnectionName_;  // empty unless the connection is our own
    bool adopted_ = false;
    std::vector<TQuery *> dataSets_;
    std::vector<TQuery *> statementHolders_;
};

}  // namespace korva::data
