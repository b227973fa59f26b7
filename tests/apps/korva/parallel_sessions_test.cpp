// Several sessions on one database file at once, as separate `korva`
// processes: reports with different cost-object lists and filters, a writer
// committing while a report runs, a session killed mid-run, a file that
// cannot be written.
#include "../../support/pdf_words.h"
#include "../../support/snapshot_trace.h"

#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using korva::billing::testing::pdfWordsText;

// Path of the built `korva` program, taken from the build directory given as KORVA_BINARY_DIR;
// every session in these tests is a separate process of it.
const QString kKorva = QStringLiteral(KORVA_BINARY_DIR "/src/apps/korva/korva");

struct Demo {
    QString path;
    QString from, to;  // the whole period of the demo's orders, DD/MM/YYYY
};

// A demo file per size, made once for the whole program.
const Demo &demo(int orders)
{
    // Both are function statics, so they live until the program ends: each size is generated once,
    // and every test asking for that size shares one file. Tests that write to it work on a copy.
    static QTemporaryDir dir;
    static std::map<int, Demo> made;
    // A size already made is returned as it is, without generating it again.
    auto found = made.find(orders);
    if (found != made.end())
        return found->second;
    Demo d;
    // The file is named by its size, for example demo(300) gives demo-300.db in the shared
    // directory.
    d.path = dir.filePath(QStringLiteral("demo-%1.db").arg(orders));
    korva::erpdb::DemoOptions options;
    options.orders = orders;
    // The demo's base date is the end of the period, and the start is three years before it, so
    // the report covers every order the demo holds.
    const QDate base =
        korva::erpdb::createDemoDatabase(d.path, options, korva::erpdb::generateRolePassword())
            .baseDate;
    d.from = base.addYears(-3).toString(QStringLiteral("dd/MM/yyyy"));
    d.to = base.toString(QStringLiteral("dd/MM/yyyy"));
    // The returned reference points into the std::map, and std::map elements keep their address
    // when later sizes are inserted, so callers may hold it for the whole test.
    return made.emplace(orders, d).first->second;
}

QStringList reportArgs(const Demo &d, const QStringList &filters, const QString &outputOption,
                       const QString &output)
{
    // Company 0 and the demo's whole period come first, then the filters, and the output option
    // and its file come last.
    return QStringList{QStringLiteral("report"),
                       QStringLiteral("--db"),
                       d.path,
                       QStringLiteral("--empresa"),
                       QStringLiteral("0"),
                       QStringLiteral("--de"),
                       d.from,
                       QStringLiteral("--ate"),
                       d.to}
           + filters + QStringList{outputOption, output};
}

std::unique_ptr<QProcess> start(const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->start(kKorva, args);
    // EXPECT rather than ASSERT, so the process is still returned; a failed start shows here and
    // again in finish().
    EXPECT_TRUE(p->waitForStarted());
    return p;
}

void finish(QProcess &p, const char *what)
{
    // Ten minutes at most, and `what` names which run failed in each message.
    EXPECT_TRUE(p.waitForFinished(600000)) << what;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
    // The process's standard error is printed only when the exit code is not zero.
    EXPECT_EQ(p.exitCode(), 0) << what << ": " << p.readAllStandardError().toStdString();
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    // If the file cannot be opened, readAll() gives an empty array, so a later comparison fails
    // instead of the test stopping here.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// Oracle statements through `korva sql`; its standard output and error.
struct SqlOutcome {
    int exitCode = -1;
    QString out, err;
};

// The statements go to standard input, and closing the write channel ends the input so the session
// exits. It is given two minutes at most.
SqlOutcome korvaSql(const QString &db, const QByteArray &statements)
{
    QProcess p;
    p.start(kKorva, {QStringLiteral("sql"), QStringLiteral("--db"), db});
    EXPECT_TRUE(p.waitForStarted());
    p.write(statements);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Opens the file read-only straight through SQLite. It returns true only when the first row of
// integrity_check is exactly "ok".
bool integrityOk(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    const bool ok =
        sqlite3_step(stmt) == SQLITE_ROW
        && std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

class ParallelSessions : public ::testing::Test {
protected:
    // Paths in the per-test temporary directory, which is removed together with the fixture.
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

struct ReportRun {
    const char *name;
    QStringList filters;
};

// Runs with their own cost-object lists (the scratch list every run fills
// under the same key) and other filters.
const std::vector<ReportRun> &runs()
{
    // The order matters: the test compares entries 0 and 1, and the crowd's outputs are matched to
    // the runs by their index.
    static const std::vector<ReportRun> r{
        {"objects-1", {QStringLiteral("--objetos-custo"), QStringLiteral("1")}},
        {"objects-112", {QStringLiteral("--objetos-custo"), QStringLiteral("112")}},
        {"objects-1-and-112", {QStringLiteral("--objetos-custo"), QStringLiteral("1,112")}},
        {"objects-112-break",
         {QStringLiteral("--objetos-custo"), QStringLiteral("112"),
          QStringLiteral("--quebra-cliente")}},
        {"synthetic-objects-1",
         {QStringLiteral("--objetos-custo"), QStringLiteral("1"), QStringLiteral("--sintetico")}},
        {"all", {}},
    };
    return r;
}

// Each report of a crowd started at once equals the same report run alone.
TEST_F(ParallelSessions, ReportsRunAtOnceEachEqualTheirRunAlone)
{
    // 300 orders keeps each of the six runs short, even with all of them running at once.
    const Demo &d = demo(300);
    std::vector<QByteArray> alone;
    // The baseline comes first: each run on its own, one after another, before any crowd is
    // started.
    for (const ReportRun &r : runs()) {
        const QString csv = file(QStringLiteral("%1-alone.csv").arg(QString::fromLatin1(r.name)));
        auto p = start(reportArgs(d, r.filters, QStringLiteral("--csv"), csv));
        finish(*p, r.name);
        alone.push_back(contents(csv));
        // More than one newline means the heading plus at least one row.
        ASSERT_GT(alone.back().count('\n'), 1) << r.name << ": the run alone found no rows";
    }
    // If lists 1 and 112 gave the same rows, sessions mixing up each other's scratch lists would
    // go unnoticed below.
    EXPECT_NE(alone[0], alone[1]) << "the two cost-object lists give the same rows";
    // Each round starts all six runs before waiting on any of them. The outputs carry the round
    // number, for example objects-112-2.csv in round 2.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> crowd;
        for (const ReportRun &r : runs())
            crowd.push_back(start(reportArgs(
                d, r.filters, QStringLiteral("--csv"),
                file(QStringLiteral("%1-%2.csv").arg(QString::fromLatin1(r.name)).arg(round)))));
        // The runs are waited on in the order they were started. crowd[i] is compared with
        // alone[i] because both follow the order of runs().
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            SCOPED_TRACE(runs()[i].name);
            finish(*crowd[i], runs()[i].name);
            EXPECT_EQ(contents(file(QStringLiteral("%1-%2.csv")
                                        .arg(QString::fromLatin1(runs()[i].name))
                                        .arg(round))),
                      alone[i])
                << "round " << round;
        }
    }
}

// While a long PDF report runs, another session's UPDATE of what it prints
// commits at once; the report still prints the state of its start.
TEST_F(ParallelSessions, AWriterCommitsAtOnceWhileAReportRunsOnItsSnapshot)
{
    // 800 orders make the PDF run long enough for the write to land inside it.
    const Demo &d = demo(800);
    const QString db = file(QStringLiteral("writer.db"));
    // The test writes to a copy, so the shared demo file stays unchanged for the other tests.
    ASSERT_TRUE(QFile::copy(d.path, db));
    Demo copy = d;
    copy.path = db;
    const QStringList filters{QStringLiteral("--quebra-cliente")};
    const QString before = file(QStringLiteral("before.pdf"));
    QElapsedTimer aloneTimer;
    aloneTimer.start();
    auto alone = start(reportArgs(copy, filters, QStringLiteral("--pdf"), before));
    finish(*alone, "alone");
    // The time of the report run alone is the yardstick for the write and for the overlap check
    // below.
    const qint64 aloneMs = aloneTimer.elapsed();

    const QString during = file(QStringLiteral("during.pdf"));
    auto report = std::make_unique<QProcess>();
    // a write before the snapshot begins is rightly seen: write after it
    korva::testing::startTracingSnapshot(
        *report, kKorva, reportArgs(copy, filters, QStringLiteral("--pdf"), during));
    QByteArray reportErr;
    // The report's standard error read so far is collected in reportErr and printed if the wait
    // fails.
    ASSERT_TRUE(korva::testing::waitForSnapshot(*report, reportErr)) << reportErr.toStdString();
    QElapsedTimer writeTimer;
    writeTimer.start();
    // Both statements run in one session. A count that is not zero shows the UPDATE committed and
    // is visible to later statements.
    const SqlOutcome w = korvaSql(db, "UPDATE KORVA_FIN.CLIENTE SET NOME_FANTAZIA = 'RENOMEADO';\n"
                                      "SELECT COUNT(*) FROM KORVA_FIN.CLIENTE "
                                      "WHERE NOME_FANTAZIA = 'RENOMEADO';\n");
    const qint64 writeMs = writeTimer.elapsed();
    // A zero timeout only polls. The result is true when the report is still running after the
    // write has returned, which proves the two overlapped.
    const bool reportStillRan = !report->waitForFinished(0);
    EXPECT_EQ(w.exitCode, 0) << w.err.toStdString();
    // The count is on the last line of the output, after the heading.
    EXPECT_NE(w.out.trimmed().split(u'\n').last(), QStringLiteral("0")) << w.out.toStdString();
    EXPECT_TRUE(reportStillRan) << "the write took " << writeMs << " ms, the report " << aloneMs
                                << " ms alone: it did not overlap the report";
    // `korva sql` starting up is most of it; the write itself never waits
    // for the report's end.
    EXPECT_LT(writeMs, aloneMs) << "the write waited for the report";
    finish(*report, "report during the write");
    // The PDFs are compared by their words, not their bytes.
    const QString text = pdfWordsText(during);
    EXPECT_EQ(text, pdfWordsText(before)) << "the report saw a write committed after its start";
    EXPECT_FALSE(text.contains(QStringLiteral("RENOMEADO")));

    const QString after = file(QStringLiteral("after.pdf"));
    // A report started after the commit must show the new name. This proves the unchanged "during"
    // PDF is not just a failed UPDATE.
    auto later = start(reportArgs(copy, filters, QStringLiteral("--pdf"), after));
    finish(*later, "after");
    EXPECT_TRUE(pdfWordsText(after).contains(QStringLiteral("RENOMEADO")));
}

// A session killed in the middle of its run (kill -9) leaves nothing that
// changes another session's report, and its scratch rows die with it.
TEST_F(ParallelSessions, ASessionKilledMidRunLeavesNothingBehind)
{
    const Demo &d = demo(800);
    const QString db = file(QStringLiteral("killed.db"));
    ASSERT_TRUE(QFile::copy(d.path, db));
    Demo copy = d;
    copy.path = db;
    // `mine` uses cost object 112, while the holder and the killed run use object 1. Any of their
    // rows leaking into this session would change its CSV.
    const QStringList mine{QStringLiteral("--objetos-custo"), QStringLiteral("112")};
    const QString aloneCsv = file(QStringLiteral("alone.csv"));
    auto alone = start(reportArgs(copy, mine, QStringLiteral("--csv"), aloneCsv));
    finish(*alone, "alone");

    // A session that filled its scratch list and stays open, then a report
    // that is killed half-way through its pages.
    QProcess holder;
    holder.start(kKorva, {QStringLiteral("sql"), QStringLiteral("--db"), db});
    ASSERT_TRUE(holder.waitForStarted());
    // The holder fills key 1 with object 1 and keeps its session open, because its write channel
    // is never closed.
    holder.write("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = 1;\n"
                 "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1);\n"
                 "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n");
    QByteArray held;
    QElapsedTimer waited;
    waited.start();
    // Reads until two lines (the heading and the count) have arrived, or 60 s have passed. Each
    // waitForReadyRead call gives up after 1 s when nothing comes.
    while (held.count('\n') < 2 && waited.elapsed() < 60000) {
        holder.waitForReadyRead(1000);
        held += holder.readAllStandardOutput();
    }
    // The count of 1 shows the session sees exactly the row it just inserted under key 1.
    ASSERT_EQ(held, QByteArray("COUNT(*)\n1\n")) << holder.readAllStandardError().toStdString();

    QElapsedTimer pdfTimer;
    pdfTimer.start();
    // A full run of the same PDF is timed, so the kill can land in its middle.
    auto measured = start(reportArgs(copy,
                                     {QStringLiteral("--objetos-custo"), QStringLiteral("1"),
                                      QStringLiteral("--quebra-cliente")},
                                     QStringLiteral("--pdf"), file(QStringLiteral("whole.pdf"))));
    finish(*measured, "whole pdf");
    const qint64 pdfMs = pdfTimer.elapsed();
    const QString killedPdf = file(QStringLiteral("killed.pdf"));
    auto victim = start(reportArgs(copy,
                                   {QStringLiteral("--objetos-custo"), QStringLiteral("1"),
                                    QStringLiteral("--quebra-cliente")},
                                   QStringLiteral("--pdf"), killedPdf));
    // Half of the measured time: for example, a whole run of 40 s gives a kill after 20 s.
    QThread::msleep(static_cast<unsigned long>(pdfMs / 2));
    // If the report had already ended, the kill would prove nothing.
    ASSERT_FALSE(victim->waitForFinished(0)) << "the report ended before it was killed";
    ::kill(static_cast<pid_t>(victim->processId()), SIGKILL);
    ASSERT_TRUE(victim->waitForFinished(60000));
    EXPECT_EQ(victim->exitStatus(), QProcess::CrashExit);
    // The PDF must appear only once it is complete.
    EXPECT_FALSE(QFile::exists(killedPdf)) << "a killed run left a partial PDF";

    const QString afterCsv = file(QStringLiteral("after.csv"));
    // This report runs after the kill, while the holder's session with its key 1 row is still
    // open.
    auto after = start(reportArgs(copy, mine, QStringLiteral("--csv"), afterCsv));
    finish(*after, "after the kill, beside a live session");
    EXPECT_EQ(contents(afterCsv), contents(aloneCsv));

    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(60000));
    // A new session must see no scratch rows left by the holder or by the killed run.
    const SqlOutcome fresh = korvaSql(db, "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n");
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err.toStdString();
    EXPECT_EQ(fresh.out.trimmed().split(u'\n').last(), QStringLiteral("0"));
    // Two kills must not leave the file damaged.
    EXPECT_TRUE(integrityOk(db));
}

// A file on which nothing can be written (here: the file and its folder
// read-only for the user) is opened for reading with a message naming it,
// and a write is refused; the file is unchanged.
TEST_F(ParallelSessions, AFileThatCannotBeWrittenOpensReadOnlyWithAMessage)
{
    const Demo &d = demo(300);
    const QString folder = file(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString db = folder + QStringLiteral("/demo.db");
    ASSERT_TRUE(QFile::copy(d.path, db));
    // An older file: rollback journal, not yet switched to a write-ahead log.
    {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    // The bytes are taken after the journal-mode change, so only what `korva` does is compared at
    // the end.
    const QByteArray before = contents(db);
    // The file is readable by everyone and writable by no one.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Read and execute but no write on the folder, so no new file can be created beside the
    // database.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Opens the test directory to others, so that uid 65534 can reach the folder when the test
    // runs as root.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther);
    // Permissions do not hold root back: run the command as nobody then.
    QString program = kKorva;
    QStringList prefix;
    // Root ignores permission bits, so setpriv runs `korva` as uid and gid 65534 with no
    // supplementary groups, and the permissions apply.
    if (geteuid() == 0) {
        program = QStringLiteral("setpriv");
        prefix = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                  QStringLiteral("--clear-groups"), kKorva};
    }
    QProcess p;
    p.start(program, prefix + QStringList{QStringLiteral("sql"), QStringLiteral("--db"), db});
    ASSERT_TRUE(p.waitForStarted());
    // The four statements are a read of a file table, an insert into the scratch list, a count of
    // the scratch list, and a DELETE on a file table that must be refused.
    p.write("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA;\n"
            "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1);\n"
            "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN;\n"
            "DELETE KORVA_FIN.CLIENTE;\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Write permission is given back before any check can stop the test, so the QTemporaryDir can
    // remove everything.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(err.contains(db)) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("opened for reading only"))) << err.toStdString();
    // reads and the session's own scratch list work; the file's tables refuse
    const QStringList rows =
        out.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^[0-9]+$")));
    ASSERT_EQ(rows.size(), 2) << out.toStdString();
    EXPECT_NE(rows[0], QStringLiteral("0"));
    // The insert into the scratch list worked, even in a file opened for reading only.
    EXPECT_EQ(rows[1], QStringLiteral("1"));
    // The exit status is 1, from the refused DELETE.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("readonly"))) << err.toStdString();
    // The database file is compared byte for byte with its state before the run.
    EXPECT_EQ(contents(db), before);
}

}  // namespace
