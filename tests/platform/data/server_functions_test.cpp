// The korva_ora functions on a server of an older version: the first
// connection of this library installs its own.
#include "../../support/postgres_database.h"

#include "platform/data/database.h"
#include "platform/oracle/functions/postgres_functions.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace korva::data {
namespace {

// Runs the text on the database's connection and returns the first column of the first row. If it
// fails or returns no row, the error text is reported and the QVariant returned is invalid.
QVariant scalar(TDatabase &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    EXPECT_TRUE(q.exec(sql) && q.next())
        << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return q.value(0);
}

// The first connection installs the functions at the current version. The test then rewinds the
// recorded version by one and drops session_key. A later connection must see the older version and
// install again, bringing the function back.
TEST(ServerFunctions, AServerOfTheVersionBeforeIsUpgradedByTheNextConnection)
{
    korva::testing::PostgresDatabase server;
    // An empty URI means no server was started, and the test stops here.
    ASSERT_FALSE(server.uri().isEmpty());
    const int version = korva::oracle::postgresFunctionsVersion();
    const QString installed = QStringLiteral("SELECT max(version) FROM korva_ora.version");
    const QString keyFunction =
        QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = 'session_key' AND "
                       "pronamespace = 'korva_ora'::regnamespace");
    {
        // Destroyed at the end of its block, so the next connection is a new one.
        TDatabase first;
        first.setParams({QStringLiteral("DATABASE NAME=") + server.uri()});
        first.open();
        EXPECT_EQ(scalar(first, installed).toInt(), version);
        // as the version before left it: without a function it did not have
        QSqlQuery older(first.connection());
        ASSERT_TRUE(older.exec(
            QStringLiteral("UPDATE korva_ora.version SET version = %1").arg(version - 1)));
        ASSERT_TRUE(older.exec(QStringLiteral("DROP FUNCTION korva_ora.session_key()")));
        EXPECT_EQ(scalar(first, keyFunction).toInt(), 0);
    }
    TDatabase next;
    next.setParams({QStringLiteral("DATABASE NAME=") + server.uri()});
    // Opening here is what triggers the upgrade, checked by the version and function count read
    // right after.
    next.open();
    EXPECT_EQ(scalar(next, installed).toInt(), version);
    EXPECT_EQ(scalar(next, keyFunction).toInt(), 1);
    EXPECT_FALSE(
        scalar(next, QStringLiteral("SELECT korva_ora.session_key()")).toString().isEmpty());
}

}  // namespace
}  // namespace korva::data
