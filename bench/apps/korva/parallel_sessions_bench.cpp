// Several sessions on one database file, as `korva` processes: N parallel
// `korva report --csv` runs of the analytic report with a client break over
// the whole period, each with its own cost-object list, timed from the first
// start to the last end (reports_per_minute = N over that time), and the
// latency of one write (`korva sql`: an UPDATE of a client, committed) while
// the N reports run (write_busy_ms) against the same write on an idle file
// (write_idle_ms); most of either is `korva sql` starting up.
//
// Scale: KORVA_BENCH_ORDERS orders (default 5,000); the demo file is built
// once in $KORVA_BENCH_DIR (default: a temporary folder removed at exit).
// Build korva first (the bench runs the built program).
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace korva;

const QString kKorva = QStringLiteral(KORVA_BINARY_DIR "/src/apps/korva/korva");

QString benchDir()
{
    static QTemporaryDir temp;
    const QString dir = qEnvironmentVariable("KORVA_BENCH_DIR");
    return dir.isEmpty() ? temp.path() : dir;
}

struct Demo {
    QString file, from, to;
};

const Demo &demo()
{
    static const Demo d = [] {
        erpdb::DemoOptions options;
        bool ok = false;
        const int orders = qEnvironmentVariableIntValue("KORVA_BENCH_ORDERS", &ok);
        options.orders = ok && orders > 0 ? orders : 5000;
        Demo made;
        made.file = QDir(benchDir()).filePath(QStringLiteral("sessions-%1.db").arg(options.orders));
        if (!QFileInfo::exists(made.file))
            erpdb::createDemoDatabase(made.file, options, erpdb::generateRolePassword());
        const QDate base = erpdb::demoBaseDate(options.seed);
        made.from = base.addYears(-3).toString(QStringLiteral("dd/MM/yyyy"));
        made.to = base.toString(QStringLiteral("dd/MM/yyyy"));
        return made;
    }();
    return d;
}

std::unique_ptr<QProcess> startReport(int session)
{
    const Demo &d = demo();
    // every other session lists another cost object
    const QString objects = session % 2 ? QStringLiteral("112") : QStringLiteral("1");
    auto p = std::make_unique<QProcess>();
    p->start(kKorva, {QStringLiteral("report"), QStringLiteral("--db"), d.file,
                      QStringLiteral("--empresa"), QStringLiteral("0"), QStringLiteral("--de"),
                      d.from, QStringLiteral("--ate"), d.to, QStringLiteral("--quebra-cliente"),
                      QStringLiteral("--objetos-custo"), objects, QStringLiteral("--csv"),
                      QDir(benchDir()).filePath(QStringLiteral("session-%1.csv").arg(session))});
    if (!p->waitForStarted())
        throw std::runtime_error("korva did not start");
    return p;
}

void finish(QProcess &p)
{
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("korva report failed: " + p.readAllStandardError().toStdString());
}

double writeMs()
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(kKorva, {QStringLiteral("sql"), QStringLiteral("--db"), demo().file});
    if (!p.waitForStarted())
        throw std::runtime_error("korva did not start");
    p.write(
        "UPDATE KORVA_FIN.CLIENTE SET NOME_FANTAZIA = NOME_FANTAZIA WHERE CODIGO_CLIENTE = 1;\n");
    p.closeWriteChannel();
    finish(p);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_ParallelReports(benchmark::State &state)
{
    const int sessions = static_cast<int>(state.range(0));
    demo();
    double busy = 0, idle = 0;
    for (auto _ : state) {
        idle = writeMs();
        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QProcess>> crowd;
        for (int s = 0; s < sessions; ++s)
            crowd.push_back(startReport(s));
        busy = writeMs();
        for (auto &p : crowd)
            finish(*p);
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["reports_per_minute"] = sessions * 60.0 / seconds;
    }
    state.counters["write_idle_ms"] = idle;
    state.counters["write_busy_ms"] = busy;
}

BENCHMARK(BM_ParallelReports)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
