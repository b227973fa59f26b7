// korva demo-db: creates and seeds a demo database of the ERP stand-in.
#include "commands.h"

#include "erpdb/demo_generator.h"
#include "erpdb/erp_error.h"
#include "erpdb/postgres_stand_in.h"
#include "erpdb/role_password.h"
#include "platform/data/postgres_uri.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <limits>

namespace korva::apps {

namespace {

const char kHelp[] = "usage: korva demo-db --out FILE|URI [--scale N] [--seed S] [--force]\n"
                     "\n"
                     "Creates the SQLite database FILE standing in for the ERP's Oracle\n"
                     "database: every table the library reads and writes, its packages, and a\n"
                     "deterministic demo of a meat-packing group with N orders (default 3000;\n"
                     "at least 200 for every demo case to be present). The same seed and scale\n"
                     "give the same rows; the dates lie in the 180 days before a base date that\n"
                     "the seed picks.\n"
                     "\n"
                     "The password of the database role KORVA_USER is a setting of the\n"
                     "deployment, kept in the database only as a salted digest. It is taken\n"
                     "from the environment variable KORVA_ROLE_PASSWORD when that is set;\n"
                     "otherwise from the settings file FILE.ini (key KORVA_USER of the group\n"
                     "[roles]) when that exists; otherwise a random password is generated and\n"
                     "written to FILE.ini, readable by its owner only. The host reads the\n"
                     "setting the same way. The password itself is never printed.\n"
                     "\n"
                     "With --out postgresql://[user@][host][:port]/database the same demo is\n"
                     "made on a PostgreSQL server, in a database that exists (the password\n"
                     "from PGPASSWORD or ~/.pgpass): the ERP's schemas, its packages as\n"
                     "functions on the server and the same rows, in one transaction. The role\n"
                     "password then comes from KORVA_ROLE_PASSWORD only.\n"
                     "\n"
                     "options:\n"
                     "  --out FILE    the database to create (refused when it exists)\n"
                     "  --out URI     the server database to fill (refused when it holds the\n"
                     "                stand-in already)\n"
                     "  --scale N     number of orders, 1 to 10000000 (default 3000)\n"
                     "  --seed S      unsigned number that picks the data (default 1)\n"
                     "  --force       replace FILE when it exists\n"
                     "  -h, --help    this text\n";

struct Options {
    QString out;
    erpdb::DemoOptions demo;
    bool force = false;
};

// Returns an error text, or an empty text when the arguments are good.
QString parse(const QStringList &args, Options &options, bool &help)
{
    // Parsing stops at the first bad argument and returns its text. So "--scale x -h" returns the
    // scale error before help is seen, while "-h --scale x" sets help first and then still returns
    // the error; runDemoDb checks help first, so help is printed.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes the next argument as this option's value and moves i past it, so the value is
        // never read as an option. It returns false when the option is the last argument.
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString text;
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            help = true;
        } else if (arg == QLatin1String("--force")) {
            options.force = true;
        } else if (arg == QLatin1String("--out")) {
            // Both a missing value ("--out" at the end) and an empty one ("--out ''") get the same
            // message.
            if (!value(options.out) || options.out.isEmpty())
                return QStringLiteral("--out wants a file name");
        } else if (arg == QLatin1String("--scale")) {
            bool ok = false;
            // A missing value leaves ok false, so it is refused like a bad number. For example
            // "--scale 0" fails the range check, and "--scale 12k" fails the conversion.
            const long long n = value(text) ? text.toLongLong(&ok) : 0;
            if (!ok || n < 1 || n > 10000000)
                return QStringLiteral("--scale wants a number of orders from 1 to 10000000");
            options.demo.orders = n;
        } else if (arg == QLatin1String("--seed")) {
            bool ok = false;
            const qulonglong s = value(text) ? text.toULongLong(&ok) : 0;
            if (!ok)
                return QStringLiteral("--seed wants an unsigned number");
            options.demo.seed = s;
        } else {
            return QStringLiteral("unknown argument '%1'").arg(arg);
        }
    }
    // --out is required only when help was not asked for; with help, an absent --out is no error.
    if (!help && options.out.isEmpty())
        return QStringLiteral("--out FILE is required");
    return {};
}

// The elapsed milliseconds are shown in seconds with one decimal: 2345 ms prints as "2.3 s". The
// second date is the base date minus 180 days, the start of the window that the help text
// describes.
void printSummary(const QString &out, const erpdb::DemoSummary &summary, qint64 ms)
{
    std::printf(
        "korva demo-db: wrote %s in %.1f s\n"
        "  %lld orders, %lld items, %lld clients, %lld load lists, %lld invoices, %lld titles\n"
        "  base date %s (orders from %s)\n",
        qPrintable(out), static_cast<double>(ms) / 1000.0, summary.orders, summary.items,
        summary.clients, summary.loadLists, summary.invoices, summary.titles,
        qPrintable(summary.baseDate.toString(Qt::ISODate)),
        qPrintable(summary.baseDate.addDays(-180).toString(Qt::ISODate)));
}

// The demo on a server. The URI holds no password, so it may be printed.
int runOnServer(const Options &options)
{
    const QString password = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (password.isEmpty()) {
        std::fprintf(stderr, "korva demo-db: set KORVA_ROLE_PASSWORD, the password of the role "
                             "KORVA_USER on the server\n");
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        const erpdb::DemoSummary summary =
            erpdb::createPostgresDemo(options.out, options.demo, password, options.force);
        printSummary(options.out, summary, timer.elapsed());
        std::printf("  role KORVA_USER password setting: environment variable "
                    "KORVA_ROLE_PASSWORD\n");
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva demo-db: %s\n", e.what());
        return 1;
    }
}

}  // namespace

// Exit codes: 0 for a written database or for help, 2 for bad arguments, 1 when the creation
// fails.
int runDemoDb(const QStringList &args)
{
    Options options;
    bool help = false;
    const QString error = parse(args, options, help);
    if (help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "korva demo-db: %s (try --help)\n", qPrintable(error));
        return 2;
    }
    // A URI takes the server path before the file existence check, so that check and the settings
    // file apply only to SQLite files.
    if (data::isPostgresUri(options.out))
        return runOnServer(options);
    try {
        // The refusal is raised as an ErpError so that it shares the single error report below
        // with the creation's own failures.
        if (QFileInfo::exists(options.out) && !options.force)
            throw erpdb::ErpError(options.out.toStdString()
                                  + " already exists (use --force to replace it)");
        // An empty setting means neither KORVA_ROLE_PASSWORD nor FILE.ini gave a password. Only
        // then is one generated, and only then is it written out afterwards.
        QString password = erpdb::rolePasswordSetting(options.out);
        const bool newSetting = password.isEmpty();
        if (newSetting)
            password = erpdb::generateRolePassword();
        QElapsedTimer timer;
        timer.start();
        const erpdb::DemoSummary summary =
            erpdb::createDemoDatabase(options.out, options.demo, password, options.force);
        // The new setting is written only after createDemoDatabase returns. A creation that throws
        // therefore leaves no freshly written FILE.ini behind.
        if (newSetting)
            erpdb::writeRolePasswordSetting(options.out, password);
        printSummary(options.out, summary, timer.elapsed());
        // Names where the setting lives, never the password. It is FILE.ini when the setting was
        // just written there, or when the environment variable is empty (so the file supplied it);
        // otherwise it is the environment variable.
        std::printf("  role KORVA_USER password setting: %s\n",
                    newSetting || qEnvironmentVariableIsEmpty("KORVA_ROLE_PASSWORD")
                        ? qPrintable(erpdb::roleSettingsFile(options.out))
                        : "environment variable KORVA_ROLE_PASSWORD");
        return 0;
    } catch (const erpdb::ErpError &e) {
        std::fprintf(stderr, "korva demo-db: %s\n", e.what());
        return 1;
    }
}

}  // namespace korva::apps
