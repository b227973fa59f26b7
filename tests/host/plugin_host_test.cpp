// Loads the built plug-in with dlopen as the ERP does and drives it through
// its exports: DBSync with the host's connection, the report modeless
// (offscreen), a handle it cannot use, LibExit and dlclose.
#include "../session/stand_in.h"

#include "library/faturamento_agente.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/scripted_prompter.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// The plug-in binds to this executable's copy of the core (see
// docs/architecture.md, "Host boundary"); same definitions, same sizes.
extern "C" const char *__asan_default_options()
{
    return "detect_odr_violation=1";
}
#endif

namespace korva::testing {
namespace {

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
        std::strcpy(handle.connectionName, "erp_host");
        hostDb.setHandle(&handle);
        run(QStringLiteral(
            "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));

        plugin = dlopen(KORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin, nullptr) << dlerror();
        dbSync = reinterpret_cast<KorvaDBSyncFn>(dlsym(plugin, "DBSync"));
        report = reinterpret_cast<KorvaExFRFaturamentoAgenteFn>(
            dlsym(plugin, "Ex_F_RFaturamentoAgente"));
        libExit = reinterpret_cast<KorvaLibExitFn>(dlsym(plugin, "LibExit"));
        lastError = reinterpret_cast<KorvaLastErrorFn>(dlsym(plugin, "KorvaLastError"));
        ASSERT_TRUE(dbSync && report && libExit && lastError);
    }
    void TearDown() override
    {
        if (plugin)
            dlclose(plugin);
        hostDb.setHandle(nullptr);
        host.close();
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
        return static_cast<int>(q.fields(0).asInteger());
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
    KorvaHostHandle foreign = handle;
    std::strcpy(foreign.connectionName, "not_the_hosts");
    dbSync(nullptr, &foreign, nullptr);
    EXPECT_STREQ(lastError(), "Database handle owned by a different session");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")),
              1);  // nothing consumed

    dbSync(nullptr, &handle, nullptr);
    EXPECT_STREQ(lastError(), "");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")), 0);

    report(nullptr, 0);
    EXPECT_STREQ(lastError(), "");
    QPointer<QWidget> form =
        topLevelTitled(QStringLiteral("Faturamento por Agente de Venda (Pedido)"));
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());  // modeless: the call returned with the form open

    libExit();
    EXPECT_STREQ(lastError(), "");
    EXPECT_FALSE(form.isNull());  // modeless forms go with the unload
    // The plug-in holds GNU unique symbols, so dlclose does not unmap it:
    // its windows stay until the process ends, and nothing may fail here.
    dlclose(plugin);
    plugin = nullptr;
}

TEST_F(PluginHostTest, HostAccountingFailureTakesTheLibrarysAccountingPath)
{
    // One Qt application, one exception handler: after DBSync a failure in
    // a host's event handler reaches the library's error dialog.
    ui::ScriptedPrompterScope prompter;
    dbSync(nullptr, &handle, nullptr);
    ASSERT_STREQ(lastError(), "");
    run(QStringLiteral(
        "INSERT INTO KORVA_FIS.PENDENCIA_CONTABILIZACAO (USUARIO, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
        "DOCUMENTO, DESCRICAO_ERRO) VALUES ('KORVA', 1, SYSDATE, 7, 'NF', '7', 'sem objeto de custo')"));
    int listed = -1;
    prompter->answerModal([&](QDialog &d) {
        listed = d.findChild<QAbstractItemView *>()->model()->rowCount();
        return int(QDialog::Accepted);
    });
    ui::guard([] {
        throw data::DatabaseError(
            QStringLiteral("ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: 1"));
    });
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(prompter->modalDialogs(),
              QList<QString>{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.PENDENCIA_CONTABILIZACAO")), 0);
    libExit();
    EXPECT_FALSE(ui::hasExceptionHandler());
}

TEST(KorvaHostCommand, WithoutADisplayPointsToTheHeadlessPath)
{
    QProcess korva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    korva.setProcessEnvironment(env);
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
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    korva.setProcessEnvironment(env);
    korva.start(QStringLiteral(KORVA_EXECUTABLE),
                {QStringLiteral("host"), QStringLiteral("--db"), file});
    ASSERT_TRUE(korva.waitForFinished(30000));
    EXPECT_EQ(korva.exitCode(), 1);
    const QString err = QString::fromUtf8(korva.readAllStandardError());
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
    if (c.content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.content));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KorvaHostBadInput,
                         ::testing::Values(BadInputCase{"not_sqlite",
                                                        "just some text, not a database",
                                                        "is not a SQLite database"},
                                           BadInputCase{"folder", nullptr, "is not a file"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korva::testing
