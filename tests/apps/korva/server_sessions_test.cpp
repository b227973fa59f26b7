// Many `korva` sessions at once on one PostgreSQL server: sixteen reports
// with their own filters while other sessions write orders, a session
// killed in the middle of its work, and a server restarted under a running
// report.
#include "../../support/stand_in_backend.h"
#include "../../support/pdf_words.h"
#include "../../support/snapshot_trace.h"

#include "erpdb/demo_generator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <vector>

namespace {

using korva::billing::testing::pdfWordsText;
using korva::erpdb::testing::Backend;
using korva::erpdb::testing::StandInBackend;

const QString kKorva = QStringLiteral(KORVA_BINARY_DIR "/src/apps/korva/korva");

class ServerSessions : public ::testing::Test {
protected:
    QString file(const QString &name) const { return dir.filePath(name); }

    QStringList reportArgs(const QStringList &filters, const QString &option,
                           const QString &output) const
    {
        const QDate base = korva::erpdb::demoBaseDate(1);
        return QStringList{QStringLiteral("report"),
                           QStringLiteral("--db"),
                           server.location(),
                           QStringLiteral("--empresa"),
                           QStringLiteral("0"),
                           QStringLiteral("--de"),
                           base.addDays(-200).toString(QStringLiteral("dd/MM/yyyy")),
                           QStringLiteral("--ate"),
                           base.toString(QStringLiteral("dd/MM/yyyy"))}
               + filters + QStringList{option, output};
    }

    static std::unique_ptr<QProcess> start(const QStringList &args)
    {
        auto p = std::make_unique<QProcess>();
        p->start(kKorva, args);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    static void finish(QProcess &p, const std::string &what)
    {
        EXPECT_TRUE(p.waitForFinished(900000)) << what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), 0) << what << ": " << p.readAllStandardError().toStdString();
    }

    static QByteArray contents(const QString &name)
    {
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }

    // A `korva sql` session that runs the statements and stays open.
    std::unique_ptr<QProcess> sqlSession(const QByteArray &statements) const
    {
        auto p = start({QStringLiteral("sql"), QStringLiteral("--db"), server.location()});
        p->write(statements);
        return p;
    }

    // A `korva sql` session that ran the statements, printed `expected`
    // and stays open.
    std::unique_ptr<QProcess> heldSession(const QByteArray &statements,
                                          const QByteArray &expected) const
    {
        auto p = sqlSession(statements);
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (out.size() < expected.size() && waited.elapsed() < 60000) {
            p->waitForReadyRead(1000);
            out += p->readAllStandardOutput();
        }
        EXPECT_EQ(out, expected) << p->readAllStandardError().toStdString();
        return p;
    }

    QString scalar(const QByteArray &query) const
    {
        auto p = sqlSession(query);
        p->closeWriteChannel();
        finish(*p, "sql");
        return QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u'\n').last();
    }

    // Times a whole PDF run with the filters, then starts the same run into
    // `pdf` and returns it half-way through.
    std::unique_ptr<QProcess> startHalfWay(const QStringList &filters, const QString &pdf) const
    {
        QElapsedTimer timer;
        timer.start();
        auto whole =
            start(reportArgs(filters, QStringLiteral("--pdf"), file(QStringLiteral("whole.pdf"))));
        finish(*whole, "whole pdf");
        const qint64 pdfMs = timer.elapsed();
        auto p = start(reportArgs(filters, QStringLiteral("--pdf"), pdf));
        QThread::msleep(static_cast<unsigned long>(pdfMs / 2));
        EXPECT_FALSE(p->waitForFinished(0)) << "the report ended before half its time";
        return p;
    }

    StandInBackend server{Backend::Postgres, 300};
    QTemporaryDir dir;
};

// Orders dated years after the period, never billed: no report shows them.
QByteArray writesOrders(int session)
{
    QByteArray sql;
    for (int batch = 1; batch <= 5; ++batch) {
        const QByteArray offset = QByteArray::number(1000000 * (session * 10 + batch));
        sql += "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
               "CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA, "
               "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_PEDIDO, SITUACAO) SELECT SEQUENCIAL_PEDIDO + "
               + offset
               + ", CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, "
                 "ID_EQUIPE_VENDA, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_PEDIDO + 3650, 'A' FROM "
                 "KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO < 1000000;\nCOMMIT;\n";
    }
    return sql;
}

// Sixteen filter sets: four cost-object lists (each run fills its own
// scratch list under the same key) by four kinds of report.
std::vector<QStringList> sixteenFilters()
{
    const QStringList objects[] = {{},
                                   {QStringLiteral("--objetos-custo"), QStringLiteral("1")},
                                   {QStringLiteral("--objetos-custo"), QStringLiteral("112")},
                                   {QStringLiteral("--objetos-custo"), QStringLiteral("1,112")}};
    const QStringList kinds[] = {{},
                                 {QStringLiteral("--quebra-cliente")},
                                 {QStringLiteral("--sintetico")},
                                 {QStringLiteral("--user"), QStringLiteral("MARCIA")}};
    std::vector<QStringList> all;
    for (const QStringList &o : objects)
        for (const QStringList &k : kinds)
            all.push_back(o + k);
    return all;
}

TEST_F(ServerSessions, SixteenReportsAtOnceEachEqualItsRunAloneWhileOthersWrite)
{
    ASSERT_FALSE(server.location().isEmpty());
    const std::vector<QStringList> filters = sixteenFilters();
    std::vector<QByteArray> alone;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const QString csv = file(QStringLiteral("alone-%1.csv").arg(i));
        auto p = start(reportArgs(filters[i], QStringLiteral("--csv"), csv));
        finish(*p, filters[i].join(u' ').toStdString());
        alone.push_back(contents(csv));
        EXPECT_GT(alone.back().count('\n'), 1) << filters[i].join(u' ').toStdString();
    }
    EXPECT_NE(alone[4], alone[8]) << "two cost-object lists give the same rows";

    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 1; w <= 2; ++w) {
        writers.push_back(sqlSession(writesOrders(w)));
        writers.back()->closeWriteChannel();
    }
    std::vector<std::unique_ptr<QProcess>> crowd;
    for (std::size_t i = 0; i < filters.size(); ++i)
        crowd.push_back(start(reportArgs(filters[i], QStringLiteral("--csv"),
                                         file(QStringLiteral("crowd-%1.csv").arg(i)))));
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const std::string what = filters[i].join(u' ').toStdString();
        finish(*crowd[i], what);
        EXPECT_EQ(contents(file(QStringLiteral("crowd-%1.csv").arg(i))), alone[i]) << what;
    }
    for (auto &w : writers)
        finish(*w, "writer");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 1000000;\n"),
              QStringLiteral("3000"));
}

// A session killed with its scratch list filled, and a report killed half
// way through its pages, leave nothing that another session sees.
TEST_F(ServerSessions, ASessionKilledMidRunLeavesNothingBehind)
{
    ASSERT_FALSE(server.location().isEmpty());
    const QStringList mine{QStringLiteral("--objetos-custo"), QStringLiteral("112")};
    auto alone =
        start(reportArgs(mine, QStringLiteral("--csv"), file(QStringLiteral("alone.csv"))));
    finish(*alone, "alone");

    auto holder = heldSession("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = 1;\n"
                              "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1);\n"
                              "COMMIT;\nSELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n",
                              "COUNT(*)\n1\n");
    ASSERT_FALSE(HasFailure());

    const QString killedPdf = file(QStringLiteral("killed.pdf"));
    auto victim = startHalfWay({QStringLiteral("--quebra-cliente")}, killedPdf);
    ::kill(static_cast<pid_t>(victim->processId()), SIGKILL);
    ASSERT_TRUE(victim->waitForFinished(60000));
    EXPECT_FALSE(QFile::exists(killedPdf)) << "a killed run left a partial PDF";

    ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
    ASSERT_TRUE(holder->waitForFinished(60000));
    auto after =
        start(reportArgs(mine, QStringLiteral("--csv"), file(QStringLiteral("after.csv"))));
    finish(*after, "after the kills");
    EXPECT_EQ(contents(file(QStringLiteral("after.csv"))),
              contents(file(QStringLiteral("alone.csv"))));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n"), QStringLiteral("0"));
}

// Looks at the server's tables as they are, on a plain connection of the
// test's own: it runs none of the data layer's set-up, so it removes no
// one's rows.
class RawServer {
public:
    explicit RawServer(const QString &uri)
    {
        const QSqlDatabase db = korva::testing::plainPostgresConnection(uri, kName);
        EXPECT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    }
    ~RawServer() { QSqlDatabase::removeDatabase(kName); }
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    // The first column of the rows, joined by ','.
    QString rows(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(kName));
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values.join(u',');
    }
    // The server processes of korva sessions on the database.
    int korvaProcesses() const
    {
        return rows(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                   "current_database() AND application_name = 'korva'"))
            .toInt();
    }
    // The server process of each scratch-list row, of any session, sorted.
    QString scratchRowProcesses() const
    {
        return rows(QStringLiteral("SELECT split_part(\"KORVA_SESSION\", '.', 1) FROM "
                                   "\"KORVA\".\"CLAUSULA_IN__SESSION_ROWS\" ORDER BY 1"));
    }

private:
    static constexpr const char *kName = "korva_test_raw";
};

// A session's scratch-list rows stay on the server after a killed `korva
// report` (they are only out of sight) until another session begins: its
// connection removes the rows of every session that ended, and leaves a
// live session's rows alone.
TEST_F(ServerSessions, AKilledReportsScratchRowsGoWhenAnotherSessionBegins)
{
    ASSERT_FALSE(server.location().isEmpty());
    RawServer raw(server.location());
    auto holder = heldSession("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1);\n"
                              "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 2);\n"
                              "COMMIT;\nSELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n",
                              "COUNT(*)\n2\n");
    ASSERT_FALSE(HasFailure());
    const QString holderPid = raw.rows(
        QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                       "AND application_name = 'korva'"));
    ASSERT_FALSE(holderPid.isEmpty());
    ASSERT_FALSE(holderPid.contains(u',')) << "another korva session: " << holderPid.toStdString();

    // killed once its scratch list is on the server, in the middle of its run
    auto victim = start(reportArgs({QStringLiteral("--quebra-cliente"),
                                    QStringLiteral("--objetos-custo"), QStringLiteral("1,112")},
                                   QStringLiteral("--pdf"), file(QStringLiteral("killed.pdf"))));
    QElapsedTimer waited;
    waited.start();
    while (raw.scratchRowProcesses().split(u',').size() < 4 && waited.elapsed() < 60000
           && victim->state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_EQ(victim->state(), QProcess::Running) << "the report ended before it was killed";
    ::kill(static_cast<pid_t>(victim->processId()), SIGKILL);
    ASSERT_TRUE(victim->waitForFinished(60000));
    // the killed client's server process ends when it finds the socket closed
    waited.restart();
    while (raw.korvaProcesses() > 1 && waited.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_EQ(raw.korvaProcesses(), 1);
    const QString before = raw.scratchRowProcesses();
    EXPECT_EQ(before.split(u',').size(), 4) << before.toStdString();
    EXPECT_EQ(before.count(holderPid), 2) << before.toStdString();

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n"), QStringLiteral("0"));
    EXPECT_EQ(raw.scratchRowProcesses(), holderPid + u',' + holderPid);

    holder->write("SELECT NUMERO FROM KORVA.CLAUSULA_IN ORDER BY NUMERO;\n");
    holder->closeWriteChannel();
    finish(*holder, "holder");
    EXPECT_TRUE(holder->readAllStandardOutput().endsWith("NUMERO\n1\n2\n"));
}

// While a PDF report runs, another session changes the titles that each
// client group reads later and commits at once; the report prints the
// titles as they were when its snapshot began.
TEST_F(ServerSessions, AWriterCommitsWhileAReportRunsOnItsSnapshot)
{
    ASSERT_FALSE(server.location().isEmpty());
    const QStringList filters{QStringLiteral("--quebra-cliente")};
    const QString before = file(QStringLiteral("before.pdf"));
    auto alone = start(reportArgs(filters, QStringLiteral("--pdf"), before));
    finish(*alone, "before");
    RawServer raw(server.location());

    const QString during = file(QStringLiteral("during.pdf"));
    QProcess report;
    korva::testing::startTracingSnapshot(report, kKorva,
                                         reportArgs(filters, QStringLiteral("--pdf"), during));
    QByteArray err;
    ASSERT_TRUE(korva::testing::waitForSnapshot(report, err)) << err.toStdString();
    EXPECT_EQ(raw.rows(QStringLiteral("WITH changed AS (UPDATE \"KORVA_FIN\".\"TITULO_RECEBER\" "
                                      "SET \"VALOR\" = \"VALOR\" + 1000 RETURNING 1) "
                                      "SELECT count(*) > 0 FROM changed")),
              QStringLiteral("true"));
    ASSERT_EQ(report.state(), QProcess::Running) << "the report ended before the write";
    finish(report, "report during the write");
    EXPECT_TRUE(pdfWordsText(during) == pdfWordsText(before))
        << "the report saw a write committed after its snapshot began";

    const QString after = file(QStringLiteral("after.pdf"));
    auto later = start(reportArgs(filters, QStringLiteral("--pdf"), after));
    finish(*later, "after");
    EXPECT_FALSE(pdfWordsText(after) == pdfWordsText(before))
        << "the write changed no printed title";
}

// The folder of the test server, as scripts/pg-server.sh started it.
QString serverFolder()
{
    return QUrlQuery(QUrl(QString::fromLocal8Bit(qgetenv("KORVA_TEST_PG"))))
        .queryItemValue(QStringLiteral("host"));
}

bool pgServer(const char *command)
{
    QProcess p;
    p.start(QStringLiteral(KORVA_SOURCE_DIR "/scripts/pg-server.sh"),
            {QString::fromLatin1(command), serverFolder()});
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// A server restarted under a running report that waits on it: a message
// that says the connection was lost, exit status 1, no file. A session of
// the test holds the titles table locked, so the run stops at its first
// read of titles, after its billing rows (a run on the server reads the
// period's titles when its generation starts and needs the server no more).
TEST_F(ServerSessions, AConnectionLostMidRunGivesAMessageAndNoFile)
{
    ASSERT_FALSE(server.location().isEmpty());
    ASSERT_FALSE(serverFolder().isEmpty());
    const QString lost = file(QStringLiteral("lost.pdf"));
    std::unique_ptr<QProcess> report;
    {
        RawServer raw(server.location());
        raw.rows(QStringLiteral("BEGIN"));
        raw.rows(
            QStringLiteral("LOCK TABLE \"KORVA_FIN\".\"TITULO_RECEBER\" IN ACCESS EXCLUSIVE MODE"));
        report =
            start(reportArgs({QStringLiteral("--quebra-cliente")}, QStringLiteral("--pdf"), lost));
        const QString waiting = QStringLiteral(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
            "application_name = 'korva' AND wait_event_type = 'Lock'");
        // inside a transaction the server's activity view is read once,
        // unless its snapshot is cleared
        const auto waiters = [&] {
            raw.rows(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
            return raw.rows(waiting);
        };
        QElapsedTimer waited;
        waited.start();
        while (waiters() != QStringLiteral("1") && waited.elapsed() < 60000
               && report->state() == QProcess::Running)
            QThread::msleep(50);
        ASSERT_EQ(waiters(), QStringLiteral("1")) << "the report never waited on the lock";
        ASSERT_TRUE(pgServer("stop"));
    }
    ASSERT_TRUE(pgServer("start"));
    ASSERT_TRUE(report->waitForFinished(120000));
    const QString err = QString::fromUtf8(report->readAllStandardError());
    EXPECT_EQ(report->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(report->exitCode(), 1);
    // the server's or libpq's words when a statement meets the closing or
    // dead connection, ours when it is found closed before one runs
    EXPECT_TRUE(err.contains(QRegularExpression(QStringLiteral(
        "korva report: (The connection to the PostgreSQL server was lost|no connection to the "
        "server|server closed the connection|terminating connection)"))))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(lost));
    // the server serves again
    auto again = start(reportArgs({}, QStringLiteral("--csv"), file(QStringLiteral("again.csv"))));
    finish(*again, "after the restart");
}

}  // namespace
