#include "stand_in_backend.h"

#include "demo_database.h"

#include "erpdb/data_layer_hooks.h"
#include "erpdb/demo_generator.h"
#include "erpdb/postgres_stand_in.h"
#include "platform/data/connection_setup.h"
#include "platform/data/database_error.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/query.h"
#include "platform/data/value_text.h"
#include "platform/oracle/functions/functions.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <tuple>

namespace korva::erpdb::testing {

const char *backendName(Backend backend)
{
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

StandInBackend::StandInBackend(Backend backend, long long orders, std::uint64_t seed)
    : backend_(backend)
{
    installDataLayerHooks();
    DemoOptions options;
    options.orders = orders;
    options.seed = seed;
    try {
        if (backend == Backend::Sqlite) {
            const korva::testing::DemoDatabase made = korva::testing::makeDemoDatabase(
                dir_, orders, seed, QString::fromLatin1(kRolePassword));
            summary_ = made.summary;
            location_ = made.path;
        } else {
            server_ = std::make_unique<korva::testing::PostgresDatabase>();
            // Without a server URI the constructor returns with `location_` and `summary_` left at
            // their defaults.
            if (server_->uri().isEmpty())
                return;
            summary_ =
                createPostgresDemo(server_->uri(), options, QString::fromLatin1(kRolePassword));
            location_ = server_->uri();
        }
    } catch (const std::exception &e) {
        // A failed demo is reported as a non-fatal gtest failure instead of throwing. `location_`
        // stays empty when the throw came before it was assigned.
        ADD_FAILURE() << "demo on " << backendName(backend) << ": " << e.what();
    }
}

std::unique_ptr<data::TDatabase> StandInBackend::session(const QString &alias, const QString &user)
{
    auto db = korva::testing::dataBaseOn(location_, alias);
    db->open();
    setSessionUser(*db, user);
    return db;
}

void StandInBackend::kill(data::TDatabase &session)
{
    if (backend_ == Backend::Postgres) {
        // The backend pid comes from the victim's own connection. A separate admin session under
        // its own alias then terminates it, waiting up to 10000 ms. If an ASSERT fails, the
        // function returns early and `session.close()` is skipped.
        QSqlQuery pid(session.connection());
        ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        const auto admin =
            korva::testing::dataBaseOn(location_, QStringLiteral("korva_test_killer"));
        admin->open();
        QSqlQuery terminate(admin->connection());
        ASSERT_TRUE(terminate.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)")
                                       .arg(pid.value(0).toLongLong())))
            << terminate.lastError().text().toStdString();
        admin->close();
    }
    session.close();
}

namespace {

// Drops the shared demos' server databases when the tests end, while the
// application object and the SQL drivers are still there.
class SharedStandIns : public ::testing::Environment {
public:
    using Key = std::tuple<Backend, long long, std::uint64_t>;
    static std::map<Key, std::unique_ptr<StandInBackend>> &all()
    {
        static std::map<Key, std::unique_ptr<StandInBackend>> demos;
        return demos;
    }
    void TearDown() override { all().clear(); }
};

[[maybe_unused]] ::testing::Environment *const kSharedStandIns =
    ::testing::AddGlobalTestEnvironment(new SharedStandIns);

}  // namespace

StandInBackend &sharedStandIn(Backend backend, long long orders, std::uint64_t seed,
                              const std::function<void(const QString &location)> &prepare)
{
    auto &slot = SharedStandIns::all()[{backend, orders, seed}];
    if (!slot) {
        slot = std::make_unique<StandInBackend>(backend, orders, seed);
        if (prepare && !slot->location().isEmpty())
            prepare(slot->location());
    }
    return *slot;
}

void setSessionUser(data::TDatabase &session, const QString &user)
{
    QSqlDatabase connection = session.connection();
    // Every driver other than QPSQL is treated as SQLite. There the user is stored in the session
    // settings tied to the raw sqlite3 handle.
    if (connection.driverName() != QLatin1String("QPSQL")) {
        oracle::SessionSettings *settings = oracle::sessionSettings(data::sqliteHandle(connection));
        ASSERT_NE(settings, nullptr);
        settings->user = user.toStdString();
        return;
    }
    QSqlQuery q(connection);
    // With `false` as the third argument, `set_config` keeps the value for the whole session, not
    // just the current transaction.
    q.prepare(QStringLiteral("SELECT set_config('korva.user', ?, false)"));
    q.addBindValue(user);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

bool inTransaction(data::TDatabase &session)
{
    const QSqlDatabase connection = session.connection();
    if (connection.driverName() == QLatin1String("QPSQL"))
        return data::postgresInTransaction(connection);
    // `sqlite3_get_autocommit` returns 0 while a transaction is open.
    return sqlite3_get_autocommit(data::sqliteHandle(connection)) == 0;
}

std::string run(data::TDatabase &session, const QString &oracleSql, const Params &params)
{
    data::TQuery q;
    q.setDatabase(&session);
    q.setSqlText(oracleSql);
    for (const auto &[name, value] : params) {
        // Only Double and LongLong get numeric binds. Any other type binds as a string; a plain
        // int 5, for example, binds as "5".
        if (value.typeId() == QMetaType::Double)
            q.paramByName(name).setAsFloat(value.toDouble());
        else if (value.typeId() == QMetaType::LongLong)
            q.paramByName(name).setAsInteger(value.toLongLong());
        else
            q.paramByName(name).setAsString(value.toString());
    }
    try {
        // A statement that yields no result set returns "" here.
        if (!q.run())
            return std::string();
        std::string rows;
        // Two rows of two fields, for example, give "1|A;2|(null)".
        for (q.first(); !q.eof(); q.next()) {
            if (!rows.empty())
                rows += ';';
            for (int c = 0; c < q.fieldCount(); ++c) {
                const QVariant v = q.fields(c).value();
                rows += (c ? "|" : "")
                        + (v.isNull() ? std::string("(null)") : data::valueText(v).toStdString());
            }
        }
        return rows;
    } catch (const data::DatabaseError &e) {
        return std::string("error: ") + e.what();
    }
}

}  // namespace korva::erpdb::testing
