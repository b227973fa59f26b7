// Time from TF_PesquisaGlobal5::Open to the first painted rows of its grid,
// over tables of 10^4, 10^5 and 10^6 rows, and the peak resident memory of
// each opening (the kernel's high-water mark, reset before each run).
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/data/database.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/scripted_prompter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace korva;

// One SQLite file with a table per size.
struct Fixture {
    // Owns the temporary directory that holds lookup.db, so the file is deleted when the fixture
    // is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<data::TDatabase> db;

    // Fills all three tables through a separate Qt connection named "fill". It then drops that
    // connection and opens the TDatabase named "Data_Base" on the same file, which is the name the
    // dialog's statements resolve.
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("lookup.db"));
        {
            QSqlDatabase c =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            c.setDatabaseName(path);
            c.open();
            QSqlQuery q(c);
            for (int rows : {10'000, 100'000, 1'000'000}) {
                q.exec(QStringLiteral("CREATE TABLE CLIENTE_%1 (CODIGO NUMBER(10) PRIMARY KEY, "
                                      "NOME VARCHAR2(40), CIDADE VARCHAR2(40))")
                           .arg(rows));
                // The recursive CTE counts i from 1 to the table size and inserts one row per i.
                // CIDADE repeats every 500 rows, so i = 1234 gives 'Cidade 234'.
                q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) INSERT INTO CLIENTE_%1 SELECT i, "
                                      "'Cliente ' || i, 'Cidade ' || (i % 500) FROM n")
                           .arg(rows));
            }
            c.close();
        }
        // This runs after the inner scope ends, so c has already been destroyed. Qt warns when a
        // connection is removed while a QSqlDatabase object still refers to it.
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        db = std::make_unique<data::TDatabase>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("DATABASE NAME=") + path});
        db->open();
    }
};

// The function-local static builds the tables on the first call only, and every argument of the
// benchmark shares them.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Returns the first number after key, in kB. For example, the line "VmRSS:   123456 kB" gives
// 123456. It returns -1 when the file cannot be opened or no line starts with key.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// On Linux, writing 5 to clear_refs resets the peak resident size (VmHWM) to the current size, so
// each iteration's peak is its own. A failed open is silently ignored.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void BM_OpenToFirstPaint(benchmark::State &state)
{
    fixture();
    const auto rows = state.range(0);
    const QString sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", CIDADE \"Cidade\" "
                                       "FROM CLIENTE_%1")
                            .arg(rows);
    lookup::TF_PesquisaGlobal5 dialog;
    ui::ScriptedPrompterScope prompter;
    long peakGrowth = 0;
    int paintedRows = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS:");
        QElapsedTimer timer;
        // The callback runs once the dialog is shown modally. It renders into an image to force
        // the first paint, records the time since timer.start(), reads the model's row count, and
        // rejects the dialog so that Open returns.
        prompter->answerModal([&](QDialog &d) {
            // The first paint of the window, grid rows included.
            QImage image(d.size(), QImage::Format_ARGB32);
            d.render(&image);
            // Under UseManualTime, this value is the iteration's time, so only the span from Open
            // to first paint is counted.
            state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
            paintedRows = dialog.DBGrid1->model()->rowCount();
            return static_cast<int>(QDialog::Rejected);
        });
        timer.start();
        dialog.Open(sql, 1, 2, 1, lookup::pgWordSearch, QString());
        // The peak after Open minus the resident size before it. The largest growth over all
        // iterations is kept.
        peakGrowth = std::max(peakGrowth, statusKb("VmHWM:") - before);
    }
    state.counters["peak_rss_growth_kb"] = static_cast<double>(peakGrowth);
    state.counters["rows_in_model"] = paintedRows;
}
BENCHMARK(BM_OpenToFirstPaint)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
