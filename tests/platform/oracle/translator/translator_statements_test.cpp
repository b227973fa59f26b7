// DML, DDL, blocks, SET ROLE, refusals and the cache.
#include "translator_fixture.h"

#include "platform/oracle/translator/postgres/postgres_translator.h"

#include <thread>

namespace korva::oracle::testing {
namespace {

// Checks inserts with binds, an UPDATE through a table alias, and a DELETE that has no FROM and
// qualifies its column with the bare table name. CHAVE has no key constraint, so the two rows with
// key 1 both stand. The final SELECT returning only row 2 shows that the DELETE removed both of
// them.
TEST(TranslatorDml, InsertUpdateDeleteWithoutFrom)
{
    TranslatorDb db;
    db.script(
        "CREATE TABLE KORVA.CLAUSULA_IN (CHAVE INTEGER NOT NULL, NUMERO NUMBER, CARACTER VARCHAR2(100))");
    // Key 1 is inserted twice on purpose. The DELETE further down must then remove both rows, not
    // just one.
    for (long long chave : {1LL, 1LL, 2LL})
        EXPECT_EQ(db.run("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :DADOS)",
                         {{"CHAVE", chave}, {"DADOS", std::string("15")}}),
                  "");
    // NUMERO was bound as the text '15' but stored as a number, so 'x' || C.NUMERO yields 'x15'
    // for row 2, as the last check expects.
    EXPECT_EQ(
        db.run("UPDATE KORVA.CLAUSULA_IN C SET C.CARACTER = 'x' || C.NUMERO WHERE C.CHAVE = 2"),
        "");
    // The statement writes the bind as :Chave while the map key is "CHAVE". If they were not
    // matched, CHAVE = NULL would delete nothing and three rows would reach the final SELECT.
    EXPECT_EQ(db.run("DELETE KORVA.CLAUSULA_IN WHERE CLAUSULA_IN.CHAVE = :Chave", {{"CHAVE", 1LL}}),
              "");
    // NUMBER columns hold numbers: the text '15' compares numerically.
    EXPECT_EQ(
        db.run("SELECT CHAVE, NUMERO + 1, CARACTER FROM KORVA.CLAUSULA_IN WHERE NUMERO < 100"),
        "2|16|x15");
}

// A global temporary table lives in the connection's temp schema, which
// SQLite searches first: the same name then means the session's own rows,
// and a table of that name in the file is out of sight.
TEST(TranslatorDdl, GlobalTemporaryTableIsTheConnectionsOwn)
{
    TranslatorDb db;
    // A permanent table of the same name, holding the row with N = 1, is created before the
    // temporary one.
    db.script("CREATE TABLE KORVA_T.LISTA (N NUMBER)");
    db.run("INSERT INTO KORVA_T.LISTA (N) VALUES (1)");
    // The "/" line separates the two statements in one script. Both the table and its index are
    // created in the temp schema.
    db.script("CREATE GLOBAL TEMPORARY TABLE KORVA_T.LISTA (N NUMBER(10) NOT NULL)\n"
              "ON COMMIT PRESERVE ROWS\n/\nCREATE INDEX KORVA_T.IX_LISTA ON KORVA_T.LISTA (N)");
    EXPECT_EQ(db.run("INSERT INTO KORVA_T.LISTA (N) VALUES (2)"), "");
    // Only the row inserted after the temporary table existed is visible. The file table's row 1
    // is hidden behind the temp table of the same name.
    EXPECT_EQ(db.run("SELECT N FROM KORVA_T.LISTA"), "2");
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM DUAL WHERE EXISTS (SELECT 1 FROM KORVA_T.LISTA "
                     "WHERE N = 1)"),
              "0");
    // the index went with its table
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM SQLITE_TEMP_MASTER WHERE TYPE = 'index'"), "1");
}

TEST(TranslatorDdl, TableConstraintsHoldOnSqlite)
{
    // The defaults, the CHECK, the UNIQUE and PRIMARY KEY constraints, the foreign key with
    // cascade and a unique index with DESC all have to survive translation. The steps below rely
    // on each of them.
    TranslatorDb db;
    db.script(
        R"(CREATE TABLE KORVA_T.PAI (ID NUMBER(5) PRIMARY KEY, NOME VARCHAR2(10) DEFAULT 'sem nome' NOT NULL,
  TIPO CHAR(1) CHECK (TIPO IN ('A', 'B')), CRIADO DATE DEFAULT SYSDATE, CONSTRAINT UQ_PAI UNIQUE (NOME))
/
CREATE TABLE KORVA_T.FILHO (ID NUMBER(5), PAI NUMBER(5), VALOR NUMBER(10,2),
  CONSTRAINT PK_FILHO PRIMARY KEY (ID), CONSTRAINT FK_FILHO FOREIGN KEY (PAI) REFERENCES KORVA_T.PAI (ID) ON DELETE CASCADE)
/
CREATE UNIQUE INDEX KORVA_T.UX_FILHO ON KORVA_T.FILHO (PAI, VALOR DESC))");
    sqlite3_exec(db.handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    struct Step {
        const char *sql;
        // A step passes when the result starts with this text. Error steps list only the ORA
        // prefix and the start of the message.
        const char *expected;  // result, or the start of the error
    } steps[] = {
        {"INSERT INTO KORVA_T.PAI (ID, TIPO) VALUES (1, 'A')", ""},
        {"INSERT INTO KORVA_T.PAI (ID, NOME, TIPO) VALUES (2, 'outro', 'C')",
         "error: ORA-02290: check constraint"},
        {"INSERT INTO KORVA_T.PAI (ID, NOME) VALUES (3, 'sem nome')",
         "error: ORA-00001: unique constraint"},
        {"INSERT INTO KORVA_T.FILHO VALUES (1, 9, 1)",
         "error: ORA-02291: integrity constraint violated - parent key not found"},
        {"INSERT INTO KORVA_T.FILHO VALUES (1, 1, 2.5)", ""},
        {"INSERT INTO KORVA_T.FILHO VALUES (2, 1, 2.50)", "error: ORA-00001: unique constraint"},
        {"SELECT NOME, LENGTH(CRIADO) FROM KORVA_T.PAI", "sem nome|19"},
        {"DELETE KORVA_T.PAI WHERE ID = 1", ""},
        {"SELECT COUNT(*) FROM KORVA_T.FILHO", "0"},
        {"DROP TABLE KORVA_T.FILHO CASCADE CONSTRAINTS", ""},
        {"SELECT COUNT(*) FROM KORVA_T.FILHO", "error: ORA-00942: table or view does not exist"},
    };
    for (const Step &s : steps) {
        const std::string r = db.run(s.sql);
        // substr(0, 0) is empty for an empty expectation, so the prefix check alone would accept
        // any result, errors included.
        EXPECT_EQ(r.substr(0, std::string(s.expected).size()), s.expected)
            << s.sql << " gave " << r;
        // Steps that expect success therefore also need an exactly empty result.
        if (std::string(s.expected).empty()) {
            EXPECT_EQ(r, "") << s.sql;
        }
    }
}

TEST(TranslatorDdl, DeclaredTypesKeepOracleMeaning)
{
    TranslatorDb db;
    db.script(
        "CREATE TABLE KORVA_T.TIPOS (N NUMBER(10,2), I INTEGER, V VARCHAR2(10 CHAR), C CHAR(2), D DATE, B BLOB, L CLOB)");
    sqlite3_stmt *stmt = nullptr;
    // The translator names the table KORVA_T__TIPOS, joining schema and table with a double
    // underscore as sqliteObjectName does, so this raw SQLite prepare must use that name rather
    // than the Oracle one.
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT * FROM KORVA_T__TIPOS", -1, &stmt, nullptr),
              SQLITE_OK);
    std::string types;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        types += std::string(i ? "," : "") + sqlite3_column_decltype(stmt, i);
    sqlite3_finalize(stmt);
    // The Oracle type names stay as declared, so NUMBER(10,2) is not rewritten to a SQLite type.
    // The one change is that VARCHAR2(10 CHAR) loses its CHAR qualifier and becomes VARCHAR2(10).
    EXPECT_EQ(types, "NUMBER(10,2),INTEGER,VARCHAR2(10),CHAR(2),DATE,BLOB,CLOB");
}

TEST(TranslatorSetRole, CarriesRoleAndSecretWithoutStatements)
{
    // SET ROLE yields no SQL to run. The role and its password travel as fields on the
    // translation.
    const auto t = translate("SET ROLE KORVA_USER IDENTIFIED BY Abc123XYZ");
    EXPECT_EQ(t->kind, StatementKind::SetRole);
    EXPECT_TRUE(t->statements.empty());
    EXPECT_EQ(t->role, "KORVA_USER");
    EXPECT_EQ(t->rolePassword, "Abc123XYZ");
    // A leading comment, lowercase keywords and a trailing semicolon are accepted here. Quoted
    // identifiers keep their case and the space inside them.
    const auto quoted = translate("/* x */ set role \"Korva_User\" identified by \"p w\";");
    EXPECT_EQ(quoted->role, "Korva_User");
    EXPECT_EQ(quoted->rolePassword, "p w");
}

TEST(TranslatorSetRole, ErrorsNeverShowTheSecret)
{
    // The four inputs break the statement after the password in four ways: a trailing word, an
    // unclosed quote, an unclosed comment and a doubled semicolon.
    const char *const bad[] = {
        "SET ROLE KORVA_USER IDENTIFIED BY S3cretPass extra",
        "SET ROLE KORVA_USER IDENTIFIED BY \"S3cretPass",
        "SET ROLE KORVA_USER IDENTIFIED BY S3cretPass /* open",
        "SET ROLE KORVA_USER IDENTIFIED BY S3cretPass;;",
    };
    for (const char *sql : bad) {
        try {
            translate(sql);
            // ADD_FAILURE records the failure and lets the loop go on, whereas FAIL would return
            // from the test.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const TranslationError &e) {
            EXPECT_EQ(std::string(e.what()).find("S3cret"), std::string::npos) << e.what();
            // The secret must appear neither in the message nor in the reported token.
            EXPECT_EQ(e.token().find("S3cret"), std::string::npos) << e.token();
        }
    }
    // A missing role name is refused too.
    EXPECT_THROW(translate("SET ROLE IDENTIFIED BY x"), TranslationError);
}

// Columns are 1-based. At end of input the column is one past the last character: "SELECT A FROM T
// WHERE" is 21 characters long, so the error is reported at column 22.
struct Refusal {
    const char *sql;
    const char *token;
    int line;
    int column;
    // When this is null, only the token and the position are checked.
    const char *oracleError = nullptr;  // what the message starts with, when Oracle's
};

// Each parameter pairs one refusal with one backend.
class TranslatorRefuses : public ::testing::TestWithParam<std::tuple<Refusal, Backend>> {};

// Both printers refuse alike what the parser or the statement's shape does
// not allow.
TEST_P(TranslatorRefuses, NamingTheTokenAndItsPosition)
{
    const auto &[r, backend] = GetParam();
    try {
        if (backend == Backend::Sqlite)
            translate(r.sql);
        else
            translateForPostgres(r.sql, nullptr, {});
        // FAIL returns at once, so the catch block only runs when translation threw.
        FAIL() << "accepted: " << r.sql;
    } catch (const TranslationError &e) {
        EXPECT_EQ(e.token(), r.token) << e.what();
        EXPECT_EQ(e.line(), r.line) << e.what();
        EXPECT_EQ(e.column(), r.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(r.token), std::string::npos) << e.what();
        if (r.oracleError) {
            // Calling rfind with position 0 can only match at the start, so this tests that the
            // message begins with the Oracle error.
            EXPECT_EQ(std::string(e.what()).rfind(r.oracleError, 0), 0u) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslatorRefuses,
    ::testing::Combine(
        ::testing::Values(
            Refusal{"SELECT A FROM T WHERE", "end of statement", 1, 22},
            Refusal{"SELECT A\nFROM T\nWHERE B = 'x", "'", 3, 11},
            Refusal{"SELECT \"Razão\" FROM T /* open", "/*", 1, 23},
            Refusal{"SELECT A FROM T WHERE ROWNUM > 2", "ROWNUM", 1, 23},
            Refusal{"SELECT A date FROM T", "date", 1, 10},
            Refusal{"SELECT FOO(A) FROM T", "FOO", 1, 8},
            Refusal{"SELECT A FROM T, U WHERE T.A = U.A(+) OR U.B(+) = 1", "(+)", 1, 32},
            Refusal{"SELECT A FROM T, U WHERE T.A(+) = U.A(+)", "(+)", 1, 26},
            Refusal{"SELECT A FROM T WHERE PRIOR A = 1", "PRIOR", 1, 23},
            Refusal{"SELECT A FROM T\nMERGE INTO X", "INTO", 2, 7},
            Refusal{"UPSERT T", "UPSERT", 1, 1},
            Refusal{"SELECT A FROM T WHERE A = @x", "@", 1, 27},
            Refusal{"SELECT DECODE(A, 1) FROM T", "DECODE", 1, 8},
            Refusal{"CREATE TABLE T (A XMLTYPE)", "XMLTYPE", 1, 19},
            Refusal{"CREATE GLOBAL TEMPORARY TABLE T (A NUMBER) ON COMMIT DELETE ROWS", "DELETE", 1,
                    54},
            Refusal{"SELECT A FROM X, Y START WITH A = 1 CONNECT BY PRIOR A = B", "CONNECT BY", 1,
                    1},
            Refusal{"ROLLBACK TO", "end of statement", 1, 12},
            Refusal{"COMMIT WORK NOW", "NOW", 1, 13}, Refusal{"SAVEPOINT 1", "1", 1, 11},
            // A condition where a value is wanted, refused at the token where
            // Oracle's parser stops (the leftmost condition), with its error.
            Refusal{"SELECT NVL2(NULL, 1<=2, 3) FROM DUAL", "<=", 1, 20,
                    "ORA-00907: missing right parenthesis"},
            Refusal{"SELECT A != 1 FROM T", "!=", 1, 10,
                    "ORA-00923: FROM keyword not found where expected"},
            Refusal{"SELECT 1 + (A = 1 AND B = 2) FROM T", "=", 1, 15,
                    "ORA-00907: missing right parenthesis"},
            Refusal{"SELECT NVL(A NOT IN (1, 2), 0) FROM T", "NOT", 1, 14,
                    "ORA-00907: missing right parenthesis"},
            Refusal{"SELECT NVL(EXISTS (SELECT 1 FROM DUAL), 0) FROM DUAL", "EXISTS", 1, 12,
                    "ORA-00936: missing expression"},
            Refusal{"SELECT A FROM T WHERE A = (B LIKE 'x')", "LIKE", 1, 30,
                    "ORA-00907: missing right parenthesis"},
            Refusal{"SELECT A FROM T\nORDER BY A IS NULL", "IS", 2, 12,
                    "ORA-00933: SQL command not properly ended"},
            Refusal{"SELECT A FROM T GROUP BY A > 1", ">", 1, 28,
                    "ORA-00933: SQL command not properly ended"},
            Refusal{"SELECT CASE WHEN A = 1 THEN B > 2 END FROM T", ">", 1, 31,
                    "ORA-00905: missing keyword"},
            Refusal{"SELECT SUM(A) OVER (PARTITION BY A BETWEEN 1 AND 2) FROM T", "BETWEEN", 1, 36,
                    "ORA-00907: missing right parenthesis"},
            Refusal{"UPDATE T SET A = B OR C", "OR", 1, 20,
                    "ORA-00933: SQL command not properly ended"},
            Refusal{"INSERT INTO T VALUES (1, NOT A = 1)", "NOT", 1, 26,
                    "ORA-00936: missing expression"},
            Refusal{"CREATE TABLE T (A NUMBER DEFAULT 1 = 1)", "=", 1, 36},
            // A value where a condition is wanted, refused at the token after
            // it, where Oracle wanted a relational operator.
            Refusal{"SELECT 1 FROM DUAL WHERE 1", "end of statement", 1, 27,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT A FROM T WHERE A ORDER BY A", "ORDER", 1, 25,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT CASE WHEN 1 THEN 2 END FROM DUAL", "THEN", 1, 20,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT A FROM T GROUP BY A HAVING 2", "end of statement", 1, 36,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT A FROM T JOIN U ON 1 WHERE A = 1", "WHERE", 1, 29,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT A FROM T\nWHERE A = 1 AND NOT NVL(B, 0) + 1\nORDER BY A", "ORDER", 3, 1,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT A FROM T WHERE A = 1 OR (B)", "end of statement", 1, 35,
                    "ORA-00920: invalid relational operator"},
            Refusal{"SELECT A FROM T START WITH :P CONNECT BY PRIOR A = B", "CONNECT", 1, 31,
                    "ORA-00920: invalid relational operator"},
            Refusal{"DELETE FROM T WHERE NVL(A = 1, 0)", "=", 1, 27,
                    "ORA-00907: missing right parenthesis"},
            Refusal{"CREATE TABLE T (A NUMBER CHECK (A))", ")", 1, 34,
                    "ORA-00920: invalid relational operator"}),
        ::testing::Values(Backend::Sqlite, Backend::Postgres)));

// COMMIT, ROLLBACK and savepoints print nothing: the data layer carries
// them out on the connection.
TEST(TranslatorTransactions, ControlStatementsCarryWhatToDo)
{
    // An unquoted savepoint name is folded to upper case: antes becomes ANTES. A quoted one keeps
    // its case.
    const struct {
        const char *sql;
        TransactionControl control;
        const char *savepoint;
    } cases[] = {
        {"COMMIT", TransactionControl::Commit, ""},
        {"commit work;", TransactionControl::Commit, ""},
        {"/* fim */ ROLLBACK", TransactionControl::Rollback, ""},
        {"SAVEPOINT antes", TransactionControl::Savepoint, "ANTES"},
        {"ROLLBACK TO antes", TransactionControl::RollbackTo, "ANTES"},
        {"ROLLBACK WORK TO SAVEPOINT \"Antes\"", TransactionControl::RollbackTo, "Antes"},
    };
    for (const auto &c : cases) {
        // Both backends must give the same control, the same savepoint name and no statements.
        for (const auto &t : {translate(c.sql), translateForPostgres(c.sql, nullptr, {})}) {
            EXPECT_EQ(t->kind, StatementKind::Transaction) << c.sql;
            EXPECT_EQ(t->control, c.control) << c.sql;
            EXPECT_EQ(t->savepoint, c.savepoint) << c.sql;
            EXPECT_TRUE(t->statements.empty()) << c.sql;
        }
    }
}

TEST(TranslatorRefuses, DeepNestingIsAnErrorNotACrash)
{
    // Five thousand nested brackets around a literal must end in a TranslationError rather than a
    // crash.
    const std::string deep =
        "SELECT " + std::string(5000, '(') + "1" + std::string(5000, ')') + " FROM DUAL";
    EXPECT_THROW(translate(deep), TranslationError);
}

// Shapes a fuzzer found whose parse time doubled with every two more
// brackets (at 30 brackets a level they ran for minutes). Each bracket is now
// read once, so these are refused at once.
TEST(TranslatorRefuses, BracketedQueriesAreReadOnce)
{
    // open(n) yields n opening brackets with nothing to close them.
    const auto open = [](int n) { return std::string(static_cast<std::size_t>(n), '('); };
    const int n = 40;
    // Every shape is left unfinished, so each one has to be refused. The test only completes once
    // each refusal has come back.
    const std::string shapes[] = {
        "SELECT" + open(n) + "SELECT m(t)OVER(PARTITION BY " + open(n) + "SELECT tmp" + open(n)
            + "SELECT" + open(n) + "SELECT",
        "SELECT " + open(n) + "SELECT 1 FROM DUAL) + " + open(n) + "SELECT 1 FROM DUAL",
        "SELECT 1 FROM DUAL WHERE 1 IN " + open(2 * n) + "SELECT 1 FROM DUAL) , 2",
    };
    for (const std::string &sql : shapes)
        EXPECT_THROW(translate(sql), TranslationError) << sql;
    // DECODE prints its expression once per search value: nested 40 deep
    // the translation would double 40 times, so it is refused instead.
    std::string decode = "1";
    // Each pass wraps the previous text in a DECODE with two search values, 1 and 3. Forty levels
    // would therefore print the innermost expression 2^40 times.
    for (int i = 0; i < n; ++i)
        decode = "DECODE(" + decode + ", 1, 2, 3, 4)";
    EXPECT_THROW(translate("SELECT " + decode + " FROM DUAL"), TranslationError);
}

// A cached translation relied on the column types of the database it was
// made for; another database with other types gets its own.
TEST(TranslatorCache, SameTextFollowsEachDatabasesColumnTypes)
{
    // Two separate databases run the same text against a column named alike but typed differently.
    TranslatorDb numbers, texts;
    numbers.script("CREATE TABLE KORVA_T.C (V NUMBER(5))\n/\nINSERT INTO KORVA_T.C VALUES (5)");
    texts.script("CREATE TABLE KORVA_T.C (V VARCHAR2(5))\n/\nINSERT INTO KORVA_T.C VALUES ('05')");
    const std::string sql = "SELECT COUNT(*) FROM KORVA_T.C WHERE V = 5";
    EXPECT_EQ(numbers.run(sql), "1");
    // Here V is text holding '05'. The check expects a count of 1, so the comparison with 5 has to
    // be numeric.
    EXPECT_EQ(texts.run(sql), "1");
    // Running the numbers database again shows that translating for the text database did not
    // replace its translation.
    EXPECT_EQ(numbers.run(sql), "1");
}

TEST(TranslatorCache, SameTextGivesTheSameTranslationAcrossThreads)
{
    // The cache is cleared first, so the first translate call below makes a fresh entry.
    clearCache();
    const std::string sql = "SELECT COUNT(*) FROM KORVA_T.QUALQUER WHERE A = :A";
    const auto first = translate(sql);
    std::vector<std::shared_ptr<const Translation>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = translate(sql); });
    for (std::thread &t : threads)
        t.join();
    for (const auto &t : seen)
        EXPECT_EQ(t.get(), first.get());
    clearCache();
    // After clearing, the same text gives a new object.
    EXPECT_NE(translate(sql).get(), first.get());
    // SET ROLE translations are not handed out from the cache: the same text twice gives two
    // distinct objects.
    EXPECT_NE(translate("SET ROLE R IDENTIFIED BY x").get(),
              translate("SET ROLE R IDENTIFIED BY x").get());
}

TEST(TranslatorNames, SqliteObjectNames)
{
    // Dots become double underscores and lowercase letters are raised. A name with no schema, such
    // as DUAL, stays unchanged.
    EXPECT_EQ(sqliteObjectName("KORVA_VEN.PEDIDO"), "KORVA_VEN__PEDIDO");
    EXPECT_EQ(sqliteObjectName("korva.pkg_korva.get_empresa"), "KORVA__PKG_KORVA__GET_EMPRESA");
    EXPECT_EQ(sqliteObjectName("DUAL"), "DUAL");
}

}  // namespace
}  // namespace korva::oracle::testing
