/*
 * Builds a small demo database with a freshly generated role password, installs the data-layer
 * hooks twice and opens a SQLite connection to it. Through the raw SQLite handle it checks that a
 * statement calling KORVA__PKG_KORVA__SET_EMPRESA and KORVA__PKG_KORVA__GET_EMPRESA runs without
 * error. It then checks that data::checkSetRole accepts the password the database was created with
 * and rejects any other with an ORA-01979 message. Connection, handle and set-role hook are
 * released in that order at the end.
 */
#include "erpdb/data_layer_hooks.h"
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"
#include "platform/data/connection_setup.h"
#include "platform/data/database_error.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace korva::erpdb {
namespace {

TEST(DataLayerHooks, ConnectionsGetThePackagesAndSetRoleChecksThePassword)
{
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application object; locals of the test do.
    int argc = 1;
    char name[] = "erpdb_tests";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    const QString password = generateRolePassword();
    DemoOptions options;
    options.orders = 20;
    createDemoDatabase(file, options, password);

    installDataLayerHooks();
    // The second call is deliberate: everything after it must still work when the hooks are
    // installed more than once.
    installDataLayerHooks();
    {
        QSqlDatabase connection = data::openSqliteConnection(QStringLiteral("erpdb-hooks"), file);
        sqlite3 *db = data::sqliteHandle(connection);
        ASSERT_NE(db, nullptr);
        char *error = nullptr;
        EXPECT_EQ(
            sqlite3_exec(db,
                         "SELECT KORVA__PKG_KORVA__SET_EMPRESA(2), KORVA__PKG_KORVA__GET_EMPRESA()",
                         nullptr, nullptr, &error),
            SQLITE_OK)
            << (error ? error : "");
        // sqlite3_free accepts a null pointer, so this is fine whether or not sqlite3_exec set an
        // error text.
        sqlite3_free(error);

        EXPECT_NO_THROW(data::checkSetRole(connection, QStringLiteral("KORVA_USER"), password));
        try {
            // A second generated password is taken as a wrong one; the call must throw, and
            // reaching the next line fails the test.
            data::checkSetRole(connection, QStringLiteral("KORVA_USER"), generateRolePassword());
            ADD_FAILURE() << "a wrong password enabled the role";
        } catch (const data::DatabaseError &e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("ORA-01979: missing or invalid password for role 'KORVA_USER'"));
        }
        // The connection is closed and its copy dropped with the scope before removeDatabase,
        // which expects no copies of the named connection to remain.
        connection.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("erpdb-hooks"));
    // Clearing the set-role hook keeps later tests from running with the hook this test installed.
    data::setSetRoleHook({});
}

}  // namespace
}  // namespace korva::erpdb
