#include "erpdb_fixture.h"

#include "platform/oracle/functions/functions.h"
#include "platform/oracle/translator/translator.h"

#include "../support/case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

namespace korva::erpdb {
namespace {

using testing::StandInDb;
using Bind = std::variant<std::monostate, double, std::string>;

// Runs an Oracle text as the library would: translated, binds by name.
// Returns the first column of the first row of the last statement ("" when
// none), or the error message prefixed with "error: ".
std::string runOracle(sqlite3 *db, const std::string &oracleText,
                      const std::map<std::string, Bind> &binds = {})
{
    const auto translation = oracle::translate(oracleText);
    std::string result;
    for (const oracle::SqliteStatement &s : translation->statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "error: " + std::string(sqlite3_errmsg(db));
        // Each translated statement lists the names of its parameters in positional order, so the
        // i-th name fills parameter i+1; binds.at throws std::out_of_range when a name was not
        // supplied.
        for (std::size_t i = 0; i < s.binds.size(); ++i) {
            const Bind &value = binds.at(s.binds[i]);
            const int index = static_cast<int>(i + 1);
            // A monostate value binds nothing, which leaves the parameter NULL in SQLite.
            if (const double *d = std::get_if<double>(&value))
                sqlite3_bind_double(stmt, index, *d);
            else if (const std::string *t = std::get_if<std::string>(&value))
                sqlite3_bind_text(stmt, index, t->c_str(), -1, SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(stmt);
        // Each statement that returns a row overwrites result, and one that returns none leaves it
        // as it was; the first failing statement ends the run, so later statements never execute.
        if (rc == SQLITE_ROW) {
            const auto *text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char *>(text) : "NULL";
        } else if (rc != SQLITE_DONE) {
            result = "error: " + std::string(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            return result;
        }
        sqlite3_finalize(stmt);
    }
    return result;
}

bool succeeded(const std::string &result)
{
    // True unless the text starts with the error prefix, so a plain value or an empty result
    // counts as success.
    return result.rfind("error: ", 0) == std::string::npos;
}

// The calls bind the key EMPRESA while the text writes :empresa, so they rely on the translator
// reporting parameter names in upper case.
const char *kSetEmpresa = "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;";
// Get_Empresa is called with no parentheses, as a value.
const char *kGetEmpresa = "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual";

TEST(Packages, CurrentCompanyBelongsToEachConnection)
{
    StandInDb erp;
    sqlite3 *other = testing::openSecondConnection(erp.path());
    EXPECT_EQ(runOracle(erp.db(), kGetEmpresa), "NULL");  // nothing set yet
    runOracle(erp.db(), kSetEmpresa, {{"EMPRESA", 12.0}});
    runOracle(other, kSetEmpresa, {{"EMPRESA", 3.0}});
    // Each connection kept its own company although the second set ran after the first.
    EXPECT_EQ(runOracle(erp.db(), kGetEmpresa), "12");
    EXPECT_EQ(runOracle(other, kGetEmpresa), "3");
    // The same function name works inside a query on the company table.
    erp.exec(
        "INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (12, 'Doze'), (3, 'Três')");
    // other reads rows written through erp, as both handles open the same file; with company 3 set
    // on other, only the row for 3 matches.
    EXPECT_EQ(
        runOracle(
            other,
            "SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"),
        "Três");
    sqlite3_close(other);
}

TEST(Packages, SetNlsParametersSwitchesOnlyItsConnection)
{
    StandInDb erp;
    sqlite3 *other = testing::openSecondConnection(erp.path());
    runOracle(erp.db(), "BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    // sessionSettings gives each handle its own settings; ASSERT_TRUE ends the test before either
    // pointer is read if one is null.
    const oracle::SessionSettings *mine = oracle::sessionSettings(erp.db());
    const oracle::SessionSettings *theirs = oracle::sessionSettings(other);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->decimalSeparator, ',');
    EXPECT_EQ(mine->groupSeparator, '.');
    EXPECT_EQ(mine->dateFormat, "DD/MM/YYYY HH24:MI:SS");
    // The second connection keeps '.' as its decimal separator.
    EXPECT_EQ(theirs->decimalSeparator, '.');
    sqlite3_close(other);
}

// Values bound as text reach NUMERO and DATA converted under the session's
// formats, as the session helpers' InsereClausulaIn relies on.
struct ClausulaInCase {
    const char *label;
    bool libraryFormats;  // after KORVA.SET_NLS_PARAMETERS
    const char *column;
    const char *text;
    const char *stored;  // or the error code expected
};

// After SET_NLS_PARAMETERS, NUMERO accepts a comma decimal, surrounding blanks and a sign, but a
// dot used as group separator is refused even though the session's group separator is '.'. Without
// the library formats 12,5 is refused, and DATA takes 25-DEC-24 but not DD/MM/YYYY. CARACTER keeps
// the text as bound, comma included.
const ClausulaInCase kClausulaInCases[] = {
    {"number_decimal_comma", true, "NUMERO", "12,5", "12.5"},
    {"number_integer", true, "NUMERO", "42", "42"},
    {"number_blanks_and_sign", true, "NUMERO", " -0,25 ", "-0.25"},
    {"number_thousands_dot_refused", true, "NUMERO", "1.234,5", "ORA-01722"},
    {"number_word_refused", true, "NUMERO", "doze", "ORA-01722"},
    {"number_without_the_library_formats_refused", false, "NUMERO", "12,5", "ORA-01722"},
    {"date", true, "DATA", "25/12/2024", "2024-12-25 00:00:00"},
    {"date_time", true, "DATA", "25/12/2024 10:30:15", "2024-12-25 10:30:15"},
    {"date_31_february", true, "DATA", "31/02/2024", "ORA-01847"},
    {"date_month_13", true, "DATA", "25/13/2024", "ORA-01843"},
    {"date_hour_25", true, "DATA", "25/12/2024 25:00:00", "ORA-01850"},
    {"date_oracle_default_format", false, "DATA", "25-DEC-24", "2024-12-25 00:00:00"},
    {"date_without_the_library_formats_refused", false, "DATA", "25/12/2024", "ORA-01843"},
    {"text_kept", true, "CARACTER", "12,5", "12,5"},
};

class ClausulaInText : public ::testing::TestWithParam<ClausulaInCase> {};

TEST_P(ClausulaInText, ConvertsUnderTheSessionFormats)
{
    const ClausulaInCase &c = GetParam();
    StandInDb erp;
    if (c.libraryFormats)
        runOracle(erp.db(), "BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    // The owner-qualified name CLAUSULA_IN is the table read back below, where the dot is written
    // as a double underscore.
    const std::string insert = std::string("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , \n") + c.column
                               + " ) \nVALUES ( :CHAVE , :DADOS )";
    const std::string result =
        runOracle(erp.db(), insert, {{"CHAVE", 1.0}, {"DADOS", std::string(c.text)}});
    const std::string stored =
        erp.scalar(std::string("SELECT ") + c.column + " FROM KORVA__CLAUSULA_IN WHERE CHAVE = 1");
    // On refusal the run must report the expected code and no row may exist, which scalar shows as
    // an empty string; on success the INSERT returns no row, so runOracle gives an empty string.
    if (std::string(c.stored).rfind("ORA-", 0) == 0) {
        EXPECT_NE(result.find(c.stored), std::string::npos) << result;
        EXPECT_EQ(stored, "") << "a refused value leaves no row";
    } else {
        EXPECT_EQ(result, "");
        EXPECT_EQ(stored, c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, ClausulaInText, ::testing::ValuesIn(kClausulaInCases),
                         korva::testing::ByLabel());

TEST(Packages, PermissaoEmpresaFollowsTheSessionUser)
{
    StandInDb erp;
    erp.exec(
        "INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um'), (2, 'Dois');"
        "INSERT INTO KORVA__USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1), ('MARCIA', 2);");
    // group_concat over no matching rows yields NULL, which scalar reports as the text NULL.
    const std::string list =
        "SELECT group_concat(CODIGO_EMPRESA) FROM KORVA_FIS__EMPRESA WHERE KORVA__PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1";
    // The session user is set straight in the settings, with no SQL; each user sees only the
    // companies linked to it, and a user with no link sees none.
    oracle::sessionSettings(erp.db())->user = "KORVA";
    EXPECT_EQ(erp.scalar(list), "1");
    oracle::sessionSettings(erp.db())->user = "MARCIA";
    EXPECT_EQ(erp.scalar(list), "2");
    oracle::sessionSettings(erp.db())->user = "TIAGO";
    EXPECT_EQ(erp.scalar(list), "NULL");
    // A NULL company code is denied with 0 rather than passed through as NULL.
    EXPECT_EQ(erp.scalar("SELECT KORVA__PERMISSAO_EMPRESA(NULL)"), "0");
}

TEST(Packages, MensagemErroTranslatesThroughSql)
{
    StandInDb erp;
    // The lower-case package name resolves to the same function, and the positional :1 is bound
    // under the key 1.
    EXPECT_EQ(runOracle(erp.db(), "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
                        {{"1", std::string("ORA-01722: invalid number")}}),
              "Número inválido: o valor informado não é um número.");
    // NULL in gives NULL out.
    EXPECT_EQ(erp.scalar("SELECT KORVA__PKG_ERRO__MENSAGEM_ERRO(NULL)"), "NULL");
}

// Accounting posting: a failed CTB_ONLINE leaves pending errors that
// grava_inconsistencia records and zera_inconsistencia discards.
class Accounting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Category 1 has cost object 111 and category 5 has none. Invoice 100 belongs to an order
        // of category 1; invoices 101 and 102 belong to an order of category 5, and 102 has
        // situation C. The category insert has no column list, so its values follow the table's
        // column order.
        erp.exec(R"sql(
INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um');
INSERT INTO KORVA_GER__OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (111, 'Varejo');
INSERT INTO KORVA_VEN__CATEGORIA_PEDIDO VALUES (1, 'Venda Normal', 'V', 111), (5, 'Venda Balcão', 'V', NULL);
INSERT INTO KORVA_VEN__PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_CATEGORIA_PEDIDO, DATA_PEDIDO, SITUACAO)
  VALUES (10, 1, 1, '2024-03-01 08:00:00', 'F'), (11, 1, 5, '2024-03-01 08:00:00', 'F');
INSERT INTO KORVA_MAT__NOTA_SAIDA (ID_NOTA_FISCAL, CODIGO_EMPRESA, SERIE, NUMERO_NOTA, SEQUENCIAL_PEDIDO,
  DATA_EMISSAO, SITUACAO, VALOR_TOTAL) VALUES
  (100, 1, '1', 500, 10, '2024-03-01 09:00:00', 'A', 150.0),
  (101, 1, '1', 501, 11, '2024-03-01 09:30:00', 'A', 80.0),
  (102, 1, '1', 502, 11, '2024-03-01 09:40:00', 'C', 80.0);
)sql");
    }
    std::string ctbOnline()
    {
        // Posts for company 1 and returns the function's value or the error string.
        return runOracle(erp.db(), "SELECT KORVA_FIS.PKG_CONTABIL.CTB_ONLINE(:E) FROM DUAL",
                         {{"E", 1.0}});
    }
    std::string count(const char *table)
    {
        return erp.scalar(std::string("SELECT count(*) FROM ") + table);
    }

    StandInDb erp;
};

TEST_F(Accounting, FailedPostingIsRecordedListedAndCleared)
{
    // Invoice 101 has no cost object, so the run fails, leaves one pending error and stamps no
    // invoice, not even the consistent invoice 100.
    const std::string failure = ctbOnline();
    EXPECT_NE(failure.find("CTB_ONLINE"), std::string::npos) << failure;
    EXPECT_EQ(count("KORVA_FIS__PENDENCIA_CONTABILIZACAO"), "1");
    EXPECT_EQ(
        erp.scalar(
            "SELECT count(*) FROM KORVA_MAT__NOTA_SAIDA WHERE DATA_CONTABILIZACAO IS NOT NULL"),
        "0");

    EXPECT_TRUE(succeeded(runOracle(
        erp.db(), "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;")));
    // A recorded row joins company, invoice id and series-number: 1, 101 and 1-501.
    EXPECT_EQ(
        erp.scalar(
            "SELECT CODIGO_EMPRESA || '|' || CHAVE || '|' || DOCUMENTO FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO"),
        "1|101|1-501");
    EXPECT_NE(erp.scalar("SELECT DESCRICAO_ERRO FROM KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO")
                  .find("sem objeto de custo"),
              std::string::npos);

    // zera_inconsistencia empties the pending table, and the DELETE in the same block empties the
    // recorded one.
    EXPECT_TRUE(succeeded(
        runOracle(erp.db(), "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                            "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")));
    EXPECT_EQ(count("KORVA_FIS__PENDENCIA_CONTABILIZACAO"), "0");
    EXPECT_EQ(count("KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO"), "0");
}

TEST_F(Accounting, PendingErrorsBelongToTheSessionUser)
{
    // The pending error is left under one user while recording and discarding run under another,
    // so nothing is recorded and the pending row stays.
    oracle::sessionSettings(erp.db())->user = "MARCIA";
    ctbOnline();
    oracle::sessionSettings(erp.db())->user = "RENATO";
    runOracle(erp.db(), "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    runOracle(erp.db(), "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;END;");
    EXPECT_EQ(count("KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO"), "0");
    EXPECT_EQ(count("KORVA_FIS__PENDENCIA_CONTABILIZACAO"), "1");
}

TEST_F(Accounting, ConsistentInvoicesArePosted)
{
    // With a cost object on every category, invoices 100 and 101 post while 102 is skipped; a
    // second run returns 0, so stamped invoices are not posted again.
    erp.exec("UPDATE KORVA_VEN__CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = 111");
    EXPECT_EQ(ctbOnline(), "2");  // the cancelled invoice is not posted
    EXPECT_EQ(
        erp.scalar(
            "SELECT group_concat(ID_NOTA_FISCAL) FROM KORVA_MAT__NOTA_SAIDA WHERE DATA_CONTABILIZACAO IS NOT NULL"),
        "100,101");
    EXPECT_EQ(count("KORVA_FIS__PENDENCIA_CONTABILIZACAO"), "0");
    EXPECT_EQ(ctbOnline(), "0");
}

}  // namespace
}  // namespace korva::erpdb
