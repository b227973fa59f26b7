// A host that knows the plug-in only through its header: linked to Qt and
// the ERP stand-in (no layer of the library), it exports nothing the plug-in
// could bind to. It makes a stand-in database with the built korva program,
// opens its own QSQLITE connection and gives it the ERP's packages and
// session tables (an ERP database has them), loads the plug-in with dlopen,
// hands it the connection with DBSync, opens the report modelessly
// (offscreen) and closes it, calls LibExit and unloads the plug-in.
// With --server it does the same with a QPSQL connection to a database of
// the test server (KORVA_TEST_PG) that `korva demo-db --out URI` filled:
// the packages and session tables are the server's there.
//
// usage: bare_plugin_host PLUGIN KORVA [--server]
// Exit status 0 when every step did what it should; otherwise the failed
// step is printed and the status is 1.
#include "plugin_exports.h"

#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/data/host_handle.h"
#include "platform/data/postgres_uri.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

const char kConnection[] = "bare_host";
// The host asks for English (language 3).
const char kReportTitle[] = "Billing by Sales Agent (Order)";

void check(bool ok, const std::string &what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Runs an export and fails with the plug-in's own error text.
template <class Call>
void callExport(const PluginExports &plugin, const char *name, Call call)
{
    call();
    const std::string error = plugin.lastError();
    check(error.empty(), std::string(name) + " failed: " + error);
}

// The host's own statements on its own connection, through Qt SQL as the
// ERP runs them. Not tests/support's scalar and exec: those run Oracle text
// through the library's data layer on "Data_Base"; this host, like the ERP,
// has only its Qt connection.
QVariant scalar(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QString::fromLatin1(kConnection)));
    check(q.exec(sql) && q.next(), sql.toStdString() + ": " + q.lastError().text().toStdString());
    return q.value(0);
}

void exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QString::fromLatin1(kConnection)));
    check(q.exec(sql), sql.toStdString() + ": " + q.lastError().text().toStdString());
}

QWidget *topLevelTitled(const char *title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QString::fromUtf8(title))
            return w;
    return nullptr;
}

QString makeDatabase(const QTemporaryDir &dir, const QString &korva)
{
    const QString file = dir.filePath(QStringLiteral("erp.db"));
    QProcess demo;
    demo.start(korva, {QStringLiteral("demo-db"), QStringLiteral("--out"), file,
                       QStringLiteral("--scale"), QStringLiteral("200")});
    check(demo.waitForFinished(300000) && demo.exitStatus() == QProcess::NormalExit
              && demo.exitCode() == 0,
          "korva demo-db failed: " + demo.readAllStandardError().toStdString());
    return file;
}

// The session rows' table as the host's own SQL names it.
QString sessionTable()
{
    return QSqlDatabase::database(QString::fromLatin1(kConnection)).driverName()
                   == QLatin1String("QPSQL")
               ? QStringLiteral("\"KORVA\".\"KORVA_SESSION\"")
               : QStringLiteral("KORVA__KORVA_SESSION");
}

void driveThePlugin(const char *pluginPath)
{
    void *library = dlopen(pluginPath, RTLD_NOW | RTLD_LOCAL);
    check(library != nullptr, std::string("dlopen: ") + (library ? "" : dlerror()));
    PluginExports plugin{};
    check(lookUpPluginExports(library, &plugin) != 0, "the plug-in lacks an entry point");

    KorvaHostHandle handle{KORVA_HOST_HANDLE_MAGIC, KORVA_HOST_HANDLE_VERSION, {}};
    std::strncpy(handle.connectionName, kConnection, sizeof handle.connectionName - 1);
    callExport(plugin, "DBSync", [&] { plugin.dbSync(nullptr, &handle, nullptr); });
    check(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sessionTable()).toInt() == 0,
          "DBSync did not take the session rows from the host's connection");

    callExport(plugin, "Ex_F_RFaturamentoAgente", [&] { plugin.report(nullptr, 0); });
    QPointer<QWidget> report = topLevelTitled(kReportTitle);
    check(!report.isNull() && report->isVisible(), "no report window after the modeless call");
    report->close();
    QApplication::processEvents();
    check(report.isNull() || !report->isVisible(), "the report window did not close");

    callExport(plugin, "LibExit", [&] { plugin.libExit(); });
    check(dlclose(library) == 0, "dlclose failed");
}

void run(const char *pluginPath, const QString &korva)
{
    const QTemporaryDir dir;
    check(dir.isValid(), "no temporary folder");
    const QString file = makeDatabase(dir, korva);
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(kConnection));
        db.setDatabaseName(file);
        check(db.open(), "cannot open " + file.toStdString());
        const QVariant driverHandle = db.driver()->handle();
        check(qstrcmp(driverHandle.typeName(), "sqlite3*") == 0, "not a SQLite connection");
        sqlite3 *handle = *static_cast<sqlite3 *const *>(driverHandle.constData());
        check(korva::erpdb::registerErpFunctions(handle) == SQLITE_OK,
              "cannot give the database the ERP's packages");
        korva::erpdb::createSessionObjects(handle);  // and its session tables
        exec(QStringLiteral("INSERT INTO KORVA__KORVA_SESSION (NAME, C_VALUE, N_VALUE) "
                            "VALUES ('*BDE*LANGUAGE', '3', 1)"));
        driveThePlugin(pluginPath);
        // The plug-in put its SQL functions on this connection; it stays
        // mapped after dlclose, so they still run and the connection closes
        // cleanly.
        check(scalar(QStringLiteral("SELECT ORA_USER()")).toString() == QLatin1String("KORVA"),
              "the plug-in's functions left the host's connection");
        db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection));
}

// A QPSQL connection named `name` to the database `database` (empty: the
// one named) of the server KORVA_TEST_PG names.
QSqlDatabase serverConnection(const QString &name, const QString &database)
{
    const QString server = QString::fromLocal8Bit(qgetenv("KORVA_TEST_PG"));
    check(!server.isEmpty(), "KORVA_TEST_PG is not set");
    const korva::data::PostgresUri uri = korva::data::parsePostgresUri(server);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(uri.host);
    db.setPort(uri.port);
    db.setUserName(uri.user);
    db.setDatabaseName(database.isEmpty() ? uri.database : database);
    check(db.open(), "cannot connect to the test server: " + db.lastError().text().toStdString());
    return db;
}

void adminExec(const QString &sql)
{
    const QString name = QStringLiteral("bare_host_admin");
    {
        QSqlDatabase admin = serverConnection(name, QString());
        QSqlQuery q(admin);
        check(q.exec(sql), sql.toStdString() + ": " + q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(name);
}

void runOnServer(const char *pluginPath, const QString &korva)
{
    const QString database =
        QStringLiteral("korva_bare_host_%1").arg(QCoreApplication::applicationPid());
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    adminExec(QStringLiteral("CREATE DATABASE %1").arg(database));
    QUrl uri(QString::fromLocal8Bit(qgetenv("KORVA_TEST_PG")));
    uri.setPath(u'/' + database);
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), QStringLiteral("BARE1HOST2"));
    demo.setProcessEnvironment(env);
    demo.start(korva, {QStringLiteral("demo-db"), QStringLiteral("--out"), uri.toString(),
                       QStringLiteral("--scale"), QStringLiteral("200")});
    check(demo.waitForFinished(300000) && demo.exitStatus() == QProcess::NormalExit
              && demo.exitCode() == 0,
          "korva demo-db failed: " + demo.readAllStandardError().toStdString());
    {
        QSqlDatabase db = serverConnection(QString::fromLatin1(kConnection), database);
        exec(QStringLiteral("INSERT INTO \"KORVA\".\"KORVA_SESSION\" (\"NAME\", \"C_VALUE\", "
                            "\"N_VALUE\") VALUES ('*BDE*LANGUAGE', '3', 1)"));
        driveThePlugin(pluginPath);
        check(scalar(QStringLiteral("SELECT count(*) FROM korva_ora.version")).toInt() == 1,
              "the plug-in did not find the server's functions");
        db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection));
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

}  // namespace

int main(int argc, char **argv)
{
    const bool server = argc == 4 && std::strcmp(argv[3], "--server") == 0;
    if (argc != 3 && !server) {
        std::fprintf(stderr, "usage: bare_plugin_host PLUGIN KORVA [--server]\n");
        return 2;
    }
    QApplication app(argc, argv);
    try {
        if (server)
            runOnServer(argv[1], QString::fromLocal8Bit(argv[2]));
        else
            run(argv[1], QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bare_plugin_host: %s\n", e.what());
        return 1;
    }
    std::printf("bare_plugin_host: %sDBSync, report opened and closed, LibExit, dlclose: ok\n",
                server ? "on the server: " : "");
    return 0;
}
