// korva sql run as a program: statements on stdin, CSV on stdout, on a
// SQLite file and on a database of the PostgreSQL test server alike.
#include "../../support/postgres_database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

enum class Backend { Sqlite, Postgres };

Outcome runKorvaSql(const QString &db, const QString &script, const QStringList &extra = {})
{
    QProcess p;
    p.start(QStringLiteral(KORVA_BINARY_DIR "/src/apps/korva/korva"),
            QStringList{QStringLiteral("sql"), QStringLiteral("--db"), db} + extra);
    EXPECT_TRUE(p.waitForStarted());
    p.write(script.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class KorvaSql : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres) {
            server_ = std::make_unique<korva::testing::PostgresDatabase>();
            ASSERT_FALSE(server_->uri().isEmpty());
            db_ = server_->uri();
        }
    }
    Outcome run(const QString &script, const QStringList &extra = {})
    {
        return runKorvaSql(db_, script, extra);
    }
    QTemporaryDir dir_;
    std::unique_ptr<korva::testing::PostgresDatabase> server_;
    QString db_ = dir_.filePath(QStringLiteral("sql.db"));
};

INSTANTIATE_TEST_SUITE_P(Backends, KorvaSql, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST_P(KorvaSql, RunsStatementsEndedBySemicolonAndSlashAndWritesCsv)
{
    const Outcome r = run(
        QStringLiteral(
            "CREATE TABLE CLIENTE (CODIGO NUMBER(10), NOME VARCHAR2(60), LIMITE NUMBER(12,2), DESDE DATE);\n"
            "INSERT INTO CLIENTE VALUES (1, 'Açougue \"Boi\", Ltda', 2.50, NULL)\n"
            "/\n"
            "INSERT INTO CLIENTE VALUES (2, 'linha\nquebrada', 0.5, NULL);\n"
            "UPDATE CLIENTE SET DESDE = :DESDE WHERE CODIGO = :COD;\n"
            "SELECT codigo, nome, limite, desde \"Desde\" FROM CLIENTE ORDER BY CODIGO;\n"
            "SELECT COUNT(*) FROM CLIENTE WHERE NOME = :NOME;\n"),
        {QStringLiteral("--bind"), QStringLiteral("DESDE=datetime:2024-05-06 07:08:09"),
         QStringLiteral("--bind"), QStringLiteral("COD=integer:2"), QStringLiteral("--bind"),
         QStringLiteral("NOME=Açougue \"Boi\", Ltda")});
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("CODIGO,NOME,LIMITE,Desde\n"
                                    "1,\"Açougue \"\"Boi\"\", Ltda\",2.5,\n"
                                    "2,\"linha\nquebrada\",.5,2024-05-06 07:08:09\n"
                                    "\n"
                                    "COUNT(*)\n"
                                    "1\n"));
}

TEST_P(KorvaSql, NullNumbersAreEmptyFields)
{
    const Outcome r = run(QStringLiteral("CREATE TABLE T (A NUMBER(5), B NUMBER);\n"
                                         "INSERT INTO T VALUES (NULL, 2);\n"
                                         "SELECT A, B, A + 1 C, NVL(A, 7) D FROM T;\n"));
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(r.out, QStringLiteral("A,B,C,D\n,2,,7\n"));
}

TEST_P(KorvaSql, StopsAtTheFirstErrorWithTheDatabaseMessage)
{
    const Outcome r = run(QStringLiteral("CREATE TABLE T (N NUMBER);\n"
                                         "INSERT INTO T VALUES (1);\n"
                                         "SELECT 10 / (N - 1) X FROM T;\n"
                                         "INSERT INTO T VALUES (2);\n"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err, QStringLiteral("korva sql: ORA-01476: divisor is equal to zero\n"));
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) N FROM T;")).out, QStringLiteral("N\n1\n"));
}

// As in Oracle's tools: ROLLBACK undoes what the last COMMIT left, ROLLBACK
// TO a savepoint what came after it; what is left is committed at the end,
// also when a statement fails.
TEST_P(KorvaSql, CommitRollbackAndSavepointsAsOraclesTools)
{
    const Outcome r = run(QStringLiteral("CREATE TABLE T (N NUMBER);\n"
                                         "INSERT INTO T VALUES (1);\n"
                                         "COMMIT;\n"
                                         "INSERT INTO T VALUES (2);\n"
                                         "ROLLBACK;\n"
                                         "INSERT INTO T VALUES (3);\n"
                                         "SAVEPOINT antes;\n"
                                         "INSERT INTO T VALUES (4);\n"
                                         "ROLLBACK TO SAVEPOINT antes;\n"
                                         "INSERT INTO T VALUES (5);\n"
                                         "SELECT N FROM T ORDER BY N;\n"
                                         "ROLLBACK TO nunca;\n"
                                         "INSERT INTO T VALUES (6);\n"));
    EXPECT_EQ(r.out, QStringLiteral("N\n1\n3\n5\n"));
    EXPECT_EQ(r.err, QStringLiteral("korva sql: ORA-01086: savepoint 'NUNCA' never established "
                                    "in this session or is invalid\n"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) N FROM T;")).out, QStringLiteral("N\n3\n"));
}

TEST(KorvaSqlArguments, RefusesBadArguments)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("sql.db"));
    for (const QStringList &args :
         {QStringList{QStringLiteral("--bind"), QStringLiteral("X=float:abc")},
          QStringList{QStringLiteral("--bind"), QStringLiteral("novalue")},
          QStringList{QStringLiteral("--frobnicate")}}) {
        const Outcome r = runKorvaSql(db, QString(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("korva sql: "))) << r.err.toStdString();
    }
}

// A password never comes from the command line: a URI holding one is
// refused before any connection, and the message does not repeat it.
TEST(KorvaSqlArguments, RefusesAPasswordInsideTheUri)
{
    for (const QString &uri : {QStringLiteral("postgresql://korva:S3cretWord@localhost/korva"),
                               QStringLiteral("postgres:///korva?password=S3cretWord")}) {
        const Outcome r = runKorvaSql(uri, QStringLiteral("SELECT 1 FROM DUAL;\n"));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("PGPASSWORD"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("S3cret"))) << r.err.toStdString();
    }
}

}  // namespace
