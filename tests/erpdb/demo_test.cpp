/*
 * Tests the generated demo database through DemoDb. The Demo fixture builds one database per suite
 * with a fixed order count and seed, plus a generated role password. Its tests then check, against
 * that shared file, that each data situation the report needs is present, that the report's
 * invariants hold, that the logos load, that the role password matches, and that the billing
 * statement runs or fails as expected. Tests that change data wrap the change in a transaction and
 * roll it back, so later tests see the generated content. The DemoGeneration tests build their own
 * files to check that generation is reproducible and refuses to overwrite.
 */
#include "demo_db.h"
#include "report_texts.h"

#include "erpdb/demo_generator.h"
#include "erpdb/erp_error.h"
#include "erpdb/packages.h"
#include "erpdb/role_password.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace korva::erpdb {
namespace {

// Orders generated for the shared suite database; DataKeepsTheInvariantsTheReportReliesOn checks
// the summary reports exactly this count.
constexpr long long kScale = 300;
constexpr std::uint64_t kSeed = 7;

using testing::DemoDb;

class Demo : public ::testing::Test {
protected:
    // Runs once before the first Demo test, so every test in the suite opens the same file. The
    // directory and password live on the heap because these statics must outlast each test. The
    // password is kept so RolePasswordIsTheDeploymentSetting can check it.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        DemoOptions options;
        options.orders = kScale;
        options.seed = kSeed;
        password_ = new QString(generateRolePassword());
        summary_ = createDemoDatabase(path(), options, *password_);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the directory and the database inside it.
        delete dir_;
        delete password_;
    }
    // Each call builds the same path inside the suite's temporary directory, so each test can open
    // its own DemoDb on it.
    static QString path() { return dir_->filePath(QStringLiteral("demo.db")); }

    static QTemporaryDir *dir_;
    static QString *password_;
    static DemoSummary summary_;
};

QTemporaryDir *Demo::dir_ = nullptr;
QString *Demo::password_ = nullptr;
DemoSummary Demo::summary_;

// Each case is a query counting the rows that show one situation the report
// and its filters must meet; every count must reach its minimum.
TEST_F(Demo, EveryCaseIsPresentAtASmallScale)
{
    struct Case {
        const char *name;
        const char *sql;
        long long minimum;
    };
    // Most cases count rows. "cost-object tree depth" instead walks the cost-object tree from its
    // roots and returns the deepest level, so its minimum of 3 needs at least three levels.
    const Case cases[] = {
        {"companies", "SELECT count(*) FROM KORVA_FIS__EMPRESA", 3},
        {"company without logo", "SELECT count(*) FROM KORVA_FIS__EMPRESA WHERE LOGOTIPO IS NULL",
         1},
        {"company KORVA may see",
         "SELECT count(*) FROM KORVA_FIS__EMPRESA WHERE KORVA__PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
         2},
        {"company KORVA may not see",
         "SELECT count(*) FROM KORVA_FIS__EMPRESA WHERE KORVA__PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 0",
         1},
        {"order entry by region",
         "SELECT count(*) FROM KORVA_VEN__PARAMETROS WHERE FILTRO_DIGITACAO_PEDIDO = 'R'", 1},
        {"order entry by team",
         "SELECT count(*) FROM KORVA_VEN__PARAMETROS WHERE FILTRO_DIGITACAO_PEDIDO <> 'R'", 1},
        {"order entry mode empty",
         "SELECT count(*) FROM KORVA_FIS__EMPRESA E WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN__PARAMETROS P "
         "WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND P.FILTRO_DIGITACAO_PEDIDO IS NOT NULL)",
         2},
        {"team members",
         "SELECT count(DISTINCT ID_EQUIPE_VENDA) FROM KORVA_VEN__EQUIPE_VENDA_MEMBRO", 3},
        {"region 7 with agents",
         "SELECT count(*) FROM KORVA_FIN__REGIAO_REPRESENTANTE WHERE SEQUENCIAL_REGIAO_VENDA = 7",
         1},
        {"agent 15",
         "SELECT count(*) FROM KORVA_FIN__REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 15", 1},
        {"agents billing with invoices",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__REPRESENTANTE R USING (CODIGO_REPRESENTANTE) "
         "WHERE R.FATURAR = 1",
         1},
        {"agents billing without invoices",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__REPRESENTANTE R USING (CODIGO_REPRESENTANTE) "
         "WHERE R.FATURAR = 0 AND NOT EXISTS (SELECT 1 FROM KORVA_MAT__NOTA_SAIDA N "
         "WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
         1},
        {"agents with another FATURAR value",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__REPRESENTANTE R USING (CODIGO_REPRESENTANTE) "
         "WHERE R.FATURAR IS NULL OR R.FATURAR NOT IN (0, 1)",
         1},
        {"orders of clients in KORVA's regions",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__CLIENTE C USING (CODIGO_CLIENTE) "
         "WHERE C.SEQUENCIAL_REGIAO_VENDA IN (SELECT SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN__REGIAO_USUARIO "
         "WHERE USUARIO = 'KORVA')",
         1},
        {"orders of clients outside KORVA's regions",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__CLIENTE C USING (CODIGO_CLIENTE) "
         "WHERE C.SEQUENCIAL_REGIAO_VENDA NOT IN (SELECT SEQUENCIAL_REGIAO_VENDA FROM KORVA_FIN__REGIAO_USUARIO "
         "WHERE USUARIO = 'KORVA')",
         1},
        {"order region assigned, client region not",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__CLIENTE C USING (CODIGO_CLIENTE) "
         "WHERE P.SEQUENCIAL_REGIAO_VENDA <> C.SEQUENCIAL_REGIAO_VENDA",
         1},
        {"user seeing every region",
         "SELECT count(*) FROM KORVA_RH__FUNCIONARIO WHERE VISUALIZAR_REGIOES = 1 AND USERNAME IS NOT NULL",
         1},
        {"user seeing own regions",
         "SELECT count(*) FROM KORVA_RH__FUNCIONARIO WHERE VISUALIZAR_REGIOES = 0 AND USERNAME IS NOT NULL",
         1},
        {"user with null value",
         "SELECT count(*) FROM KORVA_RH__FUNCIONARIO WHERE VISUALIZAR_REGIOES IS NULL AND USERNAME IS NOT NULL",
         1},
        {"user without employee row",
         "SELECT count(*) FROM KORVA_FIN__REGIAO_USUARIO U WHERE NOT EXISTS (SELECT 1 FROM KORVA_RH__FUNCIONARIO F "
         "WHERE F.USERNAME = U.USUARIO)",
         1},
        {"region assigned to nobody",
         "SELECT count(*) FROM KORVA_FIN__REGIAO_VENDA R WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIN__REGIAO_USUARIO U "
         "WHERE U.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA)",
         1},
        {"products by KG sold",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO I JOIN KORVA_VEN__PRODUTO P USING (SEQUENCIAL_PRODUTO) "
         "WHERE P.CODIGO_UNIDADE_MEDIDA = 'KG' AND P.PESO_LIQUIDO > 0",
         1},
        {"products by piece sold",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO I JOIN KORVA_VEN__PRODUTO P USING (SEQUENCIAL_PRODUTO) "
         "WHERE P.CODIGO_UNIDADE_MEDIDA <> 'KG' AND P.PESO_LIQUIDO > 0",
         1},
        {"load lists with carrier",
         "SELECT count(*) FROM KORVA_VEN__ROMANEIO WHERE SEQUENCIAL_TRANSPORTADORA IS NOT NULL", 1},
        {"load lists without carrier",
         "SELECT count(*) FROM KORVA_VEN__ROMANEIO WHERE SEQUENCIAL_TRANSPORTADORA IS NULL", 1},
        {"orders with team",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE ID_EQUIPE_VENDA IS NOT NULL", 1},
        {"orders without team",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE ID_EQUIPE_VENDA IS NULL", 1},
        {"orders without region",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE SEQUENCIAL_REGIAO_VENDA IS NULL", 1},
        {"cancelled orders",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE SITUACAO = 'C' AND DATA_FATURAMENTO IS NOT NULL",
         1},
        {"invoices issued", "SELECT count(*) FROM KORVA_MAT__NOTA_SAIDA WHERE SITUACAO = 'N'", 1},
        {"invoices authorised", "SELECT count(*) FROM KORVA_MAT__NOTA_SAIDA WHERE SITUACAO = 'A'",
         1},
        {"invoices cancelled", "SELECT count(*) FROM KORVA_MAT__NOTA_SAIDA WHERE SITUACAO = 'C'",
         1},
        {"invoices rejected", "SELECT count(*) FROM KORVA_MAT__NOTA_SAIDA WHERE SITUACAO = 'R'", 1},
        {"invoice items with ICMS ST",
         "SELECT count(*) FROM KORVA_NFE__ITEM_NOTA WHERE VALOR_ICMS_ST > 0", 1},
        {"invoice items without ICMS ST value",
         "SELECT count(*) FROM KORVA_NFE__ITEM_NOTA WHERE VALOR_ICMS_ST IS NULL", 1},
        {"items EXPEDIDO 0 unshipped",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE EXPEDIDO = 0 AND QUANTIDADE_PESO = 0 AND QUANTIDADE_EXPEDIDO = 0",
         1},
        {"items EXPEDIDO 0 with quantities",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE EXPEDIDO = 0 AND QUANTIDADE_EXPEDIDO > 0",
         1},
        {"items EXPEDIDO 1", "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE EXPEDIDO = 1", 1},
        {"items EXPEDIDO other",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE EXPEDIDO NOT IN (0, 1)", 1},
        {"items EXPEDIDO null",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE EXPEDIDO IS NULL", 1},
        {"KG items shipped without weight",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO I JOIN KORVA_VEN__PRODUTO P USING (SEQUENCIAL_PRODUTO) "
         "WHERE P.CODIGO_UNIDADE_MEDIDA = 'KG' AND I.EXPEDIDO = 1 AND I.QUANTIDADE_PESO = 0",
         1},
        {"items with returns",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE QUANTIDADE_DEVOLVIDA > 0", 1},
        {"promotional discount",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE DESCONTO_PROMOCIONAL <> 0", 1},
        {"special discount only",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE IFNULL(DESCONTO_PROMOCIONAL, 0) = 0 AND DESCONTO_ESPECIAL <> 0",
         1},
        {"invoice discount only",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE IFNULL(DESCONTO_PROMOCIONAL, 0) = 0 "
         "AND IFNULL(DESCONTO_ESPECIAL, 0) = 0 AND DESCONTO_DUPLICATA <> 0",
         1},
        {"discounts 0, 5 and 7",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE DESCONTO_PROMOCIONAL = 0 AND DESCONTO_ESPECIAL = 5 "
         "AND DESCONTO_DUPLICATA = 7",
         1},
        {"null discounts",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE DESCONTO_PROMOCIONAL IS NULL", 1},
        {"categories of sale",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_VEN__CATEGORIA_PEDIDO C USING "
         "(SEQUENCIAL_CATEGORIA_PEDIDO) WHERE C.OPERACAO = 'V'",
         1},
        {"categories of other operations",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_VEN__CATEGORIA_PEDIDO C "
         "USING (SEQUENCIAL_CATEGORIA_PEDIDO) WHERE C.OPERACAO <> 'V'",
         1},
        {"categories without cost object",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_VEN__CATEGORIA_PEDIDO C "
         "USING (SEQUENCIAL_CATEGORIA_PEDIDO) WHERE C.CODIGO_OBJETO_CUSTO IS NULL",
         1},
        {"cost-object tree depth",
         "WITH RECURSIVE T(CODE, DEPTH) AS (SELECT CODIGO_OBJETO_CUSTO, 1 FROM KORVA_GER__OBJETO_CUSTO "
         "WHERE CODIGO_OBJETO_CUSTO_PAI IS NULL UNION ALL SELECT O.CODIGO_OBJETO_CUSTO, T.DEPTH + 1 FROM "
         "KORVA_GER__OBJETO_CUSTO O JOIN T ON O.CODIGO_OBJETO_CUSTO_PAI = T.CODE) SELECT max(DEPTH) FROM T",
         3},
        {"titles with bank",
         "SELECT count(*) FROM KORVA_FIN__TITULO_RECEBER WHERE CODIGO_BANCO IS NOT NULL", 1},
        {"titles without bank",
         "SELECT count(*) FROM KORVA_FIN__TITULO_RECEBER WHERE CODIGO_BANCO IS NULL", 1},
        {"title related to two orders",
         "SELECT count(*) FROM (SELECT SEQUENCIAL_TITULO_RECEBER FROM KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER "
         "GROUP BY 1 HAVING count(*) > 1)",
         1},
        {"client served by two agents on one load list",
         "SELECT count(*) FROM (SELECT SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE FROM KORVA_VEN__PEDIDO "
         "WHERE SITUACAO <> 'C' AND SEQUENCIAL_ROMANEIO IS NOT NULL GROUP BY 1, 2 "
         "HAVING count(DISTINCT CODIGO_REPRESENTANTE) > 1)",
         1},
        {"product at two prices on one load list",
         "SELECT count(*) FROM (SELECT P.SEQUENCIAL_ROMANEIO, I.SEQUENCIAL_PRODUTO FROM KORVA_VEN__ITEM_PEDIDO I "
         "JOIN KORVA_VEN__PEDIDO P USING (SEQUENCIAL_PEDIDO) GROUP BY 1, 2 "
         "HAVING count(DISTINCT round(I.VALOR_UNITARIO, 2)) > 1)",
         1},
        {"cancelled order of an invoicing agent with a valid invoice and titles",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__REPRESENTANTE R USING (CODIGO_REPRESENTANTE) "
         "JOIN KORVA_MAT__NOTA_SAIDA N USING (SEQUENCIAL_PEDIDO) WHERE P.SITUACAO = 'C' AND R.FATURAR = 1 "
         "AND N.SITUACAO NOT IN ('C', 'R') AND EXISTS (SELECT 1 FROM KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER T "
         "WHERE T.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
         1},
        {"client billed on two days of one load list",
         "SELECT count(*) FROM (SELECT SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE FROM KORVA_VEN__PEDIDO "
         "WHERE SEQUENCIAL_ROMANEIO IS NOT NULL GROUP BY 1, 2 "
         "HAVING count(DISTINCT substr(DATA_FATURAMENTO, 1, 10)) > 1)",
         1},
        {"load list of two companies",
         "SELECT count(*) FROM (SELECT SEQUENCIAL_ROMANEIO FROM KORVA_VEN__PEDIDO "
         "WHERE SEQUENCIAL_ROMANEIO IS NOT NULL GROUP BY 1 HAVING count(DISTINCT CODIGO_EMPRESA) > 1)",
         1},
        {"titles with a bank the bank table lacks",
         "SELECT count(*) FROM KORVA_FIN__TITULO_RECEBER T WHERE CODIGO_BANCO NOT IN "
         "(SELECT CODIGO_BANCO FROM KORVA_FIN__BANCO)",
         1},
        {"titles without value",
         "SELECT count(*) FROM KORVA_FIN__TITULO_RECEBER WHERE VALOR IS NULL", 1},
        {"invoiced order with titles and without items",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN__ITEM_PEDIDO I "
         "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AND EXISTS (SELECT 1 FROM "
         "KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER T WHERE T.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
         1},
        {"items of a product no longer listed",
         "SELECT count(*) FROM KORVA_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PRODUTO NOT IN "
         "(SELECT SEQUENCIAL_PRODUTO FROM KORVA_VEN__PRODUTO)",
         1},
        {"client whose agents do not serve its region",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P JOIN KORVA_FIN__CLIENTE C USING (CODIGO_CLIENTE) "
         "WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIN__CLIENTE_REPRESENTANTE CR JOIN KORVA_FIN__REGIAO_REPRESENTANTE RR "
         "USING (CODIGO_REPRESENTANTE) WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
         "AND RR.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA)",
         1},
        {"invoices waiting for posting",
         "SELECT count(*) FROM KORVA_MAT__NOTA_SAIDA WHERE DATA_CONTABILIZACAO IS NULL AND SITUACAO IN ('N', 'A')",
         1},
    };
    // The file was already generated in SetUpTestSuite, so this connection only reads it.
    DemoDb db(path());
    for (const Case &c : cases) {
        // A failing query returns "error: ...". atoll turns that into 0, which is below every
        // minimum here, so the case fails and prints the message after its name.
        const std::string value = db.scalar(c.sql);
        EXPECT_GE(std::atoll(value.c_str()), c.minimum) << c.name << ": " << value;
    }
}

// Faults that would make the report's statements fail or lie must not occur.
TEST_F(Demo, DataKeepsTheInvariantsTheReportReliesOn)
{
    struct Case {
        const char *name;
        const char *sql;
    };
    // Each query counts rows that break one rule, so every result must be the text "0".
    const Case cases[] = {
        {"one invoice per order",
         "SELECT count(*) FROM (SELECT SEQUENCIAL_PEDIDO FROM KORVA_MAT__NOTA_SAIDA "
         "GROUP BY 1 HAVING count(*) > 1)"},
        {"a product once per invoice",
         "SELECT count(*) FROM (SELECT ID_NOTA_FISCAL, CODIGO_PRODUTO FROM "
         "KORVA_NFE__ITEM_NOTA GROUP BY 1, 2 HAVING count(*) > 1)"},
        {"agent code equals its entity code",
         "SELECT count(*) FROM KORVA_FIN__REPRESENTANTE R JOIN KORVA_VEN__ENTIDADE E USING (ID_ENTIDADE) "
         "WHERE E.CODIGO_ENTIDADE <> R.CODIGO_REPRESENTANTE"},
        {"order agents serve the client",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO P WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIN__CLIENTE_REPRESENTANTE CR "
         "WHERE CR.CODIGO_CLIENTE = P.CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE)"},
        {"billing dates within the demo period",
         "SELECT count(*) FROM KORVA_VEN__PEDIDO WHERE DATA_FATURAMENTO NOT LIKE '____-__-__ __:__:__'"},
    };
    DemoDb db(path());
    db.scalar("PRAGMA foreign_keys = ON");
    for (const Case &c : cases)
        EXPECT_EQ(db.scalar(c.sql), "0") << c.name;
    EXPECT_EQ(db.scalar("SELECT count(*) FROM pragma_foreign_key_check"), "0");
    // min and max compare the stored text. The LIKE case above requires the 'YYYY-MM-DD HH:MM:SS'
    // shape, so text order matches time order.
    const QString first =
        QString::fromStdString(db.scalar("SELECT min(DATA_FATURAMENTO) FROM KORVA_VEN__PEDIDO"));
    const QString last =
        QString::fromStdString(db.scalar("SELECT max(DATA_FATURAMENTO) FROM KORVA_VEN__PEDIDO"));
    // The date-only ISO string is a prefix of any billing time on that day, and a prefix compares
    // lower. So a billing on the day 180 days back passes this check.
    EXPECT_GE(first, summary_.baseDate.addDays(-180).toString(Qt::ISODate));
    // For the same prefix reason, any billing on the base date itself, such as "<base> 08:00:00",
    // compares greater than "<base>" and fails. Every billing must fall on an earlier day.
    EXPECT_LT(last, summary_.baseDate.toString(Qt::ISODate));
    EXPECT_EQ(summary_.orders, kScale);
}

TEST_F(Demo, LogosAreBitmapsThatLoad)
{
    DemoDb db(path());
    sqlite3_stmt *stmt = nullptr;
    // Uses the raw handle to read each logo blob as bytes, which scalar's text result cannot
    // carry.
    sqlite3_prepare_v2(db.handle(),
                       "SELECT LOGOTIPO FROM KORVA_FIS__EMPRESA WHERE LOGOTIPO IS NOT NULL", -1,
                       &stmt, nullptr);
    int logos = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(stmt, 0)),
                               sqlite3_column_bytes(stmt, 0));
        // Bitmap files begin with the two bytes "BM"; loadFromData then checks the whole image
        // decodes at the size the generator uses.
        EXPECT_TRUE(bytes.startsWith("BM"));
        QImage image;
        EXPECT_TRUE(image.loadFromData(bytes));
        EXPECT_EQ(image.size(), QSize(240, 80));
        ++logos;
    }
    sqlite3_finalize(stmt);
    // At least two companies must have a logo, while the first test requires at least one without.
    EXPECT_GE(logos, 2);
}

TEST_F(Demo, RolePasswordIsTheDeploymentSetting)
{
    DemoDb db(path());
    // The stored role must accept the password this suite generated, and must reject a second
    // password generated now.
    EXPECT_TRUE(checkRolePassword(db.handle(), "KORVA_USER", password_->toStdString()));
    EXPECT_FALSE(
        checkRolePassword(db.handle(), "KORVA_USER", generateRolePassword().toStdString()));
}

TEST_F(Demo, PostingTheRecentInvoicesFailsWithPendingErrors)
{
    DemoDb db(path());
    // scalar returns either the function's text or "error: ..." with the failure message. Either
    // way, the text must name CTB_ONLINE.
    const std::string failure = db.scalar("SELECT KORVA_FIS__PKG_CONTABIL__CTB_ONLINE(0)");
    EXPECT_NE(failure.find("CTB_ONLINE"), std::string::npos) << failure;
    // After the failed posting, the pending-posting table must hold at least one row.
    EXPECT_NE(db.scalar("SELECT count(*) FROM KORVA_FIS__PENDENCIA_CONTABILIZACAO"), "0");
    // Its result is not checked.
    db.scalar("SELECT KORVA_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
}

// The billing statement of the report runs on the demo and finds rows.
TEST_F(Demo, BillingStatementRunsOverTheDemoPeriod)
{
    const DemoDb db(path());
    // Binds come from unfilteredReportBinds for the demo's base date. More than 50 rows shows the
    // statement reaches a real share of the 300 orders.
    EXPECT_GT(db.oracleRows(testing::reportText("Q_RelatorioSemQuebra"),
                            testing::unfilteredReportBinds(summary_.baseDate))
                  .size(),
              50u);
}

// An invoice holding one product twice fails the billing statement as a whole
// (the ICMS ST subquery returns two rows), which is why the demo never has
// one; here the demo's invoices get each product a second time.
TEST_F(Demo, AnInvoiceHoldingAProductTwiceFailsTheBillingStatement)
{
    const DemoDb db(path());
    // scalar returns "" when BEGIN succeeds. ASSERT stops the test before any change if the
    // transaction cannot start. If the test stops after BEGIN, closing the connection with the
    // transaction still open discards the inserted rows.
    ASSERT_EQ(db.scalar("BEGIN"), "");
    // Copies every invoice item with its ID moved up by 1000000, so each invoice now holds each of
    // its products twice, with an ICMS ST value of 1.
    ASSERT_EQ(db.scalar("INSERT INTO KORVA_NFE__ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, "
                        "CODIGO_PRODUTO, VALOR_ICMS_ST) SELECT ID_ITEM_NOTA + 1000000, "
                        "ID_NOTA_FISCAL, CODIGO_PRODUTO, 1 FROM KORVA_NFE__ITEM_NOTA"),
              "");
    try {
        db.oracleRows(testing::reportText("Q_RelatorioSemQuebra"),
                      testing::unfilteredReportBinds(summary_.baseDate));
        // Reached only if the statement returned rows despite the duplicates.
        ADD_FAILURE() << "the billing statement ran";
    } catch (const std::runtime_error &e) {
        // The database message must carry ORA-01427, the error for a subquery that returns more
        // than one row.
        EXPECT_NE(std::string(e.what()).find("ORA-01427"), std::string::npos) << e.what();
    }
    // Removes the duplicated items so later tests in the suite see the generated content again.
    db.scalar("ROLLBACK");
}

TEST(DemoGeneration, SameSeedGivesTheSameContent)
{
    QTemporaryDir dir;
    // Each call builds a fresh 250-order file under its own name in the shared temporary
    // directory. It returns the digest of that file's KORVA tables. Each build also gets a newly
    // generated password, so equal digests require that the password leaves nothing in the hashed
    // tables.
    auto build = [&](const char *name, std::uint64_t seed) {
        DemoOptions options;
        options.orders = 250;
        options.seed = seed;
        const QString file = dir.filePath(QString::fromLatin1(name));
        createDemoDatabase(file, options, generateRolePassword());
        return DemoDb(file).contentDigest();
    };
    const QByteArray first = build("a.db", 42);
    // The same seed must give identical content. A different seed must change at least one hashed
    // cell.
    EXPECT_EQ(build("b.db", 42), first);
    EXPECT_NE(build("c.db", 43), first);
}

TEST(DemoGeneration, RefusesToOverwriteAndLeavesNoPartialFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    // The target already exists with known bytes. Generation must throw ErpError and leave those
    // bytes unchanged.
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    DemoOptions options;
    options.orders = 10;
    EXPECT_THROW(createDemoDatabase(file, options, generateRolePassword()), ErpError);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    existing.close();

    // A zero order count with the fourth argument set must still throw. It must leave no
    // ".partial" file next to the target, and the existing file must survive.
    options.orders = 0;
    EXPECT_THROW(createDemoDatabase(file, options, generateRolePassword(), true), ErpError);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".partial")));
    EXPECT_TRUE(QFile::exists(file));
    // A target inside a directory that does not exist must also throw ErpError.
    EXPECT_THROW(createDemoDatabase(dir.filePath(QStringLiteral("missing/demo.db")), options,
                                    generateRolePassword()),
                 ErpError);
}

}  // namespace
}  // namespace korva::erpdb
