// A host that knows the plug-in only through its header: linked to Qt and
// the ERP stand-in (no layer of the library), it exports nothing the plug-in
// could bind to. It makes a stand-in database with the built korva program,
// opens its own QSQLITE connection and gives it the ERP's packages and
// session tables (an ERP database has them), loads the plug-in with dlopen,
// hands it the connection with DBSync, opens the report modelessly
// (offscreen) and closes it, calls LibExit and unloads the plug-in.
//
// usage: bare_plugin_host PLUGIN KORVA
// Exit status 0 when every step did what it should; otherwise the failed
// step is printed and the status is 1.
#include "plugin_exports.h"

#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/data/host_handle.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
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

void driveThePlugin(const char *pluginPath)
{
    void *library = dlopen(pluginPath, RTLD_NOW | RTLD_LOCAL);
    check(library != nullptr, std::string("dlopen: ") + (library ? "" : dlerror()));
    PluginExports plugin{};
    check(lookUpPluginExports(library, &plugin) != 0, "the plug-in lacks an entry point");

    KorvaHostHandle handle{KORVA_HOST_HANDLE_MAGIC, KORVA_HOST_HANDLE_VERSION, {}};
    std::strncpy(handle.connectionName, kConnection, sizeof handle.connectionName - 1);
    callExport(plugin, "DBSync", [&] { plugin.dbSync(nullptr, &handle, nullptr); });
    check(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA__KORVA_SESSION")).toInt() == 0,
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

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_plugin_host PLUGIN KORVA\n");
        return 2;
    }
    QApplication app(argc, argv);
    try {
        run(argv[1], QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bare_plugin_host: %s\n", e.what());
        return 1;
    }
    std::puts("bare_plugin_host: DBSync, report opened and closed, LibExit, dlclose: ok");
    return 0;
}
