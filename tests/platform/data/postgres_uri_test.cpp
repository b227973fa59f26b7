// PostgreSQL URIs as --db and DATABASE NAME take them.
#include "platform/data/database_error.h"
#include "platform/data/postgres_uri.h"

#include <gtest/gtest.h>

namespace korva::data {
namespace {

TEST(PostgresUri, ReadsHostOrSocketPortUserAndDatabase)
{
    struct Case {
        const char *uri;
        const char *host;
        int port;
        const char *user;
        const char *database;
    } cases[] = {
        {"postgresql://erp@db.example:5433/korva", "db.example", 5433, "erp", "korva"},
        {"postgres://db.example/korva", "db.example", -1, "", "korva"},
        {"postgresql:///korva?host=/run/pg&port=6543&user=ana", "/run/pg", 6543, "ana", "korva"},
        {"postgresql://h/x?dbname=outra", "h", -1, "", "outra"},
        {"  postgresql:///korva%20dev?host=%2Ftmp%2Fs", "/tmp/s", -1, "", "korva dev"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(isPostgresUri(QString::fromUtf8(c.uri))) << c.uri;
        const PostgresUri u = parsePostgresUri(QString::fromUtf8(c.uri));
        EXPECT_EQ(u.host, QString::fromUtf8(c.host)) << c.uri;
        EXPECT_EQ(u.port, c.port) << c.uri;
        EXPECT_EQ(u.user, QString::fromUtf8(c.user)) << c.uri;
        EXPECT_EQ(u.database, QString::fromUtf8(c.database)) << c.uri;
    }
    EXPECT_FALSE(isPostgresUri(QStringLiteral("/tmp/postgresql://x.db")));
    EXPECT_FALSE(isPostgresUri(QStringLiteral("korva-demo.db")));
}

TEST(PostgresUri, RefusesWhatItCannotUseWithoutRepeatingTheUri)
{
    for (const char *bad : {"postgresql://ana:Segredo1@h/db", "postgresql://h/db?password=Segredo1",
                            "postgresql://h/db?port=99999", "postgresql://h/db?sslmode=Segredo1",
                            "postgresql://h/a/b"}) {
        try {
            parsePostgresUri(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("PostgreSQL URI: ")))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Segredo1")))
                << e.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace korva::data
