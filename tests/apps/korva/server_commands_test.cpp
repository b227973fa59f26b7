// `korva report`, `korva sql` and `korva demo-db` as programs on a
// PostgreSQL server: the report's outputs equal those of the same demo in a
// SQLite file, and a server, login or database that cannot serve gives a
// message naming the fault and writes nothing.
#include "../../support/stand_in_backend.h"
#include "../../support/case_name.h"
#include "../../support/pdf_words.h"

#include "erpdb/demo_generator.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using korva::billing::testing::pdfWordsText;
using korva::erpdb::testing::Backend;
using korva::erpdb::testing::StandInBackend;

const QString kKorva = QStringLiteral(KORVA_BINARY_DIR "/src/apps/korva/korva");

struct Outcome {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

Outcome korva(const QStringList &args, const QByteArray &input = {},
              const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kKorva, args);
    EXPECT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(300000));
    return {p.exitCode(), p.exitStatus() != QProcess::NormalExit,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// The same demo (seed 1, 300 orders) in a file and on the server, made once.
struct Demos {
    StandInBackend file{Backend::Sqlite, 300};
    StandInBackend server{Backend::Postgres, 300};
    QString from =
        korva::erpdb::demoBaseDate(1).addDays(-200).toString(QStringLiteral("dd/MM/yyyy"));
    QString to = korva::erpdb::demoBaseDate(1).toString(QStringLiteral("dd/MM/yyyy"));
};

Demos *made = nullptr;

Demos &demos()
{
    if (!made)
        made = new Demos;
    return *made;
}

// The server's database is dropped before the program's statics go.
class DropDemos : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete made;
        made = nullptr;
    }
};
[[maybe_unused]] const auto *const kDropDemos = ::testing::AddGlobalTestEnvironment(new DropDemos);

QStringList reportArgs(const QString &db, const QStringList &filters, const QString &option,
                       const QString &output)
{
    return QStringList{QStringLiteral("report"),
                       QStringLiteral("--db"),
                       db,
                       QStringLiteral("--empresa"),
                       QStringLiteral("0"),
                       QStringLiteral("--de"),
                       demos().from,
                       QStringLiteral("--ate"),
                       demos().to}
           + filters + QStringList{option, output};
}

// Where a statement leaves the order of some rows open (Q_Vencimentos, each
// client's titles, has no ORDER BY; the synthetic text and a cost-object
// run sort by keys that tie), each database gives them in the order its
// plan makes: there the outputs hold the same lines or words in any order.
struct ReportCase {
    const char *name;
    QStringList filters;
    bool csvTies = false;
    bool pdfTies = false;
};

QStringList sorted(QStringList parts)
{
    parts.sort();
    return parts;
}

class ReportOnTheServer : public ::testing::TestWithParam<ReportCase> {
protected:
    QTemporaryDir dir;
};

const ReportCase kReports[] = {
    {"analytic", {}},
    {"client_break", {QStringLiteral("--quebra-cliente")}, false, true},
    {"synthetic", {QStringLiteral("--sintetico")}, true, true},
    {"cost_objects", {QStringLiteral("--objetos-custo"), QStringLiteral("1,112")}, true, true},
    {"marcia_spanish",
     {QStringLiteral("--user"), QStringLiteral("MARCIA"), QStringLiteral("--language"),
      QStringLiteral("2")}},
};

INSTANTIATE_TEST_SUITE_P(Filters, ReportOnTheServer, ::testing::ValuesIn(kReports),
                         [](const auto &info) {
                             return korva::testing::caseName(info.param.name);
                         });

// The CSV is byte for byte the file's, the PDF's text word for word (but
// for the order of rows a statement leaves open, see ReportCase).
TEST_P(ReportOnTheServer, WritesWhatTheSameDemoInAFileGives)
{
    const ReportCase &c = GetParam();
    ASSERT_FALSE(demos().server.location().isEmpty());
    for (const char *kind : {"csv", "pdf"}) {
        SCOPED_TRACE(kind);
        const QString option = QStringLiteral("--") + QString::fromLatin1(kind);
        const QString fromFile = dir.filePath(QStringLiteral("file.") + QString::fromLatin1(kind));
        const QString fromServer =
            dir.filePath(QStringLiteral("server.") + QString::fromLatin1(kind));
        const Outcome a = korva(reportArgs(demos().file.location(), c.filters, option, fromFile));
        const Outcome b =
            korva(reportArgs(demos().server.location(), c.filters, option, fromServer));
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
        if (option == QLatin1String("--csv")) {
            const QByteArray csv = contents(fromFile);
            EXPECT_GT(csv.count('\n'), 2);
            if (c.csvTies)
                EXPECT_EQ(sorted(QString::fromUtf8(contents(fromServer)).split(u'\n')),
                          sorted(QString::fromUtf8(csv).split(u'\n')));
            else
                EXPECT_EQ(contents(fromServer), csv);
        } else {
            const QString text = pdfWordsText(fromFile);
            EXPECT_FALSE(text.isEmpty());
            if (c.pdfTies)
                EXPECT_EQ(sorted(pdfWordsText(fromServer).split(u' ')), sorted(text.split(u' ')));
            else
                EXPECT_EQ(pdfWordsText(fromServer), text);
        }
    }
}

TEST(ServerCommands, XlsxAndSqlRunOnTheServer)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    const Outcome r =
        korva(reportArgs(demos().server.location(), {}, QStringLiteral("--xlsx"), xlsx));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(contents(xlsx).startsWith("PK"));
    const Outcome s =
        korva({QStringLiteral("sql"), QStringLiteral("--db"), demos().server.location()},
              "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO;\n");
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
    EXPECT_EQ(s.out.trimmed().split(u'\n').last(), QStringLiteral("300"));
}

// Runs the server's own SQL as its superuser.
void serverExec(const QString &uri, const QString &sql)
{
    const QString name = QStringLiteral("korva_test_setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const QUrl url(uri);
        const QUrlQuery query(url);
        db.setHostName(query.queryItemValue(QStringLiteral("host")));
        db.setUserName(query.queryItemValue(QStringLiteral("user")));
        db.setDatabaseName(url.path().mid(1));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

QString withPart(const QString &uri, const QString &key, const QString &value)
{
    QUrl url(uri);
    QUrlQuery query(url);
    if (key == QLatin1String("path")) {
        url.setPath(value);
    } else {
        query.removeQueryItem(key);
        query.addQueryItem(key, value);
        url.setQuery(query);
    }
    return url.toString();
}

struct BadCase {
    const char *name;
    QString db;
    const char *password;  // PGPASSWORD, or nullptr
    const char *message;   // what stderr names
};

// A server, login or database that cannot serve the report: exit status 1,
// a message naming the fault, no output file, no crash; the same for a
// demo that cannot be made there.
TEST(ServerCommands, BadServerInputNamesTheFaultAndWritesNothing)
{
    const QString uri = demos().server.location();
    ASSERT_FALSE(uri.isEmpty());
    korva::testing::PostgresDatabase empty;
    korva::testing::PostgresDatabase older;
    ASSERT_FALSE(empty.uri().isEmpty());
    serverExec(uri, QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE "
                                   "rolname = 'korva_clerk') THEN CREATE ROLE korva_clerk LOGIN "
                                   "PASSWORD 'right-one'; END IF; END $$"));
    serverExec(older.uri(), QStringLiteral("CREATE SCHEMA korva_erpdb"));
    serverExec(older.uri(), QStringLiteral("CREATE TABLE korva_erpdb.version (version integer)"));
    serverExec(older.uri(), QStringLiteral("INSERT INTO korva_erpdb.version VALUES (0)"));
    const BadCase cases[] = {
        {"no_server", withPart(uri, QStringLiteral("host"), QStringLiteral("/nonexistent/korva")),
         nullptr, "/nonexistent/korva"},
        {"no_database", withPart(uri, QStringLiteral("path"), QStringLiteral("/korva_none")),
         nullptr, "korva_none"},
        {"wrong_password", withPart(uri, QStringLiteral("user"), QStringLiteral("korva_clerk")),
         "wrong-one", "password authentication failed"},
        {"no_stand_in", empty.uri(), nullptr, "holds no ERP stand-in"},
        {"older_stand_in", older.uri(), nullptr, "of version 0"},
        {"password_in_uri", QStringLiteral("postgresql://korva:secret1@/x?host=/tmp"), nullptr,
         "password"},
    };
    QTemporaryDir dir;
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (c.password)
            env.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(c.password));
        const QString csv = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        const Outcome r = korva(reportArgs(c.db, {}, QStringLiteral("--csv"), csv), {}, env);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("secret1"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("wrong-one"))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(csv));
    }
    // a demo-db on a database that holds one already changes nothing
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), QStringLiteral("ANOTHER1"));
    const Outcome again = korva({QStringLiteral("demo-db"), QStringLiteral("--out"), uri,
                                 QStringLiteral("--scale"), QStringLiteral("200")},
                                {}, env);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already holds the ERP stand-in")))
        << again.err.toStdString();
    const Outcome count = korva({QStringLiteral("sql"), QStringLiteral("--db"), uri},
                                "SELECT COUNT(*) FROM KORVA_VEN.PEDIDO;\n");
    EXPECT_EQ(count.out.trimmed().split(u'\n').last(), QStringLiteral("300"));
}

}  // namespace
