// The buffered result: navigation, fields, bookmarks and cached edits.
#include "data_fixture.h"

namespace korva::data::testing {
namespace {

class QueryNavigation : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        exec(QStringLiteral("CREATE TABLE ITEM (CODIGO NUMBER(10), NOME VARCHAR2(20))"));
        exec(QStringLiteral("INSERT INTO ITEM VALUES (1, 'um')"));
        exec(QStringLiteral("INSERT INTO ITEM VALUES (2, 'dois')"));
        exec(QStringLiteral("INSERT INTO ITEM VALUES (3, 'tres')"));
        q_.setDatabaseName(QStringLiteral("Data_Base"));
        q_.setSqlText(QStringLiteral("SELECT CODIGO, NOME FROM ITEM ORDER BY CODIGO"));
    }
    qint64 code() { return q_.fieldByName(QStringLiteral("codigo")).asInteger(); }

    TQuery q_;
};

TEST_F(QueryNavigation, MovesThroughRowsWithDatasetEofAndBofRules)
{
    q_.open();
    EXPECT_EQ(q_.recordCount(), 3);
    EXPECT_TRUE(q_.bof());
    EXPECT_FALSE(q_.eof());

    QList<qint64> seen;
    for (q_.first(); !q_.eof(); q_.next())
        seen << code();
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(q_.recNo(), 3);  // Next on the last row stays there

    q_.prior();
    EXPECT_EQ(code(), 2);
    EXPECT_FALSE(q_.eof());
    q_.prior();
    q_.prior();  // before the first row: Bof, cursor stays on row 1
    EXPECT_TRUE(q_.bof());
    EXPECT_EQ(q_.recNo(), 1);

    q_.last();
    EXPECT_TRUE(q_.eof());
    EXPECT_EQ(code(), 3);
    q_.setRecNo(2);
    EXPECT_EQ(q_.fields(1).asString(), QStringLiteral("dois"));
    EXPECT_EQ(q_.fieldNames(), (QStringList{"CODIGO", "NOME"}));
}

TEST_F(QueryNavigation, EmptyResultClosedQueryAndUnknownField)
{
    q_.setSqlText(QStringLiteral("SELECT CODIGO FROM ITEM WHERE CODIGO > :C"));
    q_.paramByName(QStringLiteral("C")).setAsInteger(10);
    q_.open();
    EXPECT_TRUE(q_.isEmpty());
    EXPECT_TRUE(q_.eof());
    EXPECT_TRUE(q_.bof());
    EXPECT_EQ(q_.recNo(), 0);
    EXPECT_TRUE(q_.fieldByName(QStringLiteral("CODIGO")).isNull());
    EXPECT_THROW(q_.fieldByName(QStringLiteral("NOPE")), DatabaseError);

    q_.close();
    EXPECT_FALSE(q_.active());
    EXPECT_THROW(q_.next(), DatabaseError);
}

TEST_F(QueryNavigation, BookmarksReturnToTheirRowAndDieWithTheResult)
{
    q_.open();
    q_.next();
    const TBookmark mark = q_.bookmark();
    q_.last();
    q_.gotoBookmark(mark);
    EXPECT_EQ(code(), 2);
    EXPECT_FALSE(q_.eof());

    q_.close();
    q_.open();
    EXPECT_FALSE(q_.bookmarkValid(mark));
    EXPECT_THROW(q_.gotoBookmark(mark), DatabaseError);
}

TEST_F(QueryNavigation, CachedEditsChangeTheBufferOnly)
{
    q_.setSqlText(QStringLiteral("SELECT CODIGO, NOME, '0' SEL FROM ITEM ORDER BY CODIGO"));
    q_.open();
    EXPECT_THROW(q_.edit(), DatabaseError);  // read-only without cached updates
    q_.close();

    q_.setCachedUpdates(true);
    q_.open();
    q_.next();
    q_.edit();
    q_.fieldByName(QStringLiteral("SEL")).setValue(QStringLiteral("1"));
    q_.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("DOIS"));
    q_.post();
    q_.edit();
    q_.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("discarded"));
    q_.cancel();
    q_.next();
    q_.edit();
    q_.fieldByName(QStringLiteral("SEL")).setValue(QStringLiteral("1"));
    q_.first();  // moving posts the pending edit

    QStringList sel;
    for (q_.first(); !q_.eof(); q_.next())
        sel << q_.fieldByName(QStringLiteral("SEL")).asString();
    EXPECT_EQ(sel, (QStringList{"0", "1", "1"}));
    q_.setRecNo(2);
    EXPECT_EQ(q_.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("DOIS"));
    EXPECT_TRUE(q_.updatesPending());

    EXPECT_EQ(raw("SELECT NOME FROM ITEM WHERE CODIGO = 2").toString(), QStringLiteral("dois"));
    q_.close();
    q_.open();  // reopening drops the cached edits
    q_.setRecNo(2);
    EXPECT_EQ(q_.fieldByName(QStringLiteral("SEL")).asString(), QStringLiteral("0"));
}

}  // namespace
}  // namespace korva::data::testing
