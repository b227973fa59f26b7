// korva host: the ERP host stand-in. It opens the database itself, prepares
// the session as the ERP does (application role, session formats, current
// company), leaves its connection parameters in korva.korva_session, loads
// the plug-in with dlopen, hands it the connection through DBSync and opens
// the report from its menus. On quit: LibExit, then dlclose.
#include "commands.h"
#include "db_file.h"
#include "session_database.h"

#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"
#include "plugin/faturamento_agente.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/host_handle.h"
#include "platform/data/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace korva::apps {

namespace {

const char kHelp[] = "usage: korva host [--db FILE|URI] [--user NAME] [--language N] [--modeless]\n"
                     "\n"
                     "The ERP host stand-in: opens the SQLite database FILE (default\n"
                     "korva-demo.db in the current folder; a file that does not exist is\n"
                     "created as the demo first), prepares the session (SET ROLE KORVA_USER with\n"
                     "the role password setting, KORVA.SET_NLS_PARAMETERS, SET_EMPRESA(1)),\n"
                     "writes its connection parameters as \"*BDE*\" rows into\n"
                     "korva.korva_session, loads libfaturamento_agente.so and calls DBSync.\n"
                     "The menus open the report modally or modelessly and provoke an online\n"
                     "accounting failure (CTB_ONLINE) to show the error path.\n"
                     "\n"
                     "The role password comes from KORVA_ROLE_PASSWORD or from FILE.ini\n"
                     "([roles] KORVA_USER), which `korva demo-db` writes.\n"
                     "The plug-in is looked for in KORVA_PLUGIN (a path), beside the korva\n"
                     "executable, then at ../../plugin/ from it (the build tree).\n"
                     "\n"
                     "Needs a display; without one use the headless commands: korva report,\n"
                     "korva sql.\n"
                     "\n"
                     "options:\n"
                     "  --db FILE        the database (default korva-demo.db)\n"
                     "  --db URI         postgresql://[user@][host][:port]/database of a server\n"
                     "                   holding the stand-in (korva demo-db --out URI); the\n"
                     "                   role password from KORVA_ROLE_PASSWORD, the login's\n"
                     "                   from PGPASSWORD or ~/.pgpass\n"
                     "  --user NAME      the database user of the session (default KORVA)\n"
                     "  --language N     LANGUAGE handed to the plug-in: 1 Portuguese,\n"
                     "                   2 Spanish, 3 English (default 1; passed on as given)\n"
                     "  --modeless       the report menu item at the top opens modeless\n"
                     "  -h, --help       this text\n";

// The same name opens the host's QSqlDatabase connection and is copied into the handle's
// connectionName. That handle is what DBSync receives.
const char kConnectionName[] = "korva_host";

// Errors of the host itself, such as plug-in loading, plug-in calls and session setup. runHost
// reports them through its std::exception handler.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// QT_QPA_PLATFORM counts when it is set at all, even if empty, so a run with, for example, the
// offscreen platform passes without DISPLAY.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// Search order: KORVA_PLUGIN is returned as given, without checking that it exists. After that
// come the executable's folder and then the build tree. A found file is canonicalised, which
// resolves "../..". When nothing exists, the build-tree path is returned anyway, so the dlopen
// error names a concrete file.
QString pluginPath()
{
    const QString fromEnvironment = qEnvironmentVariable("KORVA_PLUGIN");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("libfaturamento_agente.so");
    for (const QString &candidate :
         {dir.filePath(name), dir.filePath(QStringLiteral("../../plugin/") + name)})
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return dir.filePath(QStringLiteral("../../plugin/") + name);
}

// The plug-in while it is loaded.
class Plugin {
public:
    // RTLD_NOW makes unresolved symbols fail here, at load time, not at a later call, and
    // RTLD_LOCAL keeps the plug-in's symbols out of later lookups. All four exports are looked up
    // at once, so a plug-in missing any of them never gets used.
    explicit Plugin(const QString &path)
    {
        handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw HostError(std::string("cannot load the plug-in: ") + dlerror());
        dbSync_ = symbol<KorvaDBSyncFn>("DBSync");
        exReport_ = symbol<KorvaExFRFaturamentoAgenteFn>("Ex_F_RFaturamentoAgente");
        libExit_ = symbol<KorvaLibExitFn>("LibExit");
        lastError_ = symbol<KorvaLastErrorFn>("KorvaLastError");
    }
    ~Plugin() { unload(); }
    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;

    // DBSync gets null for its first and third arguments and only the host handle in the middle.
    void dbSync(KorvaHostHandle *h)
    {
        call([&] { dbSync_(nullptr, h, nullptr); });
    }
    void openReport(bool modal)
    {
        call([&] { exReport_(nullptr, modal ? 1 : 0); });
    }
    // LibExit, then dlclose.
    void unload()
    {
        if (!handle_)
            return;
        libExit_();
        dlclose(handle_);
        handle_ = nullptr;
    }

private:
    // When a failure happens in the constructor, the destructor never runs, so the handle is
    // closed here before throwing; otherwise the library would stay loaded.
    template <class F>
    F symbol(const char *name)
    {
        void *p = dlsym(handle_, name);
        if (!p) {
            dlclose(handle_);
            handle_ = nullptr;
            throw HostError(std::string("the plug-in has no export ") + name);
        }
        return reinterpret_cast<F>(p);
    }
    // After every plug-in call, KorvaLastError is read. Null or empty text means success; any
    // other text becomes a HostError carrying that text.
    template <class F>
    void call(F f)
    {
        f();
        if (const char *error = lastError_(); error && *error)
            throw HostError(error);
    }

    void *handle_ = nullptr;
    KorvaDBSyncFn dbSync_ = nullptr;
    KorvaExFRFaturamentoAgenteFn exReport_ = nullptr;
    KorvaLibExitFn libExit_ = nullptr;
    KorvaLastErrorFn lastError_ = nullptr;
};

// language stays text and is written unchanged into the session rows, so a value outside 1 to 3 is
// passed on as given.
struct Options {
    QString db;
    QString user;
    QString language;
    bool modeless = false;
};

// A missing file is seeded with default demo options and a password taken from the settings or
// freshly generated. The password is written to FILE.ini only when KORVA_ROLE_PASSWORD is empty,
// so a password taken from the environment is never written to disk.
void createDemoIfMissing(const QString &file)
{
    if (QFileInfo::exists(file))
        return;
    std::fprintf(stderr, "korva host: %s does not exist; creating the demo database first\n",
                 qPrintable(file));
    QString password = erpdb::rolePasswordSetting(file);
    if (password.isEmpty())
        password = erpdb::generateRolePassword();
    erpdb::createDemoDatabase(file, erpdb::DemoOptions{}, password);
    if (qEnvironmentVariableIsEmpty("KORVA_ROLE_PASSWORD"))
        erpdb::writeRolePasswordSetting(file, password);
}

// Runs one statement on the host's database. The optional bind callback sets parameters between
// setting the text and executing it.
void run(data::TDatabase &db, const QString &sql,
         const std::function<void(data::TQuery &)> &bind = {})
{
    data::TQuery q;
    q.setDatabase(&db);
    q.setSqlText(sql);
    if (bind)
        bind(q);
    q.execSQL();
}

// What the ERP does after logging in: role, formats, company.
void prepareSession(data::TDatabase &db, const QString &file)
{
    const QString rolePassword = erpdb::rolePasswordSetting(file);
    // A server gets its own message because there is no FILE.ini beside a URI for the user to
    // edit.
    if (rolePassword.isEmpty() && namesServer(file))
        throw HostError("no role password setting for the server: set KORVA_ROLE_PASSWORD");
    if (rolePassword.isEmpty())
        throw HostError("no role password setting for " + file.toStdString()
                        + ": set KORVA_ROLE_PASSWORD or [roles] KORVA_USER in "
                        + erpdb::roleSettingsFile(file).toStdString());
    // Text inserted into SET ROLE: only an unquoted Oracle password may go in.
    for (const QChar c : rolePassword)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            throw HostError("the role password setting is not a plain Oracle password");
    run(db, QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + rolePassword);
    run(db, QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    // Company 1 is bound as a float. This matches the "DEFAULT COMPANY" value of 1 written into
    // the session rows.
    run(db, QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
        [](data::TQuery &q) { q.paramByName(QStringLiteral("empresa")).setAsFloat(1); });
}

// The connection parameters the plug-in takes over. The password is left
// out: the stand-in's connection has none and a real one must not be
// written into a table.
void writeSessionRows(data::TDatabase &db, const QString &file, const Options &o)
{
    run(db, QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    // a server's URI holds no password
    const QString location = namesServer(file) ? file : QFileInfo(file).absoluteFilePath();
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("DATABASE NAME"), location},
        {QStringLiteral("SERVER NAME"), location},
        {QStringLiteral("USER NAME"), o.user},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")},
        {QStringLiteral("LANGUAGE"), o.language},
    };
    // n_value numbers the rows 1 to 7 in the list's order: "DATABASE NAME" gets 1 and "LANGUAGE"
    // gets 7.
    int order = 0;
    for (const auto &[name, value] : rows) {
        run(db,
            QStringLiteral(
                "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (:n, :c, :o)"),
            [&](data::TQuery &q) {
                q.paramByName(QStringLiteral("n")).setAsString(QStringLiteral("*BDE*") + name);
                q.paramByName(QStringLiteral("c")).setAsString(value);
                q.paramByName(QStringLiteral("o")).setAsInteger(++order);
            });
    }
}

// Holds references only. runHostSession keeps the window in a scope that ends before
// plugin.unload(), so the window never outlives the plug-in it calls.
class HostWindow : public QMainWindow {
public:
    HostWindow(Plugin &plugin, data::TDatabase &db, const Options &o) : plugin_(plugin), db_(db)
    {
        setObjectName(QStringLiteral("HostWindow"));
        setWindowTitle(QStringLiteral("Korva ERP"));
        auto *info = new QLabel(
            QStringLiteral(
                "<h3>Korva ERP</h3>"
                "<p>Banco de dados: %1<br>Usuário: %2<br>Empresa: 1<br>LANGUAGE: %3</p>"
                "<p>Use o menu <b>Relatórios</b> para abrir o relatório da biblioteca.</p>")
                .arg(o.db.toHtmlEscaped(), o.user.toHtmlEscaped(), o.language.toHtmlEscaped()));
        info->setMargin(16);
        info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        setCentralWidget(info);

        QMenu *reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
        QAction *modal =
            new QAction(QStringLiteral("Faturamento por Agente de Venda (Pedido)"), this);
        QAction *modeless = new QAction(
            QStringLiteral("Faturamento por Agente de Venda (Pedido) - não modal"), this);
        modal->setObjectName(QStringLiteral("A_RelatorioModal"));
        modeless->setObjectName(QStringLiteral("A_RelatorioNaoModal"));
        // --modeless only reorders the two report items, putting the modeless one on top; both
        // stay available.
        if (o.modeless) {
            reports->addAction(modeless);
            reports->addAction(modal);
        } else {
            reports->addAction(modal);
            reports->addAction(modeless);
        }
        // Each menu handler is wrapped in ui::guarded, including quit. A HostError raised by the
        // plug-in's KorvaLastError check is therefore thrown inside the guarded wrapper.
        connect(modal, &QAction::triggered, this,
                ui::guarded([this] { plugin_.openReport(true); }));
        connect(modeless, &QAction::triggered, this,
                ui::guarded([this] { plugin_.openReport(false); }));

        QMenu *accounting = menuBar()->addMenu(QStringLiteral("&Contabilidade"));
        QAction *post =
            accounting->addAction(QStringLiteral("Contabilizar notas fiscais (CTB_ONLINE)"));
        post->setObjectName(QStringLiteral("A_Contabilizar"));
        connect(post, &QAction::triggered, this, ui::guarded([this] { postAccounting(); }));

        QMenu *file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
        QAction *quit = file->addAction(QStringLiteral("&Sair"));
        quit->setObjectName(QStringLiteral("A_Sair"));
        connect(quit, &QAction::triggered, this, ui::guarded([this] { close(); }));
        statusBar()->showMessage(QStringLiteral("Biblioteca carregada e sincronizada (DBSync)"));
        resize(640, 360);
    }

protected:
    // Quitting the ERP closes every window of the process, the plug-in's
    // modeless report windows too, so the event loop ends and the plug-in is
    // released (LibExit, dlclose). A report window in the middle of a run
    // closes when the run ends, and the loop ends then.
    void closeEvent(QCloseEvent *event) override
    {
        QMainWindow::closeEvent(event);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible())
                w->close();
    }

private:
    // Runs the online posting of every company on the host's connection; a
    // failure goes to the application's exception handler, which is the
    // library's error dialog since DBSync.
    void postAccounting()
    {
        run(db_, QStringLiteral("BEGIN KORVA_FIS.PKG_CONTABIL.CTB_ONLINE(0); END;"));
        ui::showMessage(QStringLiteral("Contabilização concluída sem inconsistências."), this);
    }

    Plugin &plugin_;
    data::TDatabase &db_;
};

// Order: create the demo if needed (files only), check the database, open the named connection,
// prepare the session, write the session rows, load the plug-in, then DBSync. The inner scopes end
// in reverse order: the window first, then unload, then the handle is detached, and only after
// that is the connection closed.
int runHostSession(const Options &o)
{
    if (!namesServer(o.db))
        createDemoIfMissing(o.db);
    checkSessionDatabase(o.db);

    QSqlDatabase connection =
        openSessionDatabase(QString::fromLatin1(kConnectionName), o.db, o.user);
    int status = 0;
    {
        KorvaHostHandle handle{};
        handle.magic = KORVA_HOST_HANDLE_MAGIC;
        handle.version = KORVA_HOST_HANDLE_VERSION;
        // The handle was zero-initialised by {}, and copying at most size-1 bytes keeps its last
        // byte zero. The name is therefore always terminated, even if it were cut.
        std::strncpy(handle.connectionName, kConnectionName, sizeof handle.connectionName - 1);

        data::TDatabase db;
        db.setHandle(&handle);
        // The session is prepared and its rows written before the plug-in is loaded, so DBSync
        // hands over a connection that already has the role, the formats and the company.
        prepareSession(db, o.db);
        writeSessionRows(db, o.db, o);

        Plugin plugin(pluginPath());
        plugin.dbSync(&handle);
        {
            HostWindow window(plugin, db, o);
            window.show();
            status = QApplication::exec();
        }
        plugin.unload();
        db.setHandle(nullptr);
    }
    closeSessionDatabase(connection);
    return status;
}

}  // namespace

// QCommandLineParser::parse treats the first element as the program name, hence the "korva-host"
// put in front. Exit codes: 0 for help or a normal quit, 2 for bad arguments, 1 for no display or
// a failed session.
int runHost(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption dbOption(QStringLiteral("db"), QString(), QStringLiteral("FILE"),
                                      QStringLiteral("korva-demo.db"));
    const QCommandLineOption userOption(QStringLiteral("user"), QString(), QStringLiteral("NAME"),
                                        QStringLiteral("KORVA"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QString(),
                                            QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption modelessOption(QStringLiteral("modeless"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({dbOption, userOption, languageOption, modelessOption, helpOption});
    if (!parser.parse(QStringList{QStringLiteral("korva-host")} + args)) {
        std::fprintf(stderr, "korva host: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "korva host: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    const Options o{parser.value(dbOption), parser.value(userOption), parser.value(languageOption),
                    parser.isSet(modelessOption)};
    // An explicit "--db=" or "--user=" overrides the default with an empty value, which is refused
    // here.
    if (o.db.isEmpty() || o.user.isEmpty()) {
        std::fprintf(stderr, "korva host: --db and --user need a value\n");
        return 2;
    }
    // The display is checked before the QApplication is made, so a headless machine gets this
    // explanation instead of a failure from the platform plug-in.
    if (!displayAvailable()) {
        std::fprintf(
            stderr,
            "korva host: no display available ($DISPLAY and $WAYLAND_DISPLAY are empty and\n"
            "QT_QPA_PLATFORM is not set). The host shows windows; run it in a desktop session.\n"
            "Without a display use the headless commands: `korva report` writes the report as\n"
            "PDF, xlsx or CSV, and `korva sql --db FILE` runs statements on the database.\n");
        return 1;
    }

    // static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "korva";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    try {
        return runHostSession(o);
    } catch (const data::DatabaseError &e) {
        std::fprintf(stderr, "korva host: %s\n", e.message().toUtf8().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva host: %s\n", e.what());
    }
    return 1;
}

}  // namespace korva::apps
