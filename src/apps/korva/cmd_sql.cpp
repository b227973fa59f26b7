// korva sql: an Oracle-dialect console on a SQLite stand-in database or a
// PostgreSQL server.
#include "commands.h"
#include "csv_rows.h"

#include "erpdb/data_layer_hooks.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"
#include "platform/data/sql_script.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace korva::apps {

namespace {

using korva::data::DatabaseError;

// Printed for -h or --help; the parsing and the run below follow what it describes.
const char kHelp[] = "usage: korva sql --db FILE|URI [--bind NAME=VALUE ...]\n"
                     "\n"
                     "Runs Oracle statements read from stdin on the SQLite database FILE (an\n"
                     "empty database is created when FILE does not exist), or on the\n"
                     "PostgreSQL database a URI names (postgresql://[user@][host][:port]/db,\n"
                     "also ?host=/socket/folder&port=N&user=NAME; the password comes from\n"
                     "PGPASSWORD or ~/.pgpass, never from the URI), and writes the rows of\n"
                     "each query as CSV, with a header line of column names, on stdout.\n"
                     "\n"
                     "Statements end with \";\" at the end of a line, or with a line holding\n"
                     "only \"/\". A statement starting with BEGIN or DECLARE is an anonymous\n"
                     "block: it ends with a \"/\" line or at the end of the line where the\n"
                     "END; of its outermost BEGIN stands. Text left at the end of the input\n"
                     "runs as a last statement.\n"
                     "\n"
                     "As in Oracle's tools, the statements run in a transaction: COMMIT and\n"
                     "ROLLBACK end it (the next statement starts another), SAVEPOINT name\n"
                     "and ROLLBACK TO [SAVEPOINT] name mark and undo part of it; a statement\n"
                     "that fails leaves nothing of itself behind. What is not rolled back\n"
                     "is committed when the input ends or a statement fails.\n"
                     "\n"
                     "The ERP stand-in's packages (KORVA.PKG_KORVA\n"
                     "and the others) are available; SET ROLE checks the stand-in's role\n"
                     "password.\n"
                     "\n"
                     "Output: RFC 4180 quoting (fields holding a comma, a double quote or a\n"
                     "line break are quoted, quotes doubled), lines ended by LF. NULL is an\n"
                     "empty field; numbers are written as Oracle converts them to text (no\n"
                     "trailing zeros, no leading zero: .5); dates as YYYY-MM-DD HH:MM:SS;\n"
                     "blobs in hexadecimal. The results of two queries are separated by an\n"
                     "empty line. Statements without rows print nothing.\n"
                     "\n"
                     "On the first failing statement the database's message goes to stderr\n"
                     "as \"korva sql: MESSAGE\", later statements do not run and the exit\n"
                     "status is 1 (2 for wrong arguments).\n"
                     "\n"
                     "options:\n"
                     "  --db FILE|URI        the SQLite database or the PostgreSQL URI\n"
                     "  --bind NAME=VALUE    a value for the bind variable :NAME of every\n"
                     "                       statement that names it (repeatable). VALUE is a\n"
                     "                       string unless it starts with a kind:\n"
                     "                         float:1.5   integer:42   string:text\n"
                     "                         date:2024-03-01   datetime:2024-03-01 13:45:00\n"
                     "                         null:   (NULL; an empty string is NULL too)\n"
                     "  -h, --help           this text\n";

// A parsed --bind option: the parameter name without a leading colon and a function that gives a
// parameter its value and type.
struct Bind {
    QString name;
    std::function<void(korva::data::TParam &)> assign;
};

// NAME=VALUE with an optional kind prefix; throws std::invalid_argument.
Bind parseBind(const QString &bindArg)
{
    // eq <= 0 rejects both a missing "=" and an empty name such as "=5".
    const qsizetype eq = bindArg.indexOf(u'=');
    if (eq <= 0)
        throw std::invalid_argument("--bind wants NAME=VALUE");
    // ":x=1" and "x=1" bind the same parameter.
    QString name = bindArg.left(eq).trimmed();
    if (name.startsWith(u':'))
        name.remove(0, 1);
    // The value is not trimmed, so spaces after "=" belong to a string value.
    const QString value = bindArg.mid(eq + 1);
    // Builds the error only; each call site throws it.
    auto bad = [&](const char *kind) {
        return std::invalid_argument(QStringLiteral("--bind %1: not a %2 value")
                                         .arg(name, QLatin1String(kind))
                                         .toStdString());
    };
    // Returns the text after the prefix when the value starts with it, else nullopt; "float:1.5"
    // gives "1.5".
    auto after = [&](const char *prefix) -> std::optional<QString> {
        const QString p = QLatin1String(prefix);
        if (value.startsWith(p))
            return value.mid(p.size());
        return std::nullopt;
    };
    // Example: "rate=float:1.5" binds 1.5 as a float to :rate, while "rate=float:abc" fails with
    // "not a float value".
    if (auto v = after("float:")) {
        bool ok = false;
        const double d = v->toDouble(&ok);
        if (!ok)
            throw bad("float");
        return {name, [d](auto &p) { p.setAsFloat(d); }};
    }
    if (auto v = after("integer:")) {
        bool ok = false;
        const qint64 i = v->toLongLong(&ok);
        if (!ok)
            throw bad("integer");
        return {name, [i](auto &p) { p.setAsInteger(i); }};
    }
    if (auto v = after("datetime:")) {
        const QDateTime dt = QDateTime::fromString(*v, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            throw bad("datetime (YYYY-MM-DD HH:MM:SS)");
        return {name, [dt](auto &p) { p.setAsDateTime(dt); }};
    }
    if (auto v = after("date:")) {
        const QDate d = QDate::fromString(*v, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw bad("date (YYYY-MM-DD)");
        return {name, [d](auto &p) { p.setAsDate(d); }};
    }
    // The parameter gets a string type and no value.
    if (after("null:"))
        return {name, [](auto &p) { p.setDataType(korva::data::FieldType::String); }};
    // "string:" lets text that begins like a kind be bound literally, e.g. "string:float:1" binds
    // "float:1"; a value without a known prefix, such as "abc:1", is bound whole as a string.
    const QString text = after("string:").value_or(value);
    return {name, [text](auto &p) { p.setAsString(text); }};
}

}  // namespace

int runSql(const QStringList &args)
{
    // Static because QCoreApplication keeps references to argc and argv while it exists; an
    // existing application is reused.
    static int argc = 1;
    static char name[] = "korva";
    static char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption dbOption(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption bindOption(QStringLiteral("bind"), QString(),
                                        QStringLiteral("NAME=VALUE"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(dbOption);
    parser.addOption(bindOption);
    parser.addOption(helpOption);
    // QCommandLineParser treats the first element as the program name, so one is put in front of
    // the arguments.
    if (!parser.parse(QStringList{QStringLiteral("korva-sql")} + args)) {
        std::fprintf(stderr, "korva sql: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // A --db with an empty value is rejected as well as a missing one.
    if (!parser.isSet(dbOption) || parser.value(dbOption).isEmpty()) {
        std::fprintf(stderr, "korva sql: --db FILE|URI is required (try korva sql --help)\n");
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "korva sql: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    // Every --bind is parsed before the database is opened, so one bad value exits with 2 and
    // nothing runs.
    std::vector<Bind> binds;
    try {
        for (const QString &bindArg : parser.values(bindOption))
            binds.push_back(parseBind(bindArg));
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "korva sql: %s\n", e.what());
        return 2;
    }

    // The ERP stand-in's packages, session tables and role check, as on the
    // host's connection.
    korva::erpdb::installDataLayerHooks();

    korva::data::TDatabase db;
    db.setParams({QStringLiteral("DATABASE NAME=") + parser.value(dbOption)});
    QTextStream in(stdin);
    QTextStream out(stdout);
    korva::data::SqlScriptSplitter splitter;
    bool printedResult = false;
    // startTransaction is called before each statement, including the one after a COMMIT or
    // ROLLBACK.
    auto runStatement = [&](const QString &text) {
        db.startTransaction();
        korva::data::TQuery q;
        q.setDatabase(&db);
        q.setSqlText(text);
        // Only parameters the statement names are assigned; binds for names a statement lacks are
        // skipped, and a later bind for the same name overwrites an earlier one.
        for (const Bind &b : binds)
            if (korva::data::TParam *p = q.params().findParam(b.name))
                b.assign(*p);
        // run() returns true for statements that produce rows; the blank line goes only between
        // two results, never before the first.
        if (q.run()) {
            if (printedResult)
                out << '\n';
            writeCsvRows(q, out);
            printedResult = true;
        }
    };
    try {
        db.open();
        QString line;
        // The splitter returns a statement once a line completes one and keeps partial text
        // between calls.
        while (in.readLineInto(&line)) {
            if (auto statement = splitter.addLine(line))
                runStatement(*statement);
        }
        // Text left when input ends runs as a last statement.
        if (auto statement = splitter.finish())
            runStatement(*statement);
        db.commit();
    } catch (const DatabaseError &e) {
        // Rows already written go out before the message on stderr, so output from earlier
        // statements is not lost behind the error.
        out.flush();
        std::fprintf(stderr, "korva sql: %s\n", e.message().toUtf8().constData());
        // The commit has its own handler because a failed connection can make it throw too; the
        // status stays 1 either way.
        try {
            db.commit();  // what ran before the failing statement, as the tools do on exit
        } catch (const DatabaseError &) {
            // the connection itself failed; nothing more to keep
        }
        return 1;
    }
    return 0;
}

}  // namespace korva::apps
