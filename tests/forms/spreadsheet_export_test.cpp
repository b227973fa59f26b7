// Spreadsheet export read back with a real reader (openpyxl): cell values,
// types, number formats and sheet names, the messages, empty results.
#include "../support/case_name.h"
#include "xlsx_read_back.h"

#include "forms/spreadsheet_export.h"
#include "forms/internal/spreadsheet_opener.h"
#include "forms/internal/spreadsheet_writer.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::forms {
namespace {

using data::TQuery;
using testing::readBack;
using testing::CellCase;
using testing::expectCell;
using testing::Workbook;
using ui::Button;

// Fixture for tests that each run their own exports: every test gets a fresh temporary folder, a
// database file in it reached through the name "Data_Base", an empty table T and a scripted
// prompter scope that records every message the export shows.
class SpreadsheetExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path the test uses lives in this folder, so an invalid folder stops the test
        // before any database file is made.
        ASSERT_TRUE(dir_.isValid());
        db_ = std::make_unique<data::TDatabase>();
        // Queries find this database only by the name "Data_Base", which exec and open also set.
        db_->setDatabaseName(QStringLiteral("Data_Base"));
        db_->setParams({QStringLiteral("DATABASE NAME=") + dir_.filePath(QStringLiteral("t.db"))});
        // T has an integer, a decimal number, a text and a date column, so one table covers each
        // cell kind the export writes.
        exec(QStringLiteral("CREATE TABLE T (ID NUMBER(9), VALOR NUMBER, NOME VARCHAR2(60), "
                            "EMISSAO DATE)"));
    }
    // Runs a statement that returns no rows, such as DDL or an INSERT.
    void exec(const QString &sql)
    {
        TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.execSQL();
    }
    // Opens a select on a query the caller owns and then hands to the export; the query is left
    // open, at its first record.
    void open(TQuery &q, const QString &sql)
    {
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.open();
    }
    QString path(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    std::unique_ptr<data::TDatabase> db_;
    // Lives as long as the test; tests set answers through it and read the shown messages back
    // from it.
    ui::ScriptedPrompterScope prompts_;
};

// One export of five records of every kind, read back once for the suite.
class SpreadsheetCells : public ::testing::Test {
protected:
    // The export and the read back run once per suite, because readBack starts a Python process on
    // each call; each parameterized case then only looks up one cell in book_.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        db_ = std::make_unique<data::TDatabase>();
        db_->setDatabaseName(QStringLiteral("Data_Base"));
        db_->setParams({QStringLiteral("DATABASE NAME=") + dir_->filePath(QStringLiteral("t.db"))});
        // Ordered by ID, record n lands on sheet row n, after the heading row 0; the rows cover
        // nulls in every column, a 17-digit number, text starting with = or @, a date before 1900,
        // a date with a time part and an embedded newline.
        const char *statements[] = {
            "CREATE TABLE T (ID NUMBER(9), VALOR NUMBER, NOME VARCHAR2(60), EMISSAO DATE)",
            "INSERT INTO T VALUES (1, 2.5, 'Razão', TO_DATE('2024-03-05', 'YYYY-MM-DD'))",
            "INSERT INTO T VALUES (2, NULL, NULL, NULL)",
            "INSERT INTO T VALUES (3, 12345678901234567, '=1+1', "
            "TO_DATE('1899-12-31', 'YYYY-MM-DD'))",
            "INSERT INTO T VALUES (4, -0.125, '@SUM(A1)', "
            "TO_DATE('2024-12-31 23:59:58', 'YYYY-MM-DD HH24:MI:SS'))",
            "INSERT INTO T VALUES (5, 0, 'linha 1\nlinha 2', NULL)",
        };
        for (const char *sql : statements) {
            TQuery q;
            q.setDatabaseName(QStringLiteral("Data_Base"));
            q.setSqlText(QString::fromUtf8(sql));
            q.execSQL();
        }
        TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("SELECT ID, VALOR, NOME, EMISSAO FROM T ORDER BY ID"));
        q.open();
        // Only VALOR gets a display label, so its heading shows the label while the other headings
        // keep the field names.
        q.fieldByName(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor (R$)"));

        ui::ScriptedPrompterScope prompter;
        // With No the export does not open the file, so opened_ must come back false.
        prompter->answerMessage(Button::No);
        SpreadsheetExportState state;
        const QString file = dir_->filePath(QStringLiteral("r.xlsx"));
        opened_ = exportQueryToSpreadsheet(q, file, state);
        // Copied while the scope is alive, since the scope ends with this function.
        messages_ = prompter->messages();
        // Read right after the export, before anything else moves the cursor.
        endedAtEof_ = q.eof();
        book_ = readBack(file);
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        dir_.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline std::unique_ptr<data::TDatabase> db_;
    static inline QList<ui::MessageRequest> messages_;
    // opened_ starts true and endedAtEof_ false, the opposite of what the test expects, so the
    // assertions pass only if SetUpTestSuite assigned them.
    static inline bool opened_ = true;
    static inline bool endedAtEof_ = false;
    static inline Workbook book_;
};

TEST_F(SpreadsheetCells, AskToOpenTheFileAndLeaveTheQueryAtItsEnd)
{
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    EXPECT_EQ(messages_[0].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(messages_[0].buttons, Button::Yes | Button::No);
    EXPECT_FALSE(opened_);  // answered No
    EXPECT_TRUE(endedAtEof_);
    // The records go to the first sheet and an empty second sheet follows it.
    EXPECT_EQ(book_.sheets, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    // One heading row plus the five records.
    EXPECT_EQ(book_.rows.size(), 6);
}

// Row and column count from zero on the first sheet, row 0 holding the headings; value, type and
// format are as the reader prints them.
const CellCase kCells[] = {
    {"heading_name", 0, 0, "ID", "s", "General"},
    {"heading_display_label", 0, 1, "Valor (R$)", "s", "General"},
    {"heading_date", 0, 3, "EMISSAO", "s", "General"},
    {"integer", 1, 0, "1", "n", "General"},
    {"float", 1, 1, "2.5", "n", "General"},
    {"text", 1, 2, "Razão", "s", "General"},
    {"date", 1, 3, "2024-03-05 00:00:00", "d", "dd/mm/yyyy"},
    {"integer_of_null_row", 2, 0, "2", "n", "General"},
    {"null_number_is_0", 2, 1, "0", "n", "General"},
    {"null_text_is_empty", 2, 2, nullptr, "n", "General"},
    // the reader shows the date value 0 so
    {"null_date_is_date_0", 2, 3, "00:00:00", "d", "dd/mm/yyyy"},
    // more digits than a worksheet keeps, a date before 1900: their text
    {"17_digits_stay_text", 3, 1, "12345678901234567", "s", "General"},
    {"formula_like_stays_text", 3, 2, "=1+1", "s", "General"},
    {"date_before_1900_as_text", 3, 3, "1899-12-31 00:00:00", "s", "General"},
    {"negative_fraction", 4, 1, "-0.125", "n", "General"},
    {"at_formula_stays_text", 4, 2, "@SUM(A1)", "s", "General"},
    {"date_time", 4, 3, "2024-12-31 23:59:58", "d", "dd/mm/yyyy hh:mm:ss"},
    {"newline_kept", 5, 2, "linha 1\nlinha 2", "s", "General"},
};

// gtest runs SetUpTestSuite again for this derived suite, rewriting the same static members, so
// every case reads one workbook written once for the whole parameterized suite.
class SpreadsheetCell : public SpreadsheetCells, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SpreadsheetCell, HoldsTheValueTypeAndFormat)
{
    expectCell(book_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Export, SpreadsheetCell, ::testing::ValuesIn(kCells),
                         korva::testing::ByLabel());

// The same state object is passed to both exports on the same file: the second export adds Sheet3
// next to the sheets of the first, and a query with no records still writes its heading row.
TEST_F(SpreadsheetExport, EachExportOfAFormAddsAnEmptySheetAndAnEmptyQueryGivesTheHeadings)
{
    exec(QStringLiteral("INSERT INTO T VALUES (1, 1, 'a', NULL)"));
    auto &prompter = *prompts_;
    // One default answer covers the prompts of both exports.
    prompter.setDefaultMessageAnswer(Button::No);
    SpreadsheetExportState state;
    const QString file = path(QStringLiteral("twice.xlsx"));

    TQuery all;
    open(all, QStringLiteral("SELECT ID, NOME FROM T"));
    exportQueryToSpreadsheet(all, file, state);
    // After the first export the file holds the data sheet and one empty sheet.
    EXPECT_EQ(readBack(file).sheets.size(), 2);

    TQuery none;
    open(none, QStringLiteral("SELECT ID, NOME FROM T WHERE 1 = 0"));
    exportQueryToSpreadsheet(none, file, state);
    const Workbook w = readBack(file);
    EXPECT_EQ(w.sheets, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2"),
                                     QStringLiteral("Sheet3")}));
    // Only the heading row, since the query matched nothing.
    ASSERT_EQ(w.rows.size(), 1);
    // cell(0, 1) is the NOME heading, and [0] is its value.
    EXPECT_EQ(w.cell(0, 1)[0].toString(), QStringLiteral("NOME"));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[1].caption, QStringLiteral(".:: Processo Concluído ::."));
}

TEST_F(SpreadsheetExport, YesIsReported)
{
    SpreadsheetExportState state;
    prompts_->answerMessage(Button::Yes);
    TQuery q;
    open(q, QStringLiteral("SELECT ID FROM T"));
    // The export returns true when the answer is Yes.
    EXPECT_TRUE(exportQueryToSpreadsheet(q, path(QStringLiteral("y.xlsx")), state));
}

// A shell script stands in for the viewer and writes its first argument to a log file, so the test
// can see exactly what the opener passed.
TEST(SpreadsheetOpener, HandsTheFileOnAsAFileUrlAndTellsWhetherTheProgramRan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("args"));
    const QString viewer = dir.filePath(QStringLiteral("viewer"));
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(log).toUtf8());
    script.close();
    // Without the owner's execute bit the script could not be started.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // a backslash is a letter of a file name here, not a separator
    const QString url = spreadsheetUrl(QStringLiteral("/tmp/dir a\\b/relatório.xlsx"));
    // The space, the backslash and each UTF-8 byte of ó are percent-encoded, while the slashes
    // stay.
    EXPECT_EQ(url, QStringLiteral("file:///tmp/dir%20a%5Cb/relat%C3%B3rio.xlsx"));
    EXPECT_TRUE(startSpreadsheetViewer(viewer, url));
    QFile args(log);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), url);
    // "false" starts but exits non-zero, and a missing program never starts: in both cases the
    // opener reports that the program did not run.
    EXPECT_FALSE(startSpreadsheetViewer(QStringLiteral("false"), url));
    EXPECT_FALSE(startSpreadsheetViewer(dir.filePath(QStringLiteral("no-such-program")), url));
}

}  // namespace
}  // namespace korva::forms
