// The export window driven as a person would: keys and clicks offscreen,
// every question and the save dialog answered by the scripted prompter; the
// files it writes read back.
#include "../support/grab.h"
#include "export_fixture.h"
#include "small_report.h"
#include "xlsx_read_back.h"

#include "forms/C_Print_Form5.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/ui/guard.h"
#include "platform/ui/scripted_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace korva::forms {
namespace {

using data::TQuery;
using korva::testing::readBack;
using korva::testing::SmallReport;
using ui::Button;

class ExportWindow : public korva::testing::ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        ui::setExceptionHandler(
            [this](const std::exception &e) { errors_ << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        ui::setExceptionHandler({});
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
        EXPECT_TRUE(prompts_->allAnswersUsed());
    }

    // Opens the window through the report form and runs `body` while it is
    // shown; the window closes with Escape afterwards. Checks that the window
    // and its hidden report form are gone once the call returns.
    void run(const std::function<void(TF_RelatorioExportar &)> &body)
    {
        QPointer<QDialog> window;
        QPointer<TF_Print_Form5> helper;
        prompts_->answerModal([&](QDialog &dialog) {
            auto &w = static_cast<TF_RelatorioExportar &>(dialog);
            window = &w;
            helper = w.F_Print_Form5;
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            body(w);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                            Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible());
            return w.result();
        });
        host_.exportar_relatorio(&query_, &report_.report, 7);
        EXPECT_EQ(prompts_->modalDialogs(), QStringList{QStringLiteral("F_RelatorioExportar")});
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(helper.isNull());
    }
    static void type(QWidget *w, const QString &text)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QTest::keyClicks(w, text);
    }
    static void clickSalvar(TF_RelatorioExportar &w)
    {
        QTest::mouseClick(w.B_Localiza, Qt::LeftButton);
    }
    SmallReport report_{3};
    TF_Print_Form5 host_;
    QStringList errors_;
};

TEST_F(ExportWindow, OpensOnExcelWithTheCallersData)
{
    run([&](TF_RelatorioExportar &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Exportar"));
        EXPECT_EQ(w.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        EXPECT_EQ(w.cxComboFormaExportar->count(), 2);
        EXPECT_EQ(w.B_Localiza->text(), QStringLiteral("Sal&var"));  // "&Sair" holds the S
        EXPECT_TRUE(w.B_Localiza->isVisible());
        EXPECT_FALSE(w.b_detalhe->isVisible());
        EXPECT_FALSE(w.b_imprime->isVisible());
        EXPECT_FALSE(w.b_grafico->isVisible());
        EXPECT_FALSE(w.F_Print_Form5->isVisible());
        EXPECT_EQ(w.Q_Registro, &query_);
        EXPECT_EQ(w.ppRelatorio, &report_.report);
        EXPECT_EQ(w.NumeroTotalColunas, 7);
        EXPECT_EQ(w.caminho->width(), 331);
        testing::saveGrab(w, "export_window");
    });
}

TEST_F(ExportWindow, EmptyPathIsRefusedAndTheCursorGoesToIt)
{
    prompts_->answerMessage(Button::Ok);
    run([&](TF_RelatorioExportar &w) {
        w.cxComboFormaExportar->setFocus();
        clickSalvar(w);
        ASSERT_EQ(prompts_->messages().size(), 1);
        EXPECT_EQ(prompts_->messages()[0].text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, "
                                 "verifique!"));
        EXPECT_EQ(prompts_->messages()[0].kind, ui::MessageKind::Information);
        EXPECT_EQ(QApplication::focusWidget(), w.caminho);
    });
    EXPECT_TRUE(QDir(out_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

// A typed name without extension is written as it stands; each save from
// the window adds one more empty worksheet.
TEST_F(ExportWindow, SpreadsheetGoesToTheTypedNameAndEachSaveAddsASheet)
{
    const QString target = file(QStringLiteral("relatorio"));
    prompts_->answerMessage(Button::No);
    prompts_->answerMessage(Button::No);
    run([&](TF_RelatorioExportar &w) {
        type(w.caminho, target);
        clickSalvar(w);
        EXPECT_EQ(readBack(target).sheets.size(), 2);
        EXPECT_TRUE(w.isVisible());  // the window stays open
        clickSalvar(w);
    });
    const testing::Workbook book = readBack(target);
    EXPECT_EQ(book.sheets.size(), 3);
    EXPECT_EQ(book.cell(1, 1)[0].toString(), QStringLiteral("um"));
    ASSERT_EQ(prompts_->messages().size(), 2);
    EXPECT_EQ(prompts_->messages()[1].caption, QStringLiteral(".:: Processo Concluído ::."));
}

// The save dialog adds its default extension "xlsx" to a bare name; the PDF
// branch then adds ".pdf" to whatever the box holds.
TEST_F(ExportWindow, PdfChosenByKeysGoesToTheDialogsNamePlusPdf)
{
    const QString chosen = file(QStringLiteral("relatorio.xlsx"));
    prompts_->answerSaveFile(QString());  // cancelled: the box keeps its text
    prompts_->answerSaveFile(chosen);
    prompts_->answerMessage(Button::Ok);  // exported
    prompts_->answerMessage(Button::No);  // replace it? no
    run([&](TF_RelatorioExportar &w) {
        type(w.caminho, QStringLiteral("typed"));
        QTest::mouseClick(w.b_arquivo, Qt::LeftButton);
        EXPECT_EQ(w.caminho->text(), QStringLiteral("typed"));
        QTest::mouseClick(w.b_arquivo, Qt::LeftButton);
        EXPECT_EQ(w.caminho->text(), chosen);
        w.cxComboFormaExportar->setFocus();
        QTest::keyClick(w.cxComboFormaExportar, Qt::Key_Down);
        EXPECT_EQ(w.cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
        clickSalvar(w);
        clickSalvar(w);  // the file is there now: asked, answered No
    });
    ASSERT_EQ(prompts_->saveRequests().size(), 2);
    EXPECT_EQ(prompts_->saveRequests()[0].defaultSuffix, QStringLiteral("xlsx"));
    const QString pdf = chosen + QStringLiteral(".pdf");
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(korva::testing::pdfText(pdf).contains(QStringLiteral("Item 3")));
    ASSERT_EQ(prompts_->messages().size(), 2);
    EXPECT_EQ(prompts_->messages()[0].text, QStringLiteral("Relatório exportado com sucesso"));
    EXPECT_TRUE(prompts_->messages()[1].text.startsWith(QStringLiteral("O Arquivo informado")));
}

TEST_F(ExportWindow, PdfFailureReachesTheApplicationsHandler)
{
    run([&](TF_RelatorioExportar &w) {
        w.cxComboFormaExportar->setCurrentIndex(1);
        type(w.caminho, file(QStringLiteral("missing/r")));
        clickSalvar(w);
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].contains(QStringLiteral("missing/r.pdf")))
            << errors_[0].toStdString();
        errors_.clear();
        EXPECT_TRUE(w.isVisible());
    });
}

}  // namespace
}  // namespace korva::forms
