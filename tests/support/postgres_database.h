#pragma once
// A fresh database on the test server for one test (or fixture): created on
// the server named by KORVA_TEST_PG (scripts/test.sh starts a private one
// and exports its URI) and dropped again. Without KORVA_TEST_PG the test
// fails: the PostgreSQL tests never skip.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace korva::testing {

// A plain Qt connection under `name` to the database of the URI
// (postgresql:///db?host=folder&user=name, as scripts/pg-server.sh prints
// it), as a host opens one: none of the data layer's set-up runs on it.
// Whether it opened is the connection's isOpen().
inline QSqlDatabase plainPostgresConnection(const QString &uri, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    const QUrl url(uri);
    const QUrlQuery query(url);
    db.setHostName(query.hasQueryItem(QStringLiteral("host"))
                       ? query.queryItemValue(QStringLiteral("host"))
                       : url.host());
    if (url.port() > 0)
        db.setPort(url.port());
    db.setUserName(query.hasQueryItem(QStringLiteral("user"))
                       ? query.queryItemValue(QStringLiteral("user"))
                       : url.userName());
    db.setDatabaseName(url.path().mid(1));
    db.open();
    return db;
}

class PostgresDatabase {
public:
    PostgresDatabase()
    {
        const char *server = std::getenv("KORVA_TEST_PG");
        if (!server || !*server) {
            ADD_FAILURE() << "KORVA_TEST_PG is not set: run the tests through scripts/test.sh, or "
                             "start scripts/pg-server.sh and export the URI it prints";
            return;
        }
        static std::atomic<int> counter{0};
        name_ =
            QStringLiteral("korva_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        QUrl url(QString::fromLocal8Bit(server));
        admin_ = url.toString();
        if (!adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_))
            || !adminExec(QStringLiteral("CREATE DATABASE %1").arg(name_)))
            return;
        url.setPath(u'/' + name_);
        uri_ = url.toString();
    }
    ~PostgresDatabase()
    {
        if (!uri_.isEmpty())
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }
    PostgresDatabase(const PostgresDatabase &) = delete;
    PostgresDatabase &operator=(const PostgresDatabase &) = delete;

    // The URI of the fresh database; empty when it could not be made (the
    // test has failed then).
    const QString &uri() const { return uri_; }

private:
    bool adminExec(const QString &sql)
    {
        const QString connection = QStringLiteral("korva_test_admin");
        bool ok = false;
        {
            QSqlDatabase db = plainPostgresConnection(admin_, connection);
            if (!db.isOpen()) {
                ADD_FAILURE() << "test server: " << db.lastError().text().toStdString();
            } else {
                QSqlQuery q(db);
                ok = q.exec(sql);
                if (!ok)
                    ADD_FAILURE() << sql.toStdString() << ": "
                                  << q.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    QString admin_;
    QString name_;
    QString uri_;
};

}  // namespace korva::testing
