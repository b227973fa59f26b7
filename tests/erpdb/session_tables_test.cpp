// The session tables (the scratch list KORVA.CLAUSULA_IN, the host's
// parameters korva.korva_session) belong to the connection that writes
// them, as global temporary tables do.
#include "erpdb_fixture.h"

#include "erpdb/schema.h"

#include <gtest/gtest.h>

#include <string>

namespace korva::erpdb {
namespace {

using testing::StandInDb;

std::string scalarOn(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    std::string value;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char *>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
    return value;
}

void execOn(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

TEST(SessionTables, EachConnectionSeesAndDeletesOnlyItsOwnRows)
{
    StandInDb erp;
    sqlite3 *other = testing::openSecondConnection(erp.path());
    // texts are converted as the session helpers bind them
    erp.exec("INSERT INTO KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '10'), (1, '11')");
    execOn(other, "INSERT INTO KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 112)");
    execOn(other, "INSERT INTO KORVA__KORVA_SESSION (NAME, C_VALUE) VALUES ('*BDE*USER', 'ANA')");
    EXPECT_EQ(erp.scalar("SELECT group_concat(NUMERO) FROM KORVA__CLAUSULA_IN WHERE CHAVE = 1"),
              "10,11");
    EXPECT_EQ(erp.scalar("SELECT typeof(NUMERO) FROM KORVA__CLAUSULA_IN"), "integer");
    EXPECT_EQ(scalarOn(other, "SELECT group_concat(NUMERO) FROM KORVA__CLAUSULA_IN"), "112");
    EXPECT_EQ(erp.scalar("SELECT COUNT(*) FROM KORVA__KORVA_SESSION"), "0");

    execOn(other, "DELETE FROM KORVA__CLAUSULA_IN WHERE CHAVE = 1");
    EXPECT_EQ(erp.scalar("SELECT COUNT(*) FROM KORVA__CLAUSULA_IN WHERE CHAVE = 1"), "2");

    // gone with the connection: a new one starts empty
    sqlite3_close(other);
    other = testing::openSecondConnection(erp.path());
    EXPECT_EQ(scalarOn(other, "SELECT COUNT(*) FROM KORVA__KORVA_SESSION"), "0");
    EXPECT_EQ(scalarOn(other, "SELECT COUNT(*) FROM KORVA__CLAUSULA_IN"), "0");
    // nothing of them is in the file
    EXPECT_EQ(scalarOn(other, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%CLAUSULA%'"),
              "0");
    sqlite3_close(other);
}

// A file made when the scratch list was one table of the file: its rows are
// hidden by the session's own table and never change.
TEST(SessionTables, AnOlderFileKeepsItsSharedTableOutOfSight)
{
    StandInDb erp;
    erp.exec("CREATE TABLE main.KORVA__CLAUSULA_IN (CHAVE NUMBER(10) NOT NULL, NUMERO NUMBER, "
             "DATA DATE, CARACTER VARCHAR2(4000));"
             "INSERT INTO main.KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1), (1, 2)");
    sqlite3 *other = testing::openSecondConnection(erp.path());
    EXPECT_EQ(scalarOn(other, "SELECT COUNT(*) FROM KORVA__CLAUSULA_IN"), "0");
    execOn(other, "DELETE FROM KORVA__CLAUSULA_IN WHERE CHAVE = 1;"
                  "INSERT INTO KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 7)");
    EXPECT_EQ(scalarOn(other, "SELECT group_concat(NUMERO) FROM KORVA__CLAUSULA_IN"), "7");
    EXPECT_EQ(scalarOn(other, "SELECT group_concat(NUMERO) FROM main.KORVA__CLAUSULA_IN"), "1,2");
    sqlite3_close(other);
}

TEST(SessionTables, PreparingAConnectionTwiceKeepsItsRows)
{
    StandInDb erp;
    erp.exec("INSERT INTO KORVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5)");
    createSessionObjects(erp.db());
    EXPECT_EQ(erp.scalar("SELECT COUNT(*) FROM KORVA__CLAUSULA_IN"), "1");
}

}  // namespace
}  // namespace korva::erpdb
