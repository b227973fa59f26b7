// A text opened again on the same connection runs its prepared statement
// with the new values; a query read forward only keeps no row behind its
// cursor.
#include "data_fixture.h"

#include "platform/data/connection_setup.h"
#include "platform/data/host_handle.h"

#include <sqlite3.h>

#include <cstring>
#include <set>

namespace korva::data::testing {
namespace {

// A host's own connection "host" on another file, holding ITEM rows
// (n, 'Hn') for n = 1..rows, lent to a database "Host_Base" for the scope.
struct HostConnection {
    HostConnection(const QString &file, int rows)
        : host(openSqliteConnection(QStringLiteral("host"), file))
    {
        EXPECT_TRUE(QSqlQuery(host).exec(QStringLiteral("CREATE TABLE ITEM (CODIGO, NOME)")));
        for (int i = 1; i <= rows; ++i)
            EXPECT_TRUE(
                QSqlQuery(host).exec(QStringLiteral("INSERT INTO ITEM VALUES (%1, 'H%1')").arg(i)));
        handle.magic = KORVA_HOST_HANDLE_MAGIC;
        handle.version = KORVA_HOST_HANDLE_VERSION;
        std::strcpy(handle.connectionName, "host");
        adopting.setDatabaseName(QStringLiteral("Host_Base"));
        adopting.setHandle(&handle);
    }
    ~HostConnection()
    {
        adopting.close();
        host = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("host"));
    }
    HostConnection(const HostConnection &) = delete;
    HostConnection &operator=(const HostConnection &) = delete;

    QSqlDatabase host;
    KorvaHostHandle handle{};
    TDatabase adopting;
};

class QueryReuse : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        exec(QStringLiteral("CREATE TABLE ITEM (CODIGO NUMBER(10), NOME VARCHAR2(20))"));
        for (int i = 1; i <= 5; ++i)
            exec(QStringLiteral("INSERT INTO ITEM VALUES (%1, 'N%1')").arg(i));
        q_.setDatabaseName(QStringLiteral("Data_Base"));
    }

    // The statements prepared on a connection that read ITEM.
    static std::set<sqlite3_stmt *> itemStatements(sqlite3 *db)
    {
        std::set<sqlite3_stmt *> found;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            if (std::strstr(sqlite3_sql(s), "ITEM"))
                found.insert(s);
        return found;
    }

    QString nameOf(int code)
    {
        q_.close();
        q_.paramByName(QStringLiteral("C")).setAsInteger(code);
        q_.open();
        return q_.isEmpty() ? QString() : q_.fields(0).asString();
    }

    TQuery q_;
};

TEST_F(QueryReuse, TheSameTextRunsItsPreparedStatementWithNewValues)
{
    q_.setSqlText(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = :C"));
    EXPECT_EQ(nameOf(1), QStringLiteral("N1"));
    sqlite3 *handle = sqliteHandle(db_->connection());
    const std::set<sqlite3_stmt *> prepared = itemStatements(handle);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(nameOf(2), QStringLiteral("N2"));
    EXPECT_EQ(nameOf(7), QString());
    EXPECT_EQ(nameOf(3), QStringLiteral("N3"));
    EXPECT_EQ(itemStatements(handle), prepared);
    // kept while closed, without holding the database open as a data set
    q_.close();
    EXPECT_EQ(db_->dataSetCount(), 0);
    EXPECT_EQ(itemStatements(handle), prepared);

    q_.setSqlText(QStringLiteral("SELECT CODIGO FROM ITEM WHERE NOME = :C"));
    EXPECT_TRUE(itemStatements(handle).empty());
    q_.paramByName(QStringLiteral("C")).setAsString(QStringLiteral("N4"));
    q_.open();
    EXPECT_EQ(q_.fields(0).asInteger(), 4);
    EXPECT_EQ(q_.fieldNames(), QStringList{QStringLiteral("CODIGO")});
}

// Text reads back as written, and as Qt's own driver reads it: accents,
// other scripts, a character outside the 16-bit range.
TEST_F(QueryReuse, TextReadsBackAsWrittenAndAsQtsDriverReadsIt)
{
    const QStringList texts = {QStringLiteral("Ação Ñandú ÿ"), QStringLiteral("Ω € → 漢字"),
                               QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"),
                               QStringLiteral("a\tb \"c\"")};
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString literal = texts[i];
        exec(QStringLiteral("INSERT INTO ITEM VALUES (%1, '%2')")
                 .arg(100 + i)
                 .arg(literal.replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    q_.setSqlText(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = :C"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(nameOf(static_cast<int>(100 + i)), texts[i]);
        EXPECT_EQ(
            raw(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = %1").arg(100 + i)).toString(),
            texts[i]);
    }
}

// The connection's owner can close it, or hand the database another one:
// no statement of ours may stay behind on it.
TEST_F(QueryReuse, AStatementGoesWithTheConnection)
{
    HostConnection lent(dir_.filePath(QStringLiteral("host.db")), 1);
    TDatabase &adopting = lent.adopting;
    TQuery q;
    q.setDatabaseName(QStringLiteral("Host_Base"));
    q.setSqlText(QStringLiteral("SELECT NOME FROM ITEM"));
    q.open();
    EXPECT_EQ(q.fields(0).asString(), QStringLiteral("H1"));
    q.close();
    EXPECT_EQ(itemStatements(sqliteHandle(lent.host)).size(), 1u);
    adopting.setHandle(nullptr);
    EXPECT_TRUE(itemStatements(sqliteHandle(lent.host)).empty());

    // reopened on the database's own connection after that
    adopting.setParams({QStringLiteral("DATABASE NAME=") + path_});
    q.open();
    EXPECT_EQ(q.fields(0).asString(), QStringLiteral("N1"));
    adopting.close();
    EXPECT_FALSE(q.active());
    q.open();
    EXPECT_EQ(q.fields(0).asString(), QStringLiteral("N1"));

    // another database object for the same query
    adopting.close();
    q.setDatabase(db_.get());
    q.open();
    EXPECT_EQ(q.recordCount(), 5);
}

// The host closes its connection (which finalizes every statement on it)
// while a result read forward only is still running: reading on fails
// instead of touching the finalized statement.
TEST_F(QueryReuse, AResultRunningWhenTheHostClosesItsConnectionFails)
{
    HostConnection lent(dir_.filePath(QStringLiteral("host.db")), 2);
    TQuery q;
    q.setDatabaseName(QStringLiteral("Host_Base"));
    q.setUniDirectional(true);
    q.setSqlText(QStringLiteral("SELECT NOME FROM ITEM ORDER BY CODIGO"));
    q.open();
    EXPECT_EQ(q.fields(0).asString(), QStringLiteral("H1"));
    lent.host.close();
    EXPECT_THROW(q.next(), DatabaseError);
    EXPECT_EQ(q.fields(0).asString(), QStringLiteral("H1"));
}

// A run-time error on a reused statement reads as on a fresh one, and the
// next open runs normally.
TEST_F(QueryReuse, ErrorsStayAsOnAFreshStatement)
{
    exec(QStringLiteral("INSERT INTO ITEM VALUES (9, 'Nx')"));
    const QString text = QStringLiteral("SELECT TO_NUMBER(SUBSTR(NOME, 2)) N FROM ITEM "
                                        "WHERE CODIGO = :C");
    auto failure = [](TQuery &q) {
        try {
            q.open();
        } catch (const DatabaseError &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    q_.setSqlText(text);
    EXPECT_EQ(nameOf(2), QStringLiteral("2"));
    q_.close();
    q_.paramByName(QStringLiteral("C")).setAsInteger(9);
    const QString reused = failure(q_);
    TQuery fresh;
    fresh.setDatabaseName(QStringLiteral("Data_Base"));
    fresh.setSqlText(text);
    fresh.paramByName(QStringLiteral("C")).setAsInteger(9);
    EXPECT_TRUE(reused.contains(QStringLiteral("ORA-01722"))) << reused.toStdString();
    EXPECT_EQ(reused, failure(fresh));
    EXPECT_EQ(nameOf(3), QStringLiteral("3"));

    q_.close();
    q_.paramByName(QStringLiteral("C")).clear();
    q_.paramByName(QStringLiteral("C")).setDataType(FieldType::Unknown);
    EXPECT_THROW(q_.open(), DatabaseError);
    EXPECT_EQ(nameOf(4), QStringLiteral("4"));
}

// A schema change on the connection expires its prepared statements; the
// next open prepares the text again and the fields follow the table.
TEST_F(QueryReuse, FieldsFollowAChangedTable)
{
    q_.setSqlText(QStringLiteral("SELECT * FROM ITEM"));
    q_.open();
    EXPECT_EQ(q_.fieldCount(), 2);
    q_.close();
    sqlite3 *handle = sqliteHandle(db_->connection());
    ASSERT_EQ(sqlite3_exec(handle,
                           "ALTER TABLE ITEM ADD COLUMN VISTO DATE; "
                           "UPDATE ITEM SET VISTO = '2024-03-01 10:00:00'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    q_.open();
    ASSERT_EQ(q_.fieldCount(), 3);
    EXPECT_EQ(q_.fields(2).dataType(), FieldType::DateTime);
    EXPECT_EQ(q_.fields(2).asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
}

class QueryForwardOnly : public QueryReuse {
protected:
    void SetUp() override
    {
        QueryReuse::SetUp();
        q_.setUniDirectional(true);
        q_.setSqlText(QStringLiteral("SELECT CODIGO, NOME FROM ITEM ORDER BY CODIGO"));
    }
    qint64 code() { return q_.fields(0).asInteger(); }
};

TEST_F(QueryForwardOnly, ReadsAsTheCursorMovesAndKeepsNoRowBehind)
{
    q_.open();
    EXPECT_EQ(q_.recordCount(), 1);
    EXPECT_TRUE(q_.bof());
    const TBookmark firstRow = q_.bookmark();
    q_.next();
    EXPECT_EQ(code(), 2);
    EXPECT_EQ(q_.recordCount(), 2);
    // the row behind is gone: NULL to a grid, refused to navigation
    EXPECT_FALSE(q_.valueAt(0, 0).isValid());
    EXPECT_EQ(q_.valueAt(1, 0).toLongLong(), 2);
    EXPECT_FALSE(q_.bookmarkValid(firstRow));
    EXPECT_THROW(q_.gotoBookmark(firstRow), DatabaseError);
    EXPECT_THROW(q_.prior(), DatabaseError);
    EXPECT_THROW(q_.setRecNo(1), DatabaseError);
    EXPECT_EQ(code(), 2);

    qint64 sum = 0;
    for (; !q_.eof(); q_.next())
        sum += code();
    EXPECT_EQ(sum, 2 + 3 + 4 + 5);
    EXPECT_EQ(q_.recordCount(), 5);
    EXPECT_EQ(code(), 5);  // Next on the last row stays there
    EXPECT_FALSE(q_.canFetchMore());
}

TEST_F(QueryForwardOnly, FirstRunsTheStatementAgainOnceTheCursorMovedOn)
{
    q_.open();
    exec(QStringLiteral("INSERT INTO ITEM VALUES (0, 'N0')"));
    q_.first();  // still on the first row read: nothing runs
    EXPECT_EQ(code(), 1);
    q_.next();
    q_.first();
    EXPECT_EQ(code(), 0);
    EXPECT_TRUE(q_.bof());
    EXPECT_EQ(q_.recordCount(), 1);
    int rows = 0;
    for (; !q_.eof(); q_.next())
        ++rows;
    EXPECT_EQ(rows, 6);
}

TEST_F(QueryForwardOnly, LastAndRowsReadAheadKeepTheCursorsRow)
{
    q_.open();
    EXPECT_EQ(q_.fetchMore(2), 2);
    EXPECT_EQ(code(), 1);
    EXPECT_EQ(q_.valueAt(2, 1).toString(), QStringLiteral("N3"));
    q_.setRecNo(3);
    EXPECT_EQ(code(), 3);
    EXPECT_FALSE(q_.valueAt(1, 0).isValid());
    q_.last();
    EXPECT_EQ(code(), 5);
    EXPECT_TRUE(q_.eof());
    EXPECT_EQ(q_.recordCount(), 5);
    EXPECT_FALSE(q_.valueAt(3, 0).isValid());
}

}  // namespace
}  // namespace korva::data::testing
