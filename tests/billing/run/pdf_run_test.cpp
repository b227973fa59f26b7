// A run that writes a PDF reads the billing rows forward only inside one read
// transaction, ends that transaction on every path, and still hands every row
// to whoever asks for its statement afterwards.
#include "run_fixture.h"

#include "forms/query_pipeline.h"
#include "platform/data/connection_setup.h"
#include "platform/report/engine/layout.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <stdexcept>

namespace korva::billing::testing {
namespace {

TEST_F(RunTest, APdfRunReadsOneSnapshotForwardAndEndsIt)
{
    RunRequest r = demoRequest();
    r.quebraCliente = true;
    run->setStatementOnly(true);
    ASSERT_TRUE(run->execute(r, RunDevice::Screen));
    const int rows = run->lastQuery()->recordCount();
    ASSERT_GT(rows, 2);
    run->setStatementOnly(false);

    sqlite3 *handle = data::sqliteHandle(database->connection());
    report::Report &rb = run->layout(Layout::RB_Relatorio);
    const auto *pipeline = dynamic_cast<forms::QueryPipeline *>(rb.pipeline());
    ASSERT_NE(pipeline, nullptr);
    int details = 0;
    int outsideTransaction = 0;
    int rowsKeptBehind = 0;
    rb.detail.beforePrint.push_back([&] {
        ++details;
        if (sqlite3_get_autocommit(handle) != 0)
            ++outsideTransaction;
        const data::TQuery &q = *pipeline->query();
        if (q.recNo() > 1 && q.valueAt(0, 0).isValid())
            ++rowsKeptBehind;
    });
    ASSERT_TRUE(runToPdf(r));
    EXPECT_EQ(details, rows);
    EXPECT_EQ(outsideTransaction, 0);
    EXPECT_EQ(rowsKeptBehind, 0);
    EXPECT_NE(sqlite3_get_autocommit(handle), 0);

    data::TQuery *q = run->lastQuery();
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->uniDirectional());
    EXPECT_EQ(q->recordCount(), rows);
    EXPECT_NE(sqlite3_get_autocommit(handle), 0);
}

// A generation that fails half-way ends the transaction and leaves no
// statement running: another connection can lock the file for writing at once.
TEST_F(RunTest, AFailedPdfRunLeavesTheFileFree)
{
    RunRequest r = demoRequest();
    r.quebraCliente = true;
    report::Report &rb = run->layout(Layout::RB_Relatorio);
    int details = 0;
    rb.detail.beforePrint.push_back([&] {
        if (++details == 2)
            throw std::runtime_error("stop");
    });
    EXPECT_THROW(runToPdf(r), std::runtime_error);
    EXPECT_EQ(details, 2);
    EXPECT_NE(sqlite3_get_autocommit(data::sqliteHandle(database->connection())), 0);

    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("w"));
    other.setDatabaseName(database->paramValue(QStringLiteral("DATABASE NAME")));
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(other.open());
    {
        QSqlQuery lock(other);
        EXPECT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")))
            << lock.lastError().text().toStdString();
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("w"));
}

}  // namespace
}  // namespace korva::billing::testing
