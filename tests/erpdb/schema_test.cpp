#include "erpdb_fixture.h"

#include "erpdb/schema.h"
#include "platform/oracle/translator/translator.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace korva::erpdb {
namespace {

using testing::StandInDb;

// The library's statements are kept once: the Oracle layer's corpus
// (statements separated by lines holding only "/"; schema.sql there is the
// translator's own test schema and is left out) and the report's statements,
// one per file.
std::vector<std::string> libraryStatements()
{
    // On any file that cannot be opened the whole list comes back empty, so the count check in the
    // first test fails instead of silently testing fewer statements.
    std::vector<std::string> statements;
    for (const QString &file :
         QDir(QStringLiteral(KORVA_SOURCE_DIR "/src/billing/layouts/statements"))
             .entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        // Each layout statement file is taken whole, as one statement, with no splitting.
        QFile text(QStringLiteral(KORVA_SOURCE_DIR "/src/billing/layouts/statements/") + file);
        if (!text.open(QIODevice::ReadOnly))
            return {};
        statements.push_back(text.readAll().toStdString());
    }
    for (const char *name : {"session.sql", "forms.sql", "lookup.sql", "report_form.sql"}) {
        QFile file(QStringLiteral(KORVA_SOURCE_DIR "/tests/platform/oracle/translator/corpus/")
                   + QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Accumulates the lines of the statement being read until a line holding only "/" closes
        // it.
        std::string current;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.trimmed() == "/") {
                statements.push_back(current);
                current.clear();
            } else if (!line.startsWith("--") || !current.empty()) {
                current += line.toStdString() + "\n";
            }
        }
        // Text after the last "/" still counts as a statement when trimming leaves something, so a
        // file whose final statement lacks the "/" line loses nothing.
        if (QByteArray::fromStdString(current).trimmed().size() > 0)
            statements.push_back(current);
    }
    return statements;
}

TEST(Schema, EveryLibraryStatementTranslatesAndPreparesOnTheSchema)
{
    StandInDb erp;
    const std::vector<std::string> statements = libraryStatements();
    // At least 40 statements are expected; fewer means a directory or corpus file was not found or
    // not split.
    ASSERT_GE(statements.size(), 40u);
    for (const std::string &oracleText : statements) {
        SCOPED_TRACE(oracleText.substr(0, 160));
        std::shared_ptr<const oracle::Translation> translation;
        // The test stops at the first statement the translator throws on, and SCOPED_TRACE names
        // it by its first 160 characters.
        ASSERT_NO_THROW(translation = oracle::translate(oracleText));
        // One Oracle statement can become several SQLite statements; preparing each checks that
        // every table and column it names exists in the schema without running it.
        for (const oracle::SqliteStatement &s : translation->statements) {
            sqlite3_stmt *stmt = nullptr;
            const int rc = sqlite3_prepare_v2(erp.db(), s.sql.c_str(), -1, &stmt, nullptr);
            EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(erp.db()) << "\n" << s.sql;
            // sqlite3_finalize on a null handle does nothing, so this is correct also when
            // preparing failed.
            sqlite3_finalize(stmt);
        }
    }
}

TEST(Schema, KeysAndRequiredColumnsAreEnforced)
{
    StandInDb erp;
    erp.exec("PRAGMA foreign_keys = ON");
    erp.exec(
        "INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Teste')");
    struct Case {
        const char *sql;
        const char *error;
    };
    // Company 1 exists from the insert above, so the first case repeats its key, the third names
    // the absent company 9, and the fourth names cost object 4 as the parent although no row 4
    // exists.
    const Case cases[] = {
        {"INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Outra')",
         "UNIQUE"},
        {"INSERT INTO KORVA_FIS__EMPRESA (CODIGO_EMPRESA) VALUES (2)", "NOT NULL"},
        {"INSERT INTO KORVA_VEN__PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO) VALUES (9, 'R')",
         "FOREIGN KEY"},
        {"INSERT INTO KORVA_GER__OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, CODIGO_OBJETO_CUSTO_PAI) "
         "VALUES (5, 'Filho', 4)",
         "FOREIGN KEY"},
        {"INSERT INTO KORVA__USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1), ('KORVA', 1)",
         "UNIQUE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto error = erp.tryExec(c.sql);
        // A statement that succeeds ends the test here, since there would be no error text to
        // check.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
}

TEST(Schema, SplitStatementsKeepsStatementsAndDropsComments)
{
    // The ";" inside the first comment must not end a statement, and the trailing comment after
    // the last ";" must not become a third statement.
    const std::vector<std::string> statements = splitStatements("-- heading;\n"
                                                                "CREATE TABLE A (X NUMBER); \n"
                                                                "/* note */\n"
                                                                "CREATE INDEX I ON A (X);\n"
                                                                "-- trailing comment only\n");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_NE(statements[0].find("CREATE TABLE A (X NUMBER)"), std::string::npos);
    EXPECT_EQ(std::count(statements[0].begin(), statements[0].end(), ';'), 1);  // the comment's
    EXPECT_NE(statements[1].find("CREATE INDEX I ON A (X)"), std::string::npos);
    // The semicolon that ends each statement is not kept in its text.
    EXPECT_EQ(statements[1].find(';'), std::string::npos);
}

}  // namespace
}  // namespace korva::erpdb
