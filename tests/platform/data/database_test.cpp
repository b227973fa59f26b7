// The database component: alias lookup, own connection and after-connect
// hook, adoption of a host connection, closing attached queries.
#include "data_fixture.h"

#include "platform/data/connection_setup.h"
#include "platform/data/internal/database_registry.h"
#include "platform/data/temp_query.h"

#include <cstring>

namespace korva::data::testing {
namespace {

KorvaHostHandle handleFor(const char *connectionName)
{
    KorvaHostHandle h{};
    h.magic = KORVA_HOST_HANDLE_MAGIC;
    h.version = KORVA_HOST_HANDLE_VERSION;
    std::strncpy(h.connectionName, connectionName, sizeof h.connectionName - 1);
    return h;
}

class Database : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        db_->setAfterConnect([this](TDatabase &) { ++afterConnectRuns_; });
        // the host's own file and connection
        hostPath_ = dir_.filePath(QStringLiteral("host.db"));
        QSqlDatabase host = openSqliteConnection(QStringLiteral("host"), hostPath_);
        QSqlQuery(host).exec(QStringLiteral("CREATE TABLE ORIGEM (NOME TEXT)"));
        QSqlQuery(host).exec(QStringLiteral("INSERT INTO ORIGEM VALUES ('host')"));
    }
    void TearDown() override
    {
        DataTest::TearDown();
        QSqlDatabase::database(QStringLiteral("host"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("host"));
    }
    bool hostOpen() { return QSqlDatabase::database(QStringLiteral("host"), false).isOpen(); }
    QString origin()
    {
        TempQuery q(QStringLiteral("dAtA_bAsE"));
        q->setSqlText(QStringLiteral("SELECT NOME FROM ORIGEM"));
        q->open();
        return q->fieldByName(QStringLiteral("NOME")).asString();
    }

    QString hostPath_;
    int afterConnectRuns_ = 0;
};

TEST_F(Database, AliasIsFoundIgnoringCaseAndIsUnique)
{
    EXPECT_EQ(findDatabase(QStringLiteral("DATA_BASE")), db_.get());
    EXPECT_EQ(findDatabase(QStringLiteral("data_base")), db_.get());
    TDatabase other;
    EXPECT_THROW(other.setDatabaseName(QStringLiteral("DATA_base")), DatabaseError);

    TQuery q;
    q.setDatabaseName(QStringLiteral("Outra_Base"));
    q.setSqlText(QStringLiteral("SELECT 1 X FROM DUAL"));
    EXPECT_THROW(q.open(), DatabaseError);

    db_.reset();
    EXPECT_EQ(findDatabase(QStringLiteral("Data_Base")), nullptr);
}

TEST_F(Database, QueryOpensTheClosedDatabaseWhichRunsItsAfterConnectHook)
{
    exec(QStringLiteral("CREATE TABLE ORIGEM (NOME VARCHAR2(10))"));
    exec(QStringLiteral("INSERT INTO ORIGEM VALUES ('own')"));
    EXPECT_TRUE(db_->connected());
    EXPECT_FALSE(db_->hasHandle());
    EXPECT_EQ(afterConnectRuns_, 1);
    EXPECT_EQ(origin(), QStringLiteral("own"));
    EXPECT_EQ(afterConnectRuns_, 1);
}

TEST_F(Database, FailingAfterConnectHookLeavesTheDatabaseClosed)
{
    db_->setAfterConnect([](TDatabase &) {
        throw DatabaseError(
            QStringLiteral("ORA-01979: missing or invalid password for role 'KORVA_USER'"));
    });
    try {
        origin();
        FAIL() << "the hook's error did not reach the query";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("ORA-01979: missing or invalid password for role 'KORVA_USER'"));
    }
    EXPECT_FALSE(db_->connected());
}

TEST_F(Database, AdoptsTheHostConnectionAndNeverClosesIt)
{
    const KorvaHostHandle h = handleFor("host");
    db_->setHandle(&h);
    EXPECT_TRUE(db_->hasHandle());
    EXPECT_EQ(origin(), QStringLiteral("host"));
    EXPECT_EQ(afterConnectRuns_, 0);

    // taking the handle away closes the queries, not the host's connection
    TQuery open;
    open.setDatabaseName(QStringLiteral("Data_Base"));
    open.setSqlText(QStringLiteral("SELECT NOME FROM ORIGEM"));
    open.open();
    db_->setHandle(nullptr);
    EXPECT_FALSE(open.active());
    EXPECT_FALSE(db_->connected());
    EXPECT_TRUE(hostOpen());

    db_->setHandle(&h);
    db_->close();
    EXPECT_TRUE(hostOpen());
    db_->setHandle(&h);
    db_.reset();
    EXPECT_TRUE(hostOpen());
}

TEST_F(Database, RefusesAHandleItCannotUseAndKeepsItsConnection)
{
    const KorvaHostHandle good = handleFor("host");
    db_->setHandle(&good);

    QSqlDatabase closed =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
    closed = QSqlDatabase();
    KorvaHostHandle unterminated = good;
    std::memset(unterminated.connectionName, 'x', sizeof unterminated.connectionName);
    KorvaHostHandle wrongMagic = good;
    wrongMagic.magic ^= 1u;
    KorvaHostHandle wrongVersion = good;
    wrongVersion.version = 2;
    const KorvaHostHandle unknown = handleFor("nobody");
    const KorvaHostHandle notOpen = handleFor("closed");
    const KorvaHostHandle empty = handleFor("");

    const struct {
        const char *label;
        const KorvaHostHandle *handle;
    } refused[] = {{"wrong magic", &wrongMagic},     {"wrong version", &wrongVersion},
                   {"unknown connection", &unknown}, {"closed connection", &notOpen},
                   {"empty name", &empty},           {"unterminated name", &unterminated}};
    for (const auto &c : refused) {
        try {
            db_->setHandle(c.handle);
            ADD_FAILURE() << "accepted a handle with " << c.label;
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Database handle owned by a different session"));
        }
        EXPECT_TRUE(db_->hasHandle());
    }
    EXPECT_EQ(origin(), QStringLiteral("host"));
    QSqlDatabase::removeDatabase(QStringLiteral("closed"));
}

TEST_F(Database, ClosingTheDatabaseClosesItsQueries)
{
    exec(QStringLiteral("CREATE TABLE ORIGEM (NOME VARCHAR2(10))"));
    TQuery a, b;
    for (TQuery *q : {&a, &b}) {
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSqlText(QStringLiteral("SELECT NOME FROM ORIGEM"));
        q->open();
    }
    EXPECT_EQ(db_->dataSetCount(), 2);
    db_->close();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_EQ(db_->dataSetCount(), 0);
    EXPECT_FALSE(db_->connected());
}

TEST_F(Database, TempQueryLetsGoOfTheDatabaseOnEveryPath)
{
    exec(QStringLiteral("CREATE TABLE ORIGEM (NOME VARCHAR2(10))"));
    auto failing = [] {
        TempQuery q;
        q->setSqlText(QStringLiteral("SELECT NOME FROM ORIGEM"));
        q->open();
        throw std::runtime_error("caller gave up while the query was open");
    };
    EXPECT_THROW(failing(), std::runtime_error);
    EXPECT_EQ(db_->dataSetCount(), 0);
    auto badStatement = [] {
        TempQuery q;
        q->setSqlText(QStringLiteral("SELECT NOME FROM NO_SUCH_TABLE"));
        q->open();
    };
    EXPECT_THROW(badStatement(), DatabaseError);
    EXPECT_EQ(db_->dataSetCount(), 0);
    db_->close();  // must not touch a freed query
}

}  // namespace
}  // namespace korva::data::testing
