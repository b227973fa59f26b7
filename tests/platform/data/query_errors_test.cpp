// What reaches the caller when a statement fails, SET ROLE through its hook,
// blocks that run as one statement, and the untranslated path for Oracle.
#include "data_fixture.h"

#include "platform/data/connection_setup.h"
#include "platform/data/dialect.h"

#include "../../support/case_name.h"

namespace korva::data::testing {
namespace {

class QueryErrors : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        exec(QStringLiteral(
            "CREATE TABLE PAI (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(10) NOT NULL)"));
        exec(QStringLiteral(
            "CREATE TABLE FILHO (ID NUMBER(10), PAI_ID NUMBER(10) REFERENCES PAI (ID))"));
        exec(QStringLiteral("INSERT INTO PAI VALUES (1, 'um')"));
        exec(QStringLiteral("INSERT INTO FILHO VALUES (10, 1)"));
    }
    void TearDown() override
    {
        setSetRoleHook({});
        DataTest::TearDown();
    }
    QString errorOf(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }
};

struct ErrorCase {
    const char *label;
    const char *sql;
    const char *message;
};

const ErrorCase kErrorCases[] = {
    {"division_by_zero", "SELECT 1 / 0 X FROM DUAL", "ORA-01476: divisor is equal to zero"},
    {"duplicate_key", "INSERT INTO PAI VALUES (1, 'dup')",
     "ORA-00001: unique constraint (PAI.ID) violated"},
    {"null_inserted", "INSERT INTO PAI (ID) VALUES (2)",
     "ORA-01400: cannot insert NULL into (\"PAI\".\"NOME\")"},
    {"null_updated", "UPDATE PAI SET NOME = NULL",
     "ORA-01407: cannot update (\"PAI\".\"NOME\") to NULL"},
    {"parent_missing", "INSERT INTO FILHO VALUES (11, 99)",
     "ORA-02291: integrity constraint violated - parent key not found"},
    {"child_exists", "DELETE PAI WHERE ID = 1",
     "ORA-02292: integrity constraint violated - child record found"},
    {"unknown_column", "SELECT P.ID, P.NOMES FROM PAI P",
     "ORA-00904: \"P\".\"NOMES\": invalid identifier"},
    {"unknown_table", "SELECT ID FROM MAE", "ORA-00942: table or view does not exist"},
};

class QueryErrorMessages : public QueryErrors, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(QueryErrorMessages, ReachTheCallerAsOracleWouldWordThem)
{
    EXPECT_EQ(errorOf(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Statements, QueryErrorMessages, ::testing::ValuesIn(kErrorCases),
                         korva::testing::ByLabel());

TEST_F(QueryErrors, TranslationRefusalIsADatabaseErrorAndNeverShowsBoundValues)
{
    EXPECT_NE(errorOf(QStringLiteral("SELEKT * FROM PAI")), QStringLiteral("(no error)"));

    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("INSERT INTO PAI VALUES (:ID, :NOME)"));
    q.paramByName(QStringLiteral("ID")).setAsInteger(1);
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("s3cr3t-value"));
    try {
        q.execSQL();
        FAIL() << "duplicate key accepted";
    } catch (const DatabaseError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3cr3t-value")));
    }
}

TEST_F(QueryErrors, SetRoleIsCheckedByTheHookWithoutRevealingThePassword)
{
    exec(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ANYTHING1"));  // no hook: granted

    QString seenRole, seenPassword;
    setSetRoleHook([&](QSqlDatabase &connection, const QString &role, const QString &password) {
        EXPECT_NE(sqliteHandle(connection), nullptr);
        seenRole = role;
        seenPassword = password;
        if (password != QLatin1String("RIGHT2"))
            throw std::runtime_error(
                "ORA-01979: missing or invalid password for role 'KORVA_USER'");
    });
    exec(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY RIGHT2"));
    EXPECT_EQ(seenRole.toUpper(), QStringLiteral("KORVA_USER"));
    EXPECT_EQ(seenPassword, QStringLiteral("RIGHT2"));
    const QString refused = errorOf(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY WRONG3"));
    EXPECT_EQ(refused,
              QStringLiteral("ORA-01979: missing or invalid password for role 'KORVA_USER'"));
}

TEST_F(QueryErrors, BlockRunsAsOneStatement)
{
    const QString message = errorOf(QStringLiteral(
        "BEGIN\n  INSERT INTO PAI VALUES (2, 'dois');\n  INSERT INTO PAI VALUES (1, 'again');\nEND;"));
    EXPECT_EQ(message, QStringLiteral("ORA-00001: unique constraint (PAI.ID) violated"));
    EXPECT_EQ(raw("SELECT count(*) FROM PAI").toInt(), 1);

    exec(QStringLiteral("BEGIN\n  INSERT INTO PAI VALUES (2, 'dois');\n  DELETE FILHO;\nEND;"));
    EXPECT_EQ(raw("SELECT count(*) FROM PAI").toInt(), 2);
    EXPECT_EQ(raw("SELECT count(*) FROM FILHO").toInt(), 0);
}

TEST_F(QueryErrors, OpenRefusesAStatementWithoutRowsBeforeRunningIt)
{
    TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("INSERT INTO PAI VALUES (5, 'cinco')"));
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(raw("SELECT count(*) FROM PAI WHERE ID = 5").toInt(), 0);
    EXPECT_FALSE(q.run());  // run() takes either kind
    EXPECT_EQ(raw("SELECT count(*) FROM PAI WHERE ID = 5").toInt(), 1);
}

TEST(Dialect, OracleDriversRunTheTextUntranslatedWithNamedBinds)
{
    EXPECT_EQ(dialectForDriver(QStringLiteral("QSQLITE")), Dialect::SqliteOracle);
    EXPECT_EQ(dialectForDriver(QStringLiteral("QOCI")), Dialect::NativeOracle);
    EXPECT_EQ(dialectForDriver(QStringLiteral("QODBC")), Dialect::NativeOracle);
    EXPECT_EQ(dialectForDriver(QStringLiteral("QPSQL")), Dialect::PostgresOracle);
    EXPECT_THROW(dialectForDriver(QStringLiteral("QMYSQL")), DatabaseError);

    const QString text =
        QStringLiteral("select user \"USER\" from dual where :A = :b or :a is null");
    const Plan plan = makePlan(Dialect::NativeOracle, text);
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].sql, text);
    EXPECT_EQ(plan.steps[0].binds, (QStringList{"A", "b"}));
}

}  // namespace
}  // namespace korva::data::testing
