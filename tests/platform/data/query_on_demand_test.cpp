// Rows read as they are asked for: the same navigation rules as the buffered
// result, on a statement that keeps running until it is exhausted.
#include "data_fixture.h"

namespace korva::data::testing {
namespace {

class QueryOnDemand : public DataTest {
protected:
    static constexpr int kRows = 1000;

    void SetUp() override
    {
        DataTest::SetUp();
        exec(QStringLiteral("CREATE TABLE ITEM (CODIGO NUMBER(10), NOME VARCHAR2(20))"));
        exec(QStringLiteral("CREATE TABLE LOG (TEXTO VARCHAR2(20))"));
        QSqlDatabase c =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        c.setDatabaseName(path_);
        ASSERT_TRUE(c.open());
        QSqlQuery fill(c);
        ASSERT_TRUE(
            fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < %1) INSERT INTO ITEM SELECT i, "
                                     "'N' || i FROM n")
                          .arg(kRows)));
        fill.finish();
        c.close();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        q_.setDatabaseName(QStringLiteral("Data_Base"));
        q_.setFetchOnDemand(true);
        q_.setSqlText(QStringLiteral("SELECT CODIGO, NOME FROM ITEM ORDER BY CODIGO"));
    }
    qint64 code() { return q_.fieldByName(QStringLiteral("CODIGO")).asInteger(); }

    TQuery q_;
};

TEST_F(QueryOnDemand, OpenReadsOneRowAndNavigationReadsTheRest)
{
    q_.open();
    EXPECT_EQ(q_.recordCount(), 1);
    EXPECT_TRUE(q_.canFetchMore());
    EXPECT_TRUE(q_.bof());
    EXPECT_FALSE(q_.eof());
    EXPECT_EQ(code(), 1);

    qint64 sum = 0;
    int seen = 0;
    for (q_.first(); !q_.eof(); q_.next()) {
        sum += code();
        ++seen;
    }
    EXPECT_EQ(seen, kRows);
    EXPECT_EQ(sum, qint64{kRows} * (kRows + 1) / 2);
    EXPECT_EQ(q_.recNo(), kRows);  // Next on the last row stays there
    EXPECT_FALSE(q_.canFetchMore());
    EXPECT_EQ(q_.recordCount(), kRows);

    q_.setRecNo(10);
    EXPECT_EQ(code(), 10);
}

TEST_F(QueryOnDemand, FetchMoreSetRecNoAndLastReadOnlyWhatTheyNeed)
{
    q_.open();
    EXPECT_EQ(q_.fetchMore(99), 99);
    EXPECT_EQ(q_.recordCount(), 100);
    EXPECT_EQ(code(), 1);  // reading more does not move the cursor

    q_.setRecNo(250);
    EXPECT_EQ(code(), 250);
    EXPECT_EQ(q_.recordCount(), 250);
    EXPECT_THROW(q_.setRecNo(kRows + 1), DatabaseError);
    EXPECT_FALSE(q_.canFetchMore());  // looking for row 1001 read them all

    q_.close();
    q_.open();
    q_.last();
    EXPECT_TRUE(q_.eof());
    EXPECT_EQ(code(), kRows);
    EXPECT_EQ(q_.recordCount(), kRows);
    EXPECT_EQ(q_.fetchMore(10), 0);
}

// A grid asks for a screenful with the result; asking for more than there is
// reads them all and ends the statement.
TEST_F(QueryOnDemand, FirstFetchIsReadByOpen)
{
    struct Case {
        int firstFetch;
        int read;
    };
    const Case cases[] = {{0, 1}, {50, 50}, {kRows + 1, kRows}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstFetch);
        q_.setFirstFetch(c.firstFetch);
        q_.open();
        EXPECT_EQ(q_.recordCount(), c.read);
        EXPECT_EQ(q_.canFetchMore(), c.read < kRows);
        EXPECT_EQ(code(), 1);
        q_.close();
    }
}

// A lookup accepts a single match: it only needs to know whether a second
// row exists.
TEST_F(QueryOnDemand, SecondRowQuestionReadsAtMostTwoRows)
{
    struct Case {
        const char *where;
        int rows;
        bool second;
    };
    const Case cases[] = {{"CODIGO > 5000", 0, false},
                          {"CODIGO = 7", 1, false},
                          {"CODIGO IN (7, 8)", 2, true},
                          {"CODIGO > 0", 2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        q_.setSqlText(QStringLiteral("SELECT CODIGO FROM ITEM WHERE %1 ORDER BY CODIGO")
                          .arg(QLatin1String(c.where)));
        q_.open();
        EXPECT_EQ(q_.isEmpty(), c.rows == 0);
        bool second = false;
        if (!q_.isEmpty()) {
            q_.first();
            q_.next();
            second = !q_.eof();
            q_.first();
        }
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(q_.recordCount(), c.rows);
        EXPECT_EQ(q_.canFetchMore(), c.second);
        q_.close();
    }
}

TEST_F(QueryOnDemand, ReopeningReRunsTheStatementAndKeepsEditsOfRowsRead)
{
    q_.setCachedUpdates(true);
    q_.setSqlText(QStringLiteral("SELECT CODIGO, 0 SEL FROM ITEM ORDER BY CODIGO"));
    q_.open();
    const TBookmark first = q_.bookmark();
    q_.edit();
    q_.fieldByName(QStringLiteral("SEL")).setValue(1);
    q_.fetchMore(500);  // reading on keeps the pending edit of row 1
    q_.post();
    q_.setRecNo(400);
    q_.gotoBookmark(first);
    EXPECT_EQ(q_.fieldByName(QStringLiteral("SEL")).asInteger(), 1);

    q_.setSqlText(QStringLiteral("SELECT CODIGO, 0 SEL FROM ITEM ORDER BY CODIGO DESC"));
    q_.open();
    EXPECT_EQ(code(), kRows);
    EXPECT_EQ(q_.fieldByName(QStringLiteral("SEL")).asInteger(), 0);
    EXPECT_FALSE(q_.bookmarkValid(first));
}

TEST_F(QueryOnDemand, OtherStatementsRunWhileTheCursorIsOpen)
{
    q_.open();
    q_.setRecNo(10);
    exec(QStringLiteral("INSERT INTO LOG VALUES ('during')"));
    TQuery other;
    other.setDatabaseName(QStringLiteral("Data_Base"));
    other.setSqlText(QStringLiteral("SELECT COUNT(*) N FROM ITEM"));
    other.open();
    EXPECT_EQ(other.fields(0).asInteger(), kRows);
    q_.last();
    EXPECT_EQ(q_.recordCount(), kRows);
    EXPECT_EQ(raw(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 1);
}

TEST_F(QueryOnDemand, ClosingTheDatabaseEndsTheRunningStatement)
{
    q_.open();
    db_->close();
    EXPECT_FALSE(q_.active());
    EXPECT_FALSE(q_.canFetchMore());
    q_.open();  // the query reconnects and reads from the start
    EXPECT_EQ(code(), 1);
}

// A failure on a later row reaches whoever asked for that row; the rows read
// before it stay and reading stops.
TEST_F(QueryOnDemand, AnErrorOnALaterRowSurfacesWhenThatRowIsRead)
{
    exec(QStringLiteral("UPDATE ITEM SET NOME = 'Nx' WHERE CODIGO = 600"));
    // Without ORDER BY SQLite computes each row when it is stepped to.
    q_.setSqlText(QStringLiteral("SELECT CODIGO, TO_NUMBER(SUBSTR(NOME, 2)) N FROM ITEM"));
    q_.open();
    EXPECT_NO_THROW(q_.fetchMore(500));
    try {
        q_.fetchMore(500);
        ADD_FAILURE() << "row 600 should fail";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ORA-01722"))) << e.what();
    }
    EXPECT_FALSE(q_.canFetchMore());
    EXPECT_EQ(q_.recordCount(), 599);
    q_.last();
    EXPECT_EQ(code(), 599);
}

TEST_F(QueryOnDemand, BufferedStaysTheDefault)
{
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT CODIGO FROM ITEM"));
    EXPECT_FALSE(q.fetchOnDemand());
    q.open();
    EXPECT_EQ(q.recordCount(), kRows);
    EXPECT_FALSE(q.canFetchMore());
}

}  // namespace
}  // namespace korva::data::testing
