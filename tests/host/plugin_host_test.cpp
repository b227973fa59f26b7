// Loads the built plug-in with dlopen as the ERP does and drives it through
// its exports: DBSync with the host's connection, the report modeless
// (offscreen), a handle it cannot use, LibExit and dlclose.
#include "../session/stand_in.h"

#include "plugin/faturamento_agente.h"
#include "platform/data/connection_setup.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"
#include "platform/oracle/functions/functions.h"
#include "platform/ui/guard.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace korva::testing {
namespace {

// Matches the whole title exactly; returns null when no top-level widget has it.
QWidget *topLevelTitled(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title)
            return w;
    return nullptr;
}

class PluginHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = data::openSqliteConnection(QStringLiteral("erp_host"), db.file());
        // The plug-in finds the host's connection by this name, so it must match the connection
        // opened just above.
        std::strcpy(handle.connectionName, "erp_host");
        // run, count and text go through this handle, over the same connection the plug-in is
        // given.
        hostDb.setHandle(&handle);
        // DBSync consumes this session row, and language 3 gives the report its English title.
        run(QStringLiteral(
            "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));

        // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps
        // the plug-in's symbols out of the global namespace.
        plugin = dlopen(KORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin, nullptr) << dlerror();
        dbSync = reinterpret_cast<KorvaDBSyncFn>(dlsym(plugin, "DBSync"));
        report = reinterpret_cast<KorvaExFRFaturamentoAgenteFn>(
            dlsym(plugin, "Ex_F_RFaturamentoAgente"));
        libExit = reinterpret_cast<KorvaLibExitFn>(dlsym(plugin, "LibExit"));
        lastError = reinterpret_cast<KorvaLastErrorFn>(dlsym(plugin, "KorvaLastError"));
        // SetUp fails if any one of the four exports is missing.
        ASSERT_TRUE(dbSync && report && libExit && lastError);
    }
    void TearDown() override
    {
        // A test that already called dlclose sets plugin to null, so the library is not closed
        // twice.
        if (plugin)
            dlclose(plugin);
        hostDb.setHandle(nullptr);
        host.close();
        // The last QSqlDatabase copy is dropped before removeDatabase, since Qt warns when a
        // connection it removes is still in use.
        host = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("erp_host"));
    }
    void run(const QString &sql)
    {
        data::TQuery q;
        q.setDatabase(&hostDb);
        q.setSqlText(sql);
        q.execSQL();
    }
    int count(const QString &sql)
    {
        data::TQuery q;
        q.setDatabase(&hostDb);
        q.setSqlText(sql);
        q.open();
        // Reads the first column of the first row, as COUNT(*) returns it.
        return static_cast<int>(q.fields(0).asInteger());
    }

    std::string text(const QString &sql)
    {
        data::TQuery q;
        q.setDatabase(&hostDb);
        q.setSqlText(sql);
        q.open();
        return q.fields(0).asString().toStdString();
    }

    StandInDatabase db;
    QSqlDatabase host;
    KorvaHostHandle handle{KORVA_HOST_HANDLE_MAGIC, KORVA_HOST_HANDLE_VERSION, {}};
    data::TDatabase hostDb;
    void *plugin = nullptr;
    KorvaDBSyncFn dbSync = nullptr;
    KorvaExFRFaturamentoAgenteFn report = nullptr;
    KorvaLibExitFn libExit = nullptr;
    KorvaLastErrorFn lastError = nullptr;
};

TEST_F(PluginHostTest, HostDrivesThePluginThroughItsExports)
{
    // Differs from the real handle only in the connection name.
    KorvaHostHandle foreign = handle;
    std::strcpy(foreign.connectionName, "not_the_hosts");
    dbSync(nullptr, &foreign, nullptr);
    // The foreign handle is rejected and its session row is left in place.
    EXPECT_STREQ(lastError(), "Database handle owned by a different session");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")),
              1);  // nothing consumed

    dbSync(nullptr, &handle, nullptr);
    EXPECT_STREQ(lastError(), "");
    // The real handle is accepted, and DBSync consumes the session row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")), 0);

    report(nullptr, 0);
    EXPECT_STREQ(lastError(), "");
    QPointer<QWidget> form =
        topLevelTitled(QStringLiteral("Billing by Sales Agent (Order)"));  // language 3
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());  // modeless: the call returned with the form open

    libExit();
    EXPECT_STREQ(lastError(), "");
    // LibExit has run, yet the form still exists.
    EXPECT_FALSE(form.isNull());  // modeless forms go with the unload
    // The plug-in is linked nodelete, so dlclose does not unmap it:
    // its windows stay until the process ends, and nothing may fail here.
    dlclose(plugin);
    plugin = nullptr;
    ASSERT_FALSE(form.isNull());
    // Deleted through the guarded pointer, since the unmapped plug-in no longer removes it.
    delete form.data();  // what the end of the host's process would do
}

TEST_F(PluginHostTest, DBSyncKeepsTheSessionTheHostPrepared)
{
    // The plug-in finds the session settings on the shared connection and
    // does not prepare it again: the user and formats the host set survive.
    sqlite3 *connection = data::sqliteHandle(host);
    // The settings are kept per sqlite3 connection; the user is changed and the NLS parameters are
    // set before DBSync, so that whatever survives it came from the host.
    oracle::SessionSettings *settings = oracle::sessionSettings(connection);
    ASSERT_NE(settings, nullptr);
    settings->user = "MARCIA";
    run(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));

    dbSync(nullptr, &handle, nullptr);
    ASSERT_STREQ(lastError(), "");
    // The same pointer shows that DBSync did not create new settings.
    EXPECT_EQ(oracle::sessionSettings(connection), settings);
    EXPECT_EQ(text(QStringLiteral("SELECT USER FROM DUAL")), "MARCIA");
    // The decimal comma comes from the formats set before DBSync.
    EXPECT_EQ(text(QStringLiteral("SELECT TO_CHAR(1.5) FROM DUAL")), "1,5");
    libExit();
}

TEST_F(PluginHostTest, HostAccountingFailureTakesTheLibrarysAccountingPath)
{
    // One Qt application, one exception handler (kept with the application
    // object): after DBSync a failure in a host's event handler reaches the
    // library's error dialog, which shows the inconsistency window modally.
    // The plug-in's dialogs are real ones here: the host cannot script them.
    dbSync(nullptr, &handle, nullptr);
    ASSERT_STREQ(lastError(), "");
    // One pending accounting row, which the inconsistency window is expected to list.
    run(QStringLiteral(
        "INSERT INTO KORVA_FIS.PENDENCIA_CONTABILIZACAO (USUARIO, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
        "DOCUMENTO, DESCRICAO_ERRO) VALUES ('KORVA', 1, SYSDATE, 7, 'NF', '7', 'sem objeto de custo')"));
    QStringList shown;
    int listed = -1;
    // While guard's modal dialogs run their own event loops, this timer checks every 10 ms for an
    // active modal dialog, records its object name and the row count of its first item view, and
    // accepts it.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown << dialog->objectName();
        if (auto *view = dialog->findChild<QAbstractItemView *>())
            listed = view->model()->rowCount();
        dialog->accept();
    });
    answer.start(10);
    // The ORA-20100 error raised inside guard goes to the library's exception handler, which the
    // expectations below show opening the inconsistency window.
    ui::guard([] {
        throw data::DatabaseError(
            QStringLiteral("ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: 1"));
    });
    answer.stop();
    EXPECT_EQ(shown, QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    EXPECT_EQ(listed, 1);
    // Afterwards the pending row is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.PENDENCIA_CONTABILIZACAO")), 0);
    libExit();
    // LibExit takes the exception handler away.
    EXPECT_FALSE(ui::hasExceptionHandler());
}

TEST(KorvaHostCommand, WithoutADisplayPointsToTheHeadlessPath)
{
    QProcess korva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With all three variables removed, Qt has no platform to fall back to.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    korva.setProcessEnvironment(env);
    // The database path does not exist; the test still expects the display message, along with
    // pointers to the report and sql commands.
    korva.start(QStringLiteral(KORVA_EXECUTABLE), {QStringLiteral("host"), QStringLiteral("--db"),
                                                   QStringLiteral("/nonexistent/dir/x.db")});
    ASSERT_TRUE(korva.waitForFinished(30000));
    EXPECT_EQ(korva.exitCode(), 1);
    const QString err = QString::fromUtf8(korva.readAllStandardError());
    EXPECT_TRUE(err.contains(QLatin1String("no display available"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("korva report"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("korva sql"))) << err.toStdString();
}

struct BadInputCase {
    const char *name;
    // When content is nullptr, a folder is made at the file's path instead.
    const char *content;  // written to the database file; nullptr: a folder
    const char *message;
};

class KorvaHostBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(KorvaHostBadInput, GivesAClearMessageAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("erp.db"));
    const BadInputCase &c = GetParam();
    if (c.content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    } else {
        ASSERT_TRUE(QDir().mkdir(file));
    }
    QProcess korva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // offscreen gives the process a platform, so the failure comes from the file and not from the
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    korva.setProcessEnvironment(env);
    korva.start(QStringLiteral(KORVA_EXECUTABLE),
                {QStringLiteral("host"), QStringLiteral("--db"), file});
    ASSERT_TRUE(korva.waitForFinished(30000));
    EXPECT_EQ(korva.exitCode(), 1);
    const QString err = QString::fromUtf8(korva.readAllStandardError());
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
    // The rejected file's bytes must be unchanged; the folder case has no content to compare.
    if (c.content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.content));
    }
}

// Each instance is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Files, KorvaHostBadInput,
                         ::testing::Values(BadInputCase{"not_sqlite",
                                                        "just some text, not a database",
                                                        "is not a SQLite database"},
                                           BadInputCase{"folder", nullptr, "is not a file"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korva::testing
