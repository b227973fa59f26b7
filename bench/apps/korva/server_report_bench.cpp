// `korva report` on a PostgreSQL server against the same demo in a SQLite
// file, on the same machine.
//
// BM_ServerAgainstFile/<orders>: the PDF command of report_command_bench
// (analytic, client break, the whole period) run in this process on the
// file and on the server by turns, `rounds` times each (default 3,
// KORVA_BENCH_ROUNDS), so that what else the machine does falls on both
// alike. Per backend (file_…, server_…): report_ms (the whole command,
// median, with its _min and _max over the rounds), open_ms, generation_ms
// and pdf_ms (the run's own split, medians), statement_ms (the same
// command with --csv until its statement is open, median) and peak_rss_mb
// (a `korva report` process of its own, its ru_maxrss).
// server_over_file is the ratio of the report_ms medians.
//
// BM_ServerSessions/<N>: N `korva report --csv` processes at once on the
// server (every other one with another cost-object list), from the first
// start to the last end; reports_per_minute = N over that time.
//
// Needs KORVA_BENCH_PG, a server URI whose user may create databases (the
// test server of scripts/pg-server.sh will do). The demos are built once:
// the file in $KORVA_BENCH_DIR (default: a temporary folder removed at
// exit) as server-bench-<orders>.db, the server's as the database
// korva_bench_<orders>, both with the role password of this bench.
// Scales: 20,000 orders (KORVA_BENCH_ORDERS for the sessions); 100,000 as
// well with KORVA_BENCH_LARGE=1.
#include "../../support/demo_report_args.h"
#include "../../support/korva_peak_memory.h"
#include "erpdb/data_layer_hooks.h"
#include "erpdb/postgres_stand_in.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/postgres_uri.h"
#include "report_command.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace korva;

constexpr const char *kRolePassword = "BENCH1ROLE2PASSWORD3";

// The server database `name` on the server of KORVA_BENCH_PG, created when
// missing; returns its URI.
QString serverDatabase(const QString &name)
{
    const QString admin = qEnvironmentVariable("KORVA_BENCH_PG");
    if (admin.isEmpty())
        throw std::runtime_error("KORVA_BENCH_PG is not set");
    {
        QSqlDatabase db = data::openPostgresConnection(QStringLiteral("bench_admin"),
                                                       data::parsePostgresUri(admin));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name)))
            throw std::runtime_error(q.lastError().text().toStdString());
        if (!q.next() && !q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));
    QUrl url(admin);
    url.setPath(u'/' + name);
    return url.toString();
}

struct Demo {
    QStringList file;    // report arguments on the file
    QStringList server;  // the same on the server
};

const Demo &demo(long long orders)
{
    static std::map<long long, Demo> made;
    auto it = made.find(orders);
    if (it != made.end())
        return it->second;
    qputenv("KORVA_ROLE_PASSWORD", kRolePassword);
    erpdb::installDataLayerHooks();
    erpdb::DemoOptions options;
    options.orders = orders;
    const QString file =
        QDir(bench::benchDir()).filePath(QStringLiteral("server-bench-%1.db").arg(orders));
    if (!QFileInfo::exists(file))
        erpdb::createDemoDatabase(file, options, QString::fromLatin1(kRolePassword));
    const QString uri = serverDatabase(QStringLiteral("korva_bench_%1").arg(orders));
    bool ready = false;
    {
        QSqlDatabase db = data::openPostgresConnection(QStringLiteral("bench_check"),
                                                       data::parsePostgresUri(uri));
        try {
            erpdb::checkPostgresStandIn(db);
            ready = true;
        } catch (const std::exception &) {
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_check"));
    if (!ready)
        erpdb::createPostgresDemo(uri, options, QString::fromLatin1(kRolePassword), true);
    const QDate base = erpdb::demoBaseDate(options.seed);
    const QString format = QStringLiteral("dd/MM/yyyy");
    const QStringList period{QStringLiteral("--empresa"), QStringLiteral("0"),
                             QStringLiteral("--de"),      base.addDays(-200).toString(format),
                             QStringLiteral("--ate"),     base.toString(format)};
    Demo d;
    d.file = QStringList{QStringLiteral("--db"), file} + period;
    d.server = QStringList{QStringLiteral("--db"), uri} + period;
    return made.emplace(orders, d).first->second;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Samples {
    std::vector<double> report, open, generation, pdf, statement;
};

void BM_ServerAgainstFile(benchmark::State &state)
{
    const Demo &d = demo(state.range(0));
    const QString out = QDir(bench::benchDir()).filePath(QStringLiteral("bench"));
    const int asked = qEnvironmentVariableIntValue("KORVA_BENCH_ROUNDS");
    const int rounds = asked > 0 ? asked : 3;
    Samples samples[2];
    const QStringList *args[2] = {&d.file, &d.server};
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            for (int b = 0; b < 2; ++b) {
                const QStringList common =
                    *args[b] + QStringList{QStringLiteral("--quebra-cliente")};
                billing::RunTimings t, statement;
                QElapsedTimer timer;
                timer.start();
                const int status = apps::runReportCommand(
                    common + QStringList{QStringLiteral("--pdf"), out + QStringLiteral(".pdf")},
                    &t);
                const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                if (status != 0
                    || apps::runReportCommand(
                           common
                               + QStringList{QStringLiteral("--csv"), out + QStringLiteral(".csv")},
                           &statement)
                           != 0) {
                    state.SkipWithError("korva report failed");
                    return;
                }
                samples[b].report.push_back(ms);
                samples[b].open.push_back(t.statement);
                samples[b].generation.push_back(t.generation);
                samples[b].pdf.push_back(t.pdf);
                samples[b].statement.push_back(statement.statement);
                state.counters["rows"] = t.rows;
            }
        }
    }
    const char *names[2] = {"file_", "server_"};
    for (int b = 0; b < 2; ++b) {
        const std::string n = names[b];
        const Samples &s = samples[b];
        state.counters[n + "report_ms"] = median(s.report);
        state.counters[n + "report_ms_min"] = *std::min_element(s.report.begin(), s.report.end());
        state.counters[n + "report_ms_max"] = *std::max_element(s.report.begin(), s.report.end());
        state.counters[n + "open_ms"] = median(s.open);
        state.counters[n + "generation_ms"] = median(s.generation);
        state.counters[n + "pdf_ms"] = median(s.pdf);
        state.counters[n + "statement_ms"] = median(s.statement);
        state.counters[n + "peak_rss_mb"] =
            static_cast<double>(bench::peakKbOfKorvaReport(
                KORVA_PROGRAM,
                *args[b]
                    + QStringList{QStringLiteral("--quebra-cliente"), QStringLiteral("--pdf"),
                                  out + QStringLiteral("-own.pdf")}))
            / 1024.0;
    }
    state.counters["server_over_file"] =
        median(samples[1].report) / std::max(median(samples[0].report), 1e-3);
}

void BM_ServerSessions(benchmark::State &state)
{
    bool set = false;
    const int orders = qEnvironmentVariableIntValue("KORVA_BENCH_ORDERS", &set);
    const Demo &d = demo(set && orders > 0 ? orders : 20000);
    const int sessions = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QProcess>> crowd;
        for (int s = 0; s < sessions; ++s) {
            auto p = std::make_unique<QProcess>();
            p->start(
                QStringLiteral(KORVA_PROGRAM),
                QStringList{QStringLiteral("report")} + d.server
                    + QStringList{
                        QStringLiteral("--quebra-cliente"), QStringLiteral("--objetos-custo"),
                        s % 2 ? QStringLiteral("112") : QStringLiteral("1"),
                        QStringLiteral("--csv"),
                        QDir(bench::benchDir()).filePath(QStringLiteral("server-%1.csv").arg(s))});
            crowd.push_back(std::move(p));
        }
        for (auto &p : crowd) {
            if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit
                || p->exitCode() != 0) {
                const std::string error = p->readAllStandardError().toStdString();
                state.SkipWithError(error.c_str());
                return;
            }
        }
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["reports_per_minute"] = sessions * 60.0 / seconds;
    }
}

void scales(benchmark::internal::Benchmark *b)
{
    b->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (qEnvironmentVariableIntValue("KORVA_BENCH_LARGE") == 1)
        b->Arg(100000);
}

BENCHMARK(BM_ServerAgainstFile)->Apply(scales);
BENCHMARK(BM_ServerSessions)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
