// Bad places and too much data for the three exports of the report form.
// Each place is tried with exportar_excel2 (its failure message), exportar_excel
// and exportar_pdf (their errors reach the caller); a failure never leaves a
// file, nor anything else, behind. Texts and values that a worksheet cannot
// hold as they are have their own cell tables (spreadsheet_export_test.cpp,
// print_form_export_test.cpp).
#include "../support/case_name.h"
#include "export_fixture.h"
#include "small_report.h"
#include "xlsx_read_back.h"

#include "forms/C_Print_Form5.h"
#include "forms/internal/spreadsheet_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace korva::forms {
namespace {

using korva::testing::contents;
using korva::testing::pdfText;
using korva::testing::readBack;
using korva::testing::writeFile;
using korva::testing::SmallReport;
using ui::Button;

const QString kFailure = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");

struct PlaceCase {
    const char *label;
    // Prepares the place for a file called `name` in `dir` and gives its path.
    QString (*place)(const QString &dir, const QString &name);
    bool writable;
    bool existingFileHeldOpen;
};

const PlaceCase kPlaces[] = {
    {"missing_folder",
     [](const QString &dir, const QString &name) {
         return dir + QStringLiteral("/missing/") + name;
     },
     false, false},
    {"file_where_a_folder_should_be",
     [](const QString &dir, const QString &name) {
         writeFile(dir + QStringLiteral("/plain"), "x");
         return dir + QStringLiteral("/plain/") + name;
     },
     false, false},
    // the machine's tests run as root, whom no permission bit stops; /proc
    // takes no new files from anybody
    {"folder_nobody_may_write_in",
     [](const QString &, const QString &name) { return QStringLiteral("/proc/korva-") + name; },
     false, false},
    {"name_of_a_folder",
     [](const QString &dir, const QString &name) {
         QDir(dir).mkdir(name);
         return dir + u'/' + name;
     },
     false, false},
    {"non_ascii_name",
     [](const QString &dir, const QString &name) {
         return dir + QStringLiteral("/relatório de ação ñ ü 日本 ") + name;
     },
     true, false},
    // another program holding the file does not stop it from being
    // replaced; that program keeps reading what it opened
    {"existing_file_held_open",
     [](const QString &dir, const QString &name) {
         writeFile(dir + u'/' + name, "old");
         return dir + u'/' + name;
     },
     true, true},
};

class BadPlace : public korva::testing::ExportFixture,
                 public ::testing::WithParamInterface<PlaceCase> {
protected:
    // What the folder holds, files and folders, hidden ones too.
    QStringList listing() const
    {
        return QDir(out_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_P(BadPlace, GivesTheMessageOrErrorAndNeverAPartialFile)
{
    const PlaceCase &c = GetParam();
    SmallReport report(3);
    TF_Print_Form5 form;
    const QString excel2 = c.place(out_.path(), QStringLiteral("a.xlsx"));
    const QString excel = c.place(out_.path(), QStringLiteral("b.xlsx"));
    const QString pdf = c.place(out_.path(), QStringLiteral("c.pdf"));
    const QStringList before = listing();
    std::vector<std::unique_ptr<QFile>> holders;
    if (c.existingFileHeldOpen) {
        for (const QString &path : {excel2, excel, pdf}) {
            holders.push_back(std::make_unique<QFile>(path));
            ASSERT_TRUE(holders.back()->open(QIODevice::ReadOnly));
        }
    }

    prompts_->answerMessage(c.writable ? Button::No : Button::Ok);  // open it? / failure
    form.exportar_excel2(query_, excel2);
    ASSERT_EQ(prompts_->messages().size(), 1);
    EXPECT_EQ(prompts_->messages()[0].text == kFailure, !c.writable);

    if (c.writable) {
        for (int i = 0; i < 2; ++i) {
            if (c.existingFileHeldOpen)
                prompts_->answerMessage(Button::Yes);  // replace it
            prompts_->answerMessage(Button::Ok);       // exported
        }
        form.exportar_excel(query_, excel, 0);
        form.exportar_pdf(report.report, pdf);
        EXPECT_TRUE(prompts_->allAnswersUsed());
        EXPECT_EQ(readBack(excel2).cell(2, 1)[0].toString(), QStringLiteral("dois"));
        EXPECT_EQ(readBack(excel).cell(2, 1)[0].toString(), QStringLiteral("dois"));
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Item 3")));
        for (const auto &holder : holders)
            EXPECT_EQ(holder->readAll(), QByteArray("old"));
        EXPECT_EQ(listing().size(), before.size() + (c.existingFileHeldOpen ? 0 : 3));
        return;
    }
    EXPECT_THROW(form.exportar_excel(query_, excel, 0), SpreadsheetError);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A folder that is missing (or a file) is said in the user's words
    // before anything is generated; other failures are the writer's error.
    prompts_->answerMessage(Button::Ok);
    bool threw = false;
    try {
        form.exportar_pdf(report.report, pdf);
    } catch (const std::exception &) {
        threw = true;
    }
    const bool told = prompts_->messages().size() == 2
                      && prompts_->messages()[1].text.contains(QDir::toNativeSeparators(pdf));
    EXPECT_NE(threw, told);
    for (const QString &path : {excel2, excel, pdf})
        EXPECT_FALSE(QFileInfo(path).isFile()) << path.toStdString();
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Export, BadPlace, ::testing::ValuesIn(kPlaces), korva::testing::ByLabel());

class ExportLimits : public korva::testing::ExportFixture {};

// A report without rows prints one blank page.
TEST_F(ExportLimits, AnEmptyReportIsAPdfOfOneBlankPage)
{
    SmallReport report(0);
    TF_Print_Form5 form;
    prompts_->answerMessage(Button::Ok);
    const QString pdf = file(QStringLiteral("empty.pdf"));
    form.exportar_pdf(report.report, pdf);
    EXPECT_TRUE(contents(pdf).startsWith("%PDF-"));
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(u'\f'), 1);  // pdftotext ends each page with a form feed
    EXPECT_TRUE(text.trimmed().isEmpty()) << text.toStdString();
    EXPECT_EQ(prompts_->messages().size(), 1);
}

// One record more than a worksheet's rows below the heading: both
// spreadsheet layouts refuse it before writing, with a message that says so,
// and an existing file stays as it was.
TEST_F(ExportLimits, MoreRecordsThanAWorksheetHoldsWriteNothing)
{
    {
        // a million rows come faster straight from SQLite
        QSqlDatabase c =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        c.setDatabaseName(db_.database().params().value(0).section(u'=', 1));
        ASSERT_TRUE(c.open());
        QSqlQuery fill(c);
        ASSERT_TRUE(fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL "
                                             "SELECT i + 1 FROM n WHERE i < %1) "
                                             "INSERT INTO T (ID) SELECT i FROM n")
                                  .arg(kWorksheetRows)));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    query_.close();
    query_.open();
    ASSERT_EQ(query_.recordCount(), kWorksheetRows);

    const QString excel2 = file(QStringLiteral("a.xlsx"));
    const QString excel = file(QStringLiteral("b.xlsx"));
    writeFile(excel2, "old");
    writeFile(excel, "old");
    const QString says = QStringLiteral("O relatório tem mais registros do que uma planilha "
                                        "comporta (1048575). Nenhum arquivo foi gravado.");
    TF_Print_Form5 form;
    prompts_->answerMessage(Button::Ok);
    form.exportar_excel2(query_, excel2);
    ASSERT_EQ(prompts_->messages().size(), 1);
    EXPECT_EQ(prompts_->messages()[0].text, says);
    prompts_->answerMessage(Button::Yes);  // replace it
    try {
        form.exportar_excel(query_, excel, 0);
        ADD_FAILURE() << "no error";
    } catch (const TooManyRows &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), says);
    }
    EXPECT_EQ(contents(excel2), QByteArray("old"));
    EXPECT_EQ(contents(excel), QByteArray("old"));
    EXPECT_EQ(query_.recNo(), 1);  // refused before the first record was written
}

}  // namespace
}  // namespace korva::forms
