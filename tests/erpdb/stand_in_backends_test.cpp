// The stand-in on both backends from one fixture: the same demo rows, the
// session tables' per-session rows, and the ERP's packages.
#include "../support/stand_in_backend.h"

#include "erpdb/erp_error.h"
#include "erpdb/postgres_stand_in.h"
#include "erpdb/schema.h"
#include "platform/data/host_handle.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace korva::erpdb {
namespace {

using testing::Backend;
using testing::StandInBackend;

// The Oracle names of the stand-in's tables, from its DDL.
QStringList tableNames()
{
    QStringList names;
    const QRegularExpression create(QStringLiteral(R"(CREATE TABLE\s+([A-Za-z0-9_.]+))"));
    for (const std::string &statement : oracleStatements(SchemaScript::Tables)) {
        const QRegularExpressionMatch m = create.match(QString::fromStdString(statement));
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

// The table's rows as texts, sorted.
QStringList tableRows(data::TDatabase &session, const QString &table)
{
    const std::string rows = testing::run(session, QStringLiteral("SELECT * FROM ") + table);
    EXPECT_EQ(rows.rfind("error: ", 0), std::string::npos) << table.toStdString() << ": " << rows;
    QStringList lines = QString::fromStdString(rows).split(u';', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

QByteArray digest(const QStringList &rows)
{
    return QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
}

TEST(StandInOnTheServer, TheSameSeedGivesTheSameRowsAsInAFile)
{
    StandInBackend file(Backend::Sqlite, 240, 7);
    StandInBackend server(Backend::Postgres, 240, 7);
    ASSERT_FALSE(file.location().isEmpty());
    ASSERT_FALSE(server.location().isEmpty());
    auto a = file.session(QStringLiteral("korva_file"));
    auto b = server.session(QStringLiteral("korva_server"));
    const QStringList tables = tableNames();
    ASSERT_GT(tables.size(), 20);
    int rows = 0;
    for (const QString &table : tables) {
        const QStringList inFile = tableRows(*a, table);
        const QStringList onServer = tableRows(*b, table);
        if (digest(inFile) != digest(onServer)) {
            const auto differ =
                std::mismatch(inFile.begin(), inFile.end(), onServer.begin(), onServer.end());
            ADD_FAILURE() << table.toStdString() << " differs: "
                          << (differ.first != inFile.end() ? differ.first->toStdString() : "")
                          << " / "
                          << (differ.second != onServer.end() ? differ.second->toStdString() : "");
        }
        rows += static_cast<int>(inFile.size());
    }
    EXPECT_GT(rows, 2000);
}

// Makes `db` use the Qt connection of that name, as a host hands over its
// connection.
void adopt(data::TDatabase &db, const QString &connection)
{
    KorvaHostHandle handle{};
    handle.magic = KORVA_HOST_HANDLE_MAGIC;
    handle.version = KORVA_HOST_HANDLE_VERSION;
    std::strncpy(handle.connectionName, connection.toUtf8().constData(),
                 sizeof handle.connectionName - 1);
    db.setHandle(&handle);
}

// A server connection is prepared once (functions, rows of ended sessions
// removed): adopting one the library opened itself, as korva report hands
// its connection to the report window, runs nothing again; adopting a
// connection the host opened on its own prepares it.
TEST(StandInOnTheServer, AnAdoptedConnectionIsPreparedOnlyWhenNoOneDid)
{
    StandInBackend erp(Backend::Postgres);
    ASSERT_FALSE(erp.location().isEmpty());
    auto own = erp.session(QStringLiteral("korva_own"));
    // a scratch row of a session whose server process is gone
    QSqlQuery raw(own->connection());
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO \"KORVA\".\"CLAUSULA_IN__SESSION_ROWS\" "
                                        "(\"KORVA_SESSION\", \"CHAVE\", \"NUMERO\") "
                                        "VALUES ('1.1', 1, 1)")));
    const auto endedRows = [&] {
        QSqlQuery q(own->connection());
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT count(*) FROM \"KORVA\".\"CLAUSULA_IN__SESSION_ROWS\" "
                                  "WHERE \"KORVA_SESSION\" = '1.1'"))
            && q.next());
        return q.value(0).toInt();
    };
    data::TDatabase adopting;
    adopt(adopting, own->connection().connectionName());
    EXPECT_EQ(endedRows(), 1) << "a connection the library prepared was prepared again";
    adopting.setHandle(nullptr);

    const QString hostName = QStringLiteral("korva_host_own");
    {
        QSqlDatabase host = korva::testing::plainPostgresConnection(erp.location(), hostName);
        ASSERT_TRUE(host.isOpen());
        adopt(adopting, hostName);
        EXPECT_EQ(endedRows(), 0) << "the host's own connection was not prepared";
        adopting.setHandle(nullptr);
        host.close();
    }
    QSqlDatabase::removeDatabase(hostName);
}

// The server process of an adopted connection (korva report's, the ERP's)
// is terminated: every statement after it fails with words that say the
// connection was lost, never with an empty message.
TEST(StandInOnTheServer, StatementsOnALostConnectionSaySo)
{
    StandInBackend erp(Backend::Postgres);
    ASSERT_FALSE(erp.location().isEmpty());
    auto own = erp.session(QStringLiteral("korva_lost_own"));
    data::TDatabase adopting;
    adopt(adopting, own->connection().connectionName());
    ASSERT_EQ(testing::run(adopting, QStringLiteral("SELECT COUNT(*) FROM DUAL")), "1");
    QSqlQuery pid(own->connection());
    ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
    {
        QSqlDatabase killer =
            korva::testing::plainPostgresConnection(erp.location(), QStringLiteral("korva_killer"));
        QSqlQuery terminate(killer);
        EXPECT_TRUE(terminate.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)")
                                       .arg(pid.value(0).toLongLong())));
        killer.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("korva_killer"));

    const QRegularExpression lost(QStringLiteral(
        "^error: (The connection to the PostgreSQL server was lost; nothing was written|"
        "terminating connection|server closed the connection|no connection to the server)"));
    // The first reads the column types of a table this connection has not
    // read yet, then prepares (it has a bind); the others: without a bind
    // (run as it is), DML, a block, transaction control.
    const testing::Params n{{QStringLiteral("n"), 1.0}};
    for (const char *statement :
         {"SELECT FANTASIA FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :n",
          "SELECT COUNT(*) FROM DUAL WHERE 1 = :n", "SELECT NUMERO FROM KORVA.CLAUSULA_IN",
          "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)",
          "BEGIN DELETE KORVA.CLAUSULA_IN; DELETE KORVA.CLAUSULA_IN; END;", "COMMIT"}) {
        const QString text = QString::fromLatin1(statement);
        const std::string outcome =
            testing::run(adopting, text, text.contains(u':') ? n : testing::Params{});
        EXPECT_TRUE(lost.match(QString::fromStdString(outcome)).hasMatch())
            << statement << ": " << outcome;
    }
    // what korva report asks before it runs anything
    try {
        QSqlDatabase connection = own->connection();
        checkPostgresStandIn(connection);
        ADD_FAILURE() << "the stand-in check passed on a lost connection";
    } catch (const ErpError &e) {
        EXPECT_TRUE(lost.match(QStringLiteral("error: ") + QString::fromUtf8(e.what())).hasMatch())
            << e.what();
    }
    adopting.setHandle(nullptr);
}

class OnBothBackends : public ::testing::TestWithParam<Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, OnBothBackends, ::testing::ValuesIn(testing::kBothBackends),
                         [](const auto &info) { return testing::backendName(info.param); });

// KORVA.CLAUSULA_IN and korva.korva_session are global temporary tables: a
// session sees and deletes only its rows, and a killed session's rows are
// seen by nobody.
TEST_P(OnBothBackends, EachSessionHasItsOwnScratchListAndAKilledOneLeavesNothing)
{
    StandInBackend erp(GetParam());
    ASSERT_FALSE(erp.location().isEmpty());
    auto a = erp.session(QStringLiteral("korva_a"));
    auto b = erp.session(QStringLiteral("korva_b"));
    const QString insert =
        QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :n)");
    const QString list = QStringLiteral(
        "SELECT CHAVE, NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO");
    // numbers arrive as texts, as the session helpers bind them
    EXPECT_EQ(testing::run(*a, insert, {{QStringLiteral("n"), QStringLiteral("10")}}), "");
    EXPECT_EQ(testing::run(*a, insert, {{QStringLiteral("n"), QStringLiteral("11")}}), "");
    EXPECT_EQ(testing::run(*b, insert, {{QStringLiteral("n"), QStringLiteral("112")}}), "");
    EXPECT_EQ(testing::run(*b, QStringLiteral("INSERT INTO korva.korva_session (name, c_value) "
                                              "VALUES ('*BDE*USER', 'ANA')")),
              "");
    EXPECT_EQ(testing::run(*a, list), "1|10;1|11");
    EXPECT_EQ(testing::run(*b, list), "1|112");
    EXPECT_EQ(testing::run(*a, QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")), "0");

    EXPECT_EQ(testing::run(*b, QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1")),
              "");
    EXPECT_EQ(testing::run(*a, list), "1|10;1|11");

    erp.kill(*a);
    auto c = erp.session(QStringLiteral("korva_c"));
    EXPECT_EQ(testing::run(*c, QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN")), "0");
    EXPECT_EQ(testing::run(*b, QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN")), "0");
    EXPECT_EQ(testing::run(*c, QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")), "0");
}

struct PackageCase {
    const char *name;
    const char *statement;
    testing::Params params;
    const char *expected;  // rows, or the start of the error
};

// The ERP's packages answer alike on both backends; the session's company
// is each session's own.
TEST_P(OnBothBackends, ThePackagesAnswerAlike)
{
    StandInBackend erp(GetParam());
    ASSERT_FALSE(erp.location().isEmpty());
    auto a = erp.session(QStringLiteral("korva_a"));
    auto b = erp.session(QStringLiteral("korva_b"));
    const QString setCompany = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;");
    EXPECT_EQ(testing::run(*a, setCompany, {{QStringLiteral("e"), 2.0}}), "");
    EXPECT_EQ(testing::run(*b, setCompany, {{QStringLiteral("e"), 3.0}}), "");
    const QString company = QStringLiteral("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL");
    EXPECT_EQ(testing::run(*a, company), "2");
    EXPECT_EQ(testing::run(*b, company), "3");

    const std::vector<PackageCase> cases = {
        {"companies KORVA may see",
         "SELECT KORVA.PERMISSAO_EMPRESA(1), KORVA.PERMISSAO_EMPRESA(4) FROM DUAL",
         {},
         "1|0"},
        {"the session's formats", "BEGIN KORVA.SET_NLS_PARAMETERS; END;", {}, ""},
        {"a number in them", "SELECT TO_CHAR(1234.5) FROM DUAL", {}, "1234,5"},
        {"a duplicate key",
         "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:t) FROM DUAL",
         {{QStringLiteral("t"),
           QStringLiteral("ORA-00001: unique constraint (KORVA_VEN.PK_PEDIDO) violated")}},
         "Registro duplicado: já existe um registro com esta chave (KORVA_VEN.PK_PEDIDO)."},
        {"a value too large",
         "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:t) FROM DUAL",
         {{QStringLiteral("t"),
           QStringLiteral(
               "ORA-12899: value too large for column \"KORVA\".\"T\".\"C\" (actual: 12, maximum: 10)")}},
         "Valor muito grande para o campo KORVA.T.C (informado: 12, máximo: 10 caracteres)."},
        {"an unknown message",
         "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:t) FROM DUAL",
         {{QStringLiteral("t"), QStringLiteral("ORA-99999: other")}},
         "ORA-99999: other"},
        {"the role's password", "SET ROLE KORVA_USER IDENTIFIED BY DEMO1ROLE2PASSWORD3", {}, ""},
        {"a wrong password",
         "SET ROLE KORVA_USER IDENTIFIED BY WRONG1",
         {},
         "error: ORA-01979: missing or invalid password for role 'KORVA_USER'"},
        {"an unpostable demo",
         "BEGIN KORVA_FIS.PKG_CONTABIL.CTB_ONLINE(:e); END;",
         {{QStringLiteral("e"), 0.0}},
         "error: ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: "},
        {"its faults recorded",
         "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;",
         {},
         ""},
    };
    for (const PackageCase &c : cases) {
        const std::string got = testing::run(*a, QString::fromUtf8(c.statement), c.params);
        EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected)
            << c.name << ": " << got;
    }
    EXPECT_NE(testing::run(*a, QStringLiteral(
                                   "SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")),
              "0");

    auto marcia = erp.session(QStringLiteral("korva_m"), QStringLiteral("MARCIA"));
    EXPECT_EQ(testing::run(*marcia, QStringLiteral("SELECT KORVA.PERMISSAO_EMPRESA(1), "
                                                   "KORVA.PERMISSAO_EMPRESA(2) FROM DUAL")),
              "1|0");
}

}  // namespace
}  // namespace korva::erpdb
