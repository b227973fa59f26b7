// The report form's export operations: the spreadsheet written and opened
// through the desktop's programs (stand-ins on PATH), the PDF read back with
// pdftotext, the older spreadsheet layout read back with openpyxl, and their
// questions and messages through the scripted prompter.
#include "../support/case_name.h"
#include "../support/scratch_database.h"
#include "export_fixture.h"
#include "small_report.h"
#include "xlsx_read_back.h"

#include "forms/C_Print_Form5.h"
#include "forms/internal/spreadsheet_error.h"
#include "platform/report/viewer/report_output.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/scripted_prompter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace korva::forms {
namespace {

using data::TQuery;
using korva::testing::contents;
using korva::testing::pdfText;
using korva::testing::readBack;
using korva::testing::writeFile;
using korva::testing::ScratchDatabase;
using korva::testing::SmallReport;
using korva::testing::CellCase;
using korva::testing::expectCell;
using korva::testing::Workbook;
using ui::Button;
using ui::MessageKind;

// The overwrite question as the form words it, with a space and "\r\n" before its second sentence;
// the tests compare message texts exactly, so any change in spacing or line break must be made
// here too.
const QString kOverwrite =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
// The information message shown after a successful export; AnExistingFileIsReplacedOnlyOnYes
// checks that it is the last message once both replacements have gone through.
const QString kExported = QStringLiteral("Relatório exportado com sucesso");

// Stand-ins for xdg-open and LibreOffice: PATH holds only them while the
// object lives. Each records the argument it was given and ends with the
// exit code chosen for it.
class FakeViewers {
public:
    // PATH is saved in the initialiser, before the body changes it, so the destructor can put the
    // caller's value back.
    FakeViewers(int xdgOpenExit, int libreofficeExit) : path_(qgetenv("PATH"))
    {
        // Both scripts are written while PATH is still the real one; only then is PATH narrowed to
        // their folder.
        write(QStringLiteral("xdg-open"), xdgOpenExit);
        write(QStringLiteral("libreoffice"), libreofficeExit);
        // With PATH holding only this folder, the form can start xdg-open and libreoffice only as
        // these scripts; the shebang names /bin/sh by its full path, so the scripts still run.
        qputenv("PATH", QFile::encodeName(dir_.path()));
    }
    // PATH comes back as soon as the object goes out of scope, which is why
    // YesOpensTheFileWithTheFirstProgramThatRuns keeps it inside an inner block.
    ~FakeViewers() { qputenv("PATH", path_); }
    // What the program was given, one line per start.
    QString calls(const QString &program) const
    {
        // Each script appends to "<its path>.log"; contents() gives an empty array for a missing
        // log, so an empty string means the program was never started.
        return QString::fromUtf8(contents(dir_.filePath(program + QStringLiteral(".log"))));
    }

private:
    // Writes a shell script that appends its first argument and a newline to its log and exits
    // with exitCode; for example, write("libreoffice", 1) gives a script that ends "exit 1", which
    // the form sees as a failure.
    void write(const QString &program, int exitCode)
    {
        const QString file = dir_.filePath(program);
        // %1 becomes the script's own path, so the log sits beside it; the C++ "\\n" reaches
        // printf as \n, which ends each logged argument with a newline.
        writeFile(file, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1.log'\nexit %2\n")
                            .arg(file)
                            .arg(exitCode)
                            .toUtf8());
        // The owner's execute bit is needed for the form to start the script by name through PATH.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // dir_ is declared before path_, so the folder already exists when the constructor body writes
    // into it; the destructor body restores PATH before the members, and with them the folder, are
    // destroyed.
    QTemporaryDir dir_;
    QByteArray path_;
};

// Every test gets a new form next to the fixture's table, query, output folder and prompter.
class PrintFormExport : public korva::testing::ExportFixture {
protected:
    TF_Print_Form5 form_;
};

// Exporting twice through the same form to the same file gives two sheets and then three, but a
// new form goes back to two; so the extra sheet follows the form object, not the file.
TEST_F(PrintFormExport, EachSpreadsheetOfOneFormHasOneMoreEmptySheet)
{
    // Every question the test does not script gets No; the "open it?" question is declined, so no
    // viewer is started.
    prompts_->setDefaultMessageAnswer(Button::No);
    const QString target = file(QStringLiteral("r.xlsx"));
    form_.exportar_excel2(query_, target);
    EXPECT_EQ(readBack(target).sheets.size(), 2);
    form_.exportar_excel2(query_, target);
    const Workbook w = readBack(target);
    EXPECT_EQ(w.sheets, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2"),
                                     QStringLiteral("Sheet3")}));
    // One heading row and the two records of T.
    ASSERT_EQ(w.rows.size(), 3);
    // Row 2, column 1 is NOME of the second record, ordered by ID.
    EXPECT_EQ(w.cell(2, 1)[0].toString(), QStringLiteral("dois"));
    // a form of its own starts again from one empty sheet
    TF_Print_Form5 other;
    other.exportar_excel2(query_, target);
    EXPECT_EQ(readBack(target).sheets.size(), 2);
}

// Yes to "open it?": the desktop's program first, LibreOffice when that
// fails, the warning only when both fail; the file stays written.
TEST_F(PrintFormExport, YesOpensTheFileWithTheFirstProgramThatRuns)
{
    // Exit codes for the two programs, and which of them should be started and whether the warning
    // follows. For example, {3, 0} means xdg-open fails with 3, LibreOffice then opens the file
    // and no warning is shown.
    const struct {
        int xdgOpenExit, libreofficeExit;
        bool xdgOpenTried, libreofficeTried, warned;
    } cases[] = {
        {0, 0, true, false, false},
        {3, 0, true, true, false},
        {3, 1, true, true, true},
    };
    // Spaces and accented letters in the name make the URL check cover percent-encoding.
    const QString target = file(QStringLiteral("relatório de ação.xlsx"));
    const QString url =
        QStringLiteral("file://%1\n")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(target, QByteArrayLiteral("/"))));
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.xdgOpenExit << "/" << c.libreofficeExit);
        // Each case writes a new file, so no overwrite question comes before the "open it?" one.
        QFile::remove(target);
        // A scope for each case: messages() and allAnswersUsed() then count only this case's
        // dialogs.
        ui::ScriptedPrompterScope scope;
        scope->answerMessage(Button::Yes);
        // Ok is queued for the warning only in the case where both programs fail.
        if (c.warned)
            scope->answerMessage(Button::Ok);
        {
            // The inner block restores PATH before the checks and the read-back that follow.
            FakeViewers viewers(c.xdgOpenExit, c.libreofficeExit);
            form_.exportar_excel2(query_, target);
            // A log equal to one URL line means the program ran exactly once; an empty one means
            // it was never tried.
            EXPECT_EQ(viewers.calls(QStringLiteral("xdg-open")), c.xdgOpenTried ? url : QString());
            EXPECT_EQ(viewers.calls(QStringLiteral("libreoffice")),
                      c.libreofficeTried ? url : QString());
        }
        // Every scripted answer used means the warning appeared exactly when Ok was queued for it.
        EXPECT_TRUE(scope->allAnswersUsed());
        // The first message is the "open it?" question; the second, when present, is the warning.
        ASSERT_EQ(scope->messages().size(), c.warned ? 2 : 1);
        if (c.warned) {
            EXPECT_EQ(scope->messages()[1].kind, MessageKind::Warning);
            EXPECT_EQ(scope->messages()[1].caption, QStringLiteral(".:: Advertência ::."));
        }
        // The spreadsheet stays on disk with its three rows however opening ends.
        EXPECT_EQ(readBack(target).rows.size(), 3);
    }
}

// With 26 rows to a page, 40 rows fill page one with items 1 to 26 and page two with 27 to 40, so
// the title printed in each page header appears twice. The output device, file name and
// print-dialog setting are left on the report after the call.
TEST_F(PrintFormExport, PdfIsWrittenAndTheReportKeepsTheFileDevice)
{
    SmallReport small(40);
    const QString target = file(QStringLiteral("r.pdf"));
    // The file is new, so the only message is the success notice, answered with Ok.
    prompts_->answerMessage(Button::Ok);
    form_.exportar_pdf(small.report, target);
    ASSERT_EQ(prompts_->messages().size(), 1);
    EXPECT_EQ(prompts_->messages()[0].text, kExported);
    EXPECT_EQ(prompts_->messages()[0].kind, MessageKind::Information);
    const QString text = pdfText(target);
    EXPECT_EQ(text.count(QStringLiteral("Faturamento por Agente de Venda")), 2);  // two pages
    EXPECT_TRUE(text.contains(QStringLiteral("Item 40")));
    EXPECT_EQ(small.report.deviceType, report::kDevicePdfFile);
    EXPECT_EQ(small.report.outputFileName, target);
    EXPECT_FALSE(small.report.showPrintDialog);
}

// No to the overwrite question must leave both files untouched and show nothing further; Yes
// replaces each file and is followed by the success notice.
TEST_F(PrintFormExport, AnExistingFileIsReplacedOnlyOnYes)
{
    SmallReport small(3);
    const QString pdf = file(QStringLiteral("old.pdf"));
    const QString xlsx = file(QStringLiteral("old.xlsx"));
    writeFile(pdf, "old");
    writeFile(xlsx, "old");

    // Answers are taken in the order of the calls: one No for the PDF, then one for the
    // spreadsheet.
    prompts_->answerMessage(Button::No);
    form_.exportar_pdf(small.report, pdf);
    prompts_->answerMessage(Button::No);
    form_.exportar_excel(query_, xlsx, 0);
    ASSERT_EQ(prompts_->messages().size(), 2);  // the questions, nothing else
    for (const auto &m : prompts_->messages()) {
        EXPECT_EQ(m.text, kOverwrite);
        EXPECT_EQ(m.kind, MessageKind::Warning);
        EXPECT_EQ(m.buttons, Button::Yes | Button::No);
    }
    EXPECT_EQ(contents(pdf), QByteArray("old"));
    EXPECT_EQ(contents(xlsx), QByteArray("old"));

    // Queued as Yes, Ok for the PDF, then Yes, Ok for the spreadsheet, matching the order of the
    // two calls below.
    for (int i = 0; i < 2; ++i) {
        prompts_->answerMessage(Button::Yes);
        prompts_->answerMessage(Button::Ok);
    }
    form_.exportar_pdf(small.report, pdf);
    form_.exportar_excel(query_, xlsx, 0);
    EXPECT_TRUE(prompts_->allAnswersUsed());
    EXPECT_EQ(prompts_->messages().back().text, kExported);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Item 3")));
    EXPECT_EQ(readBack(xlsx).rows.size(), 3);
}

// With 1 as the last argument, only the first column (ID) is written, in a single sheet named
// Sheet1. A query that returns no records writes a sheet with no rows at all, not even the
// heading.
TEST_F(PrintFormExport, OlderLayoutLimitsColumnsAndGivesNoHeadingsWithoutRecords)
{
    prompts_->answerMessage(Button::Ok);   // exported
    prompts_->answerMessage(Button::Yes);  // replace it
    prompts_->answerMessage(Button::Ok);   // exported
    const QString target = file(QStringLiteral("one.xlsx"));
    // The target is new, so this call asks no overwrite question and takes only the first Ok.
    form_.exportar_excel(query_, target, 1);
    Workbook w = readBack(target);
    EXPECT_EQ(w.sheets, QStringList{QStringLiteral("Sheet1")});
    ASSERT_EQ(w.rows.size(), 3);
    EXPECT_EQ(w.rows[0].toArray().size(), 1);
    EXPECT_EQ(w.cell(0, 0)[0].toString(), QStringLiteral("ID"));

    // A query that opens and returns no records: WHERE 1 = 0 is never true.
    TQuery none;
    none.setDatabaseName(QStringLiteral("Data_Base"));
    none.setSqlText(QStringLiteral("SELECT ID, NOME FROM T WHERE 1 = 0"));
    none.open();
    form_.exportar_excel(none, target, 0);
    // Zero rows: the heading is left out as well when there are no records.
    EXPECT_EQ(readBack(target).rows.size(), 0);
    // All three answers used shows that the empty export still asked to replace the file and still
    // reported success.
    EXPECT_TRUE(prompts_->allAnswersUsed());
}

// The older layout: every kind of value through one export, read back once.
class OlderLayoutCells : public ::testing::Test {
protected:
    // Runs before the tests of each suite built on this class, this one and OlderLayoutCell, each
    // time filling book_ again from one export.
    static void SetUpTestSuite()
    {
        // Comma for decimals, dot for thousands, dd/mm/yyyy for dates; the texts below are read
        // under these rules, so '1,5' becomes the number 1.5 while '1.5' stays text.
        ui::FormatSettings brazil;
        brazil.decimalSeparator = QLatin1Char(',');
        brazil.thousandSeparator = QLatin1Char('.');
        brazil.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        // The current settings are kept and put back at the end, so suites that run later do not
        // see the comma format.
        const ui::FormatSettings saved = ui::formatSettings();
        ui::setFormatSettings(brazil);

        // A database of its own, since this static setup runs without an ExportFixture.
        ScratchDatabase db;
        db.exec(QStringLiteral("CREATE TABLE V (ID NUMBER(9), S VARCHAR2(60), N NUMBER, D DATE)"));
        // Each record's ID matches its row in the sheet, because the heading takes row 0; the
        // texts in S are meant to look like numbers, dates, formulas and other values.
        const char *rows[] = {
            "1, '123', 2.5, TO_DATE('2024-03-05', 'YYYY-MM-DD')",
            "2, '1,5', NULL, NULL",
            "3, '05/03/2024', 12345678901234567, TO_DATE('1899-12-31', 'YYYY-MM-DD')",
            "4, '=1+1', -0.125, TO_DATE('2024-12-31 23:59:58', 'YYYY-MM-DD HH24:MI:SS')",
            "5, '12345678901234567', 0, NULL",
            "6, '1.5', 0, NULL",
            "7, 'linha 1\nlinha 2', 0, NULL",
            "8, '5/3/2024 10:30', 0, NULL",
            "9, ' -2,5e3 ', 0, NULL",
            "10, '31/02/2024', 0, NULL",
            "11, NULL, 0, NULL",
        };
        for (const char *row : rows)
            db.exec(QStringLiteral("INSERT INTO V VALUES (%1)").arg(QString::fromUtf8(row)));
        TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("SELECT ID, S, N, D FROM V ORDER BY ID"));
        q.open();
        // The display label becomes the heading of column C, wider than any value in it.
        q.fieldByName(QStringLiteral("N")).setDisplayLabel(QStringLiteral("Valor do pedido"));

        // The folder and its file are removed on return, after readBack has loaded book_.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("v.xlsx"));
        // Ok answers the success notice, the only message for a new file.
        ui::ScriptedPrompterScope prompter;
        prompter->answerMessage(Button::Ok);
        TF_Print_Form5 form;
        form.exportar_excel(q, target, 0);
        book_ = readBack(target);
        q.close();
        ui::setFormatSettings(saved);
    }

    // Shared by every test of the suite; filled once per suite in SetUpTestSuite.
    static inline Workbook book_;
};

TEST_F(OlderLayoutCells, ColumnsWidenToHeadingsPlus3AndValuesPlus5)
{
    // One heading row and the 11 records of V.
    ASSERT_EQ(book_.rows.size(), 12);
    // openpyxl reads the width back with the file format's padding added
    const struct {
        const char *column;
        double width;
    } widths[] = {
        {"B", 17 + 5},  // the 17-digit text
        {"C", 15 + 3},  // "Valor do pedido"; the 17 digits are not wider
        {"D", 19 + 5},  // "31/12/2024 23:59:58"
    };
    for (const auto &w : widths) {
        const double read = book_.widths[QString::fromLatin1(w.column)].toDouble();
        // The half-open range [width, width + 1) leaves room for the padding openpyxl adds when it
        // reads the width back.
        EXPECT_GE(read, w.width) << w.column;
        EXPECT_LT(read, w.width + 1) << w.column;
    }
    // Column A gets no width entry of its own and keeps the sheet's default.
    EXPECT_FALSE(book_.widths.contains(QStringLiteral("A")));  // the default
}

// Each entry gives a label, a row and a column of book_, the value as read back, openpyxl's data
// type letter (s text, n number, d date) and the number format. Under the comma settings, ' -2,5e3
// ' becomes the number -2500, '31/02/2024' stays text because it is no real date, a date before
// 1900 and a 17-digit number are stored as text, and NULLs read back as empty numeric cells.
const CellCase kValues[] = {
    {"heading", 0, 2, "Valor do pedido", "s", "General"},
    {"integer_text", 1, 1, "123", "n", "General"},
    {"decimal_comma_text", 2, 1, "1.5", "n", "General"},
    {"date_text", 3, 1, "2024-03-05 00:00:00", "d", "dd/mm/yyyy"},
    {"formula_like_text", 4, 1, "=1+1", "s", "General"},
    {"17_digit_text", 5, 1, "12345678901234567", "s", "General"},
    {"decimal_point_text", 6, 1, "1.5", "s", "General"},
    {"newline_text", 7, 1, "linha 1\nlinha 2", "s", "General"},
    {"date_and_time_text", 8, 1, "2024-03-05 10:30:00", "d", "dd/mm/yyyy hh:mm:ss"},
    {"exponent_text", 9, 1, "-2500", "n", "General"},
    {"impossible_date_text", 10, 1, "31/02/2024", "s", "General"},
    {"null_text", 11, 1, nullptr, "n", "General"},
    {"number", 1, 2, "2.5", "n", "General"},
    {"null_number", 2, 2, nullptr, "n", "General"},
    {"17_digit_number", 3, 2, "12345678901234567", "s", "General"},
    {"date", 1, 3, "2024-03-05 00:00:00", "d", "dd/mm/yyyy"},
    {"null_date", 2, 3, nullptr, "n", "General"},
    {"date_before_1900", 3, 3, "1899-12-31 00:00:00", "s", "General"},
    {"date_time", 4, 3, "2024-12-31 23:59:58", "d", "dd/mm/yyyy hh:mm:ss"},
};

// Inherits the shared book_ and its SetUpTestSuite, so each parameter only looks up its cell.
class OlderLayoutCell : public OlderLayoutCells, public ::testing::WithParamInterface<CellCase> {};

TEST_P(OlderLayoutCell, IsTypedByItsValue)
{
    expectCell(book_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Export, OlderLayoutCell, ::testing::ValuesIn(kValues),
                         korva::testing::ByLabel());

}  // namespace
}  // namespace korva::forms
