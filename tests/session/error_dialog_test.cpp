/*
 * Drives TF_Erro's Translate along two paths. An ordinary error opens the error dialog with the
 * database's translated text and keeps the raw text. A message containing the upper-case marker
 * CTB_ONLINE opens the accounting inconsistency window instead. The fixture installs a factory so
 * that Translate gets a Window that wraps the real inconsistency form, records what it shows into
 * the fixture and can be made to throw. Rows in PENDENCIA_CONTABILIZACAO feed the accounting path,
 * and afterwards both accounting tables end empty, even when showing fails; the later tests check
 * the inconsistency form on its own in each language.
 */
#include "session_fixture.h"

#include "erpdb/error_messages.h"
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/database_error.h"
#include "platform/ui/prompter.h"
#include "platform/ui/scripted_prompter.h"
#include "session/U_Erro.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

#include "forms/C_Form5.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_footer.h"
#include "platform/ui/language.h"

namespace korva::testing {
namespace {

using session::TF_Erro;

class ErrorDialogTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Every inconsistency window Translate asks for is a Window bound to this fixture.
        erro.setInconsistencyWindowFactory(
            [this]() -> std::unique_ptr<session::InconsistencyWindow> {
                return std::make_unique<Window>(this);
            });
    }

    // The real inconsistency window, watched by the test.
    struct Window : session::InconsistencyWindow {
        explicit Window(ErrorDialogTest *t) : test(t) {}
        void reopen() override { form.reopen(); }
        int rowCount() const override { return form.rowCount(); }
        // Rows, footer and company are recorded before showing so they stay readable once the form
        // is gone; with failWhenShown the throw comes after the grab and before the modal run.
        void showModal() override
        {
            test->shownRows = form.rowCount();
            test->shownFooter = form.footerTotal();
            test->shownCompany = form.sEmpresaContabil;
            form.show();
            saveGrab(form, "F_ProcessarContabilizacaoInconsistencia");
            if (test->failWhenShown)
                throw data::DatabaseError(
                    QStringLiteral("ORA-03113: end-of-file on communication channel"));
            // Runs through the scripted prompter, so the answer the test queued ends the modal
            // run.
            ui::prompter().execModal(form);
        }
        ErrorDialogTest *test;
        forms::TF_ProcessarContabilizacaoInconsistencia form;
    };

    // Inserts rows keyed 1 to rows for company 2, the input the accounting path lists.
    void addPending(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            exec(
                QStringLiteral(
                    "INSERT INTO KORVA_FIS.PENDENCIA_CONTABILIZACAO (USUARIO, CODIGO_EMPRESA, DATA, CHAVE, "
                    "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES ('KORVA', 2, SYSDATE, %1, 'NF SAIDA', "
                    "'DOC%1', 'Categoria sem objeto de custo')")
                    .arg(i));
    }
    int recorded()
    {
        return scalar(
                   QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"))
            .toInt();
    }
    int pending()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.PENDENCIA_CONTABILIZACAO"))
            .toInt();
    }

    ui::ScriptedPrompterScope prompter;
    TF_Erro erro;
    // -1 means showModal was never called.
    int shownRows = -1;
    QString shownFooter;
    QString shownCompany;
    // Makes showModal throw ORA-03113 after the window is shown.
    bool failWhenShown = false;
};

TEST_F(ErrorDialogTest, OrdinaryErrorShowsTheDatabasesTextAndKeepsTheRawOne)
{
    const QString raw =
        QStringLiteral("ORA-00001: unique constraint (KORVA_VEN.PK_PEDIDO) violated");
    QString shownWhileOpen;
    prompter->answerModal([&](QDialog &d) {
        // The dialog's text is read while it is still open.
        shownWhileOpen = static_cast<TF_Erro &>(d).Memo1->toPlainText();
        saveGrab(d, "F_Erro");
        return int(QDialog::Accepted);
    });
    erro.Translate(nullptr, data::DatabaseError(raw));

    // mensagemErro gives the translated text, which differs from the raw ORA text.
    EXPECT_EQ(shownWhileOpen, erpdb::mensagemErro(raw));
    EXPECT_NE(shownWhileOpen, raw);
    EXPECT_EQ(erro.sMensagemTecnica, raw);
    EXPECT_EQ(prompter->modalDialogs(), QList<QString>{QStringLiteral("F_Erro")});

    // The copy puts the shown text and then the technical text, each under its own header line,
    // separated by three newlines.
    erro.Copiarinformaestcnicas1Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\n") + shownWhileOpen
                  + QStringLiteral("\n\n\n") + QStringLiteral("****** Mensagem Técnica ******\n")
                  + raw + u'\n');
}

TEST_F(ErrorDialogTest, FailingTranslationShowsTheRawMessage)
{
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    // With an empty DATABASE NAME the translation cannot connect, and Translate shows the message
    // as given.
    module->Database1->setParams({QStringLiteral("DATABASE NAME=")});  // cannot connect
    erro.Translate(QStringLiteral("ORA-01722: invalid number"));
    EXPECT_EQ(erro.Memo1->toPlainText(), QStringLiteral("ORA-01722: invalid number"));
}

TEST_F(ErrorDialogTest, LowerCaseMarkerIsAnOrdinaryError)
{
    addPending(2);
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    // Lower case does not match the marker, so this takes the ordinary path: one F_Erro dialog, no
    // window, pending rows kept.
    erro.Translate(QStringLiteral("falha em ctb_online"));
    EXPECT_EQ(prompter->modalDialogs().size(), 1);
    EXPECT_EQ(shownRows, -1);
    EXPECT_EQ(pending(), 2);
}

TEST_F(ErrorDialogTest, AccountingErrorRecordsListsAndClears)
{
    addPending(3);
    // Makes company 2 current, the company the pending rows were inserted with.
    module->SetEmpresa(2);
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    erro.Translate(
        QStringLiteral("ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: 3 inconsistência(s)"));

    EXPECT_EQ(shownRows, 3);
    EXPECT_EQ(shownFooter, QStringLiteral("Total:3"));
    // shownCompany is the form's sEmpresaContabil, the name the fixture data gives company 2.
    EXPECT_EQ(shownCompany, QStringLiteral("FRIGORíFICO áVILA LTDA"));
    EXPECT_EQ(prompter->modalDialogs(),
              QList<QString>{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    // Once the window closes, neither accounting table keeps any rows.
    EXPECT_EQ(recorded(), 0);
    EXPECT_EQ(pending(), 0);
    EXPECT_TRUE(erro.sMensagemTecnica.isEmpty());  // the error dialog was not used
}

TEST_F(ErrorDialogTest, AccountingErrorWithoutRowsShowsNothing)
{
    // The marker may sit inside other text; with no pending rows nothing is shown, not even a
    // message.
    erro.Translate(QStringLiteral("xxCTB_ONLINExx"));
    EXPECT_EQ(shownRows, -1);
    EXPECT_TRUE(prompter->modalDialogs().isEmpty());
    EXPECT_TRUE(prompter->messages().isEmpty());
}

TEST_F(ErrorDialogTest, ClearingRunsWhenShowingTheWindowFails)
{
    addPending(1);
    failWhenShown = true;
    // The error thrown while showing reaches the caller, yet both tables have still been cleared.
    EXPECT_THROW(erro.Translate(QStringLiteral("CTB_ONLINE")), data::DatabaseError);
    EXPECT_EQ(recorded(), 0);
    EXPECT_EQ(pending(), 0);
}

TEST_F(ErrorDialogTest, InconsistencyListCutsLongDescriptionsAndPrintsThemWhole)
{
    const QString longText = QString(300, u'x');
    exec(
        QStringLiteral(
            "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
            "DOCUMENTO, DESCRICAO_ERRO) VALUES (1, SYSDATE, 1, 'E', 'D', '%1')")
            .arg(longText));
    forms::TF_ProcessarContabilizacaoInconsistencia form;
    ASSERT_EQ(form.rowCount(), 1);
    // DESCRICAO is cut to 250 of the 300 characters while DESCRICAO_ERRO keeps them all.
    EXPECT_EQ(form.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO")).asString().size(),
              250);
    EXPECT_EQ(form.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString(),
              longText);
    // The grid's last column shows the cut text.
    const int lastColumn = 5;
    EXPECT_EQ(form.cxGrid1DBTableView1->model()->index(0, lastColumn).data().toString().size(),
              250);
}

// The window on its base: the inherited close button, keys and creation
// step, the grid on the query the printed list prints, the count under
// "Empresa"; the same in every language (it has no translations).
class InconsistencyWindowTest : public ErrorDialogTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(InconsistencyWindowTest, KeysGridAndFooter)
{
    // The parameter is a language id from 1 to 3.
    ASSERT_TRUE(ui::languageDispatcher().setActiveLanguage(GetParam()));
    for (int i = 1; i <= 3; ++i)
        exec(
            QStringLiteral(
                "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, "
                "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, TO_DATE('2024-03-0%1 10:30:00', "
                "'YYYY-MM-DD HH24:MI:SS'), %1, 'NF SAIDA', 'DOC%1', 'Categoria sem objeto de custo')")
                .arg(i));
    forms::TF_ProcessarContabilizacaoInconsistencia form;
    forms::TF_Single_Form5 &base = form;
    EXPECT_EQ(base.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(form.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    // The period text has exactly one ' a ' between its two ends.
    EXPECT_EQ(form.sPeriodoContabil.count(QStringLiteral(" a ")), 1);
    form.show();
    form.activateWindow();
    // The key presses below need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    grid::DataGrid *g = form.cxGrid1DBTableView1;
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Espécie"));
    // The date column shows day/month/year with seconds, the same in every language.
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QStringLiteral("01/03/2024 10:30:00"));
    EXPECT_EQ(g->model()->index(2, 4).data().toString(), QStringLiteral("DOC3"));
    EXPECT_EQ(form.footerTotal(), QStringLiteral("Total:3"));
    // The footer's total cell must line up with the grid's first column: the same left edge once
    // both are mapped into footer coordinates, and the same width.
    const QRect footerCell = form.cxGrid1Footer->cellRect(0);
    const int columnLeft =
        form.cxGrid1Footer
            ->mapFromGlobal(g->viewport()->mapToGlobal(QPoint(g->columnViewportPosition(0), 0)))
            .x();
    EXPECT_EQ(footerCell.left(), columnLeft);
    EXPECT_EQ(footerCell.width(), g->columnWidth(0));
    form.reopen();  // the caller reopens after creating the window
    EXPECT_EQ(form.footerTotal(), QStringLiteral("Total:3"));

    // Index 0 is unused so that the language id indexes the names directly.
    const char *names[] = {"", "F_ProcessarContabilizacaoInconsistencia_pt",
                           "F_ProcessarContabilizacaoInconsistencia_es",
                           "F_ProcessarContabilizacaoInconsistencia_en"};
    saveGrab(form, names[GetParam()]);

    g->setFocus();
    // Return on column 5, the last, wraps the selection back to column 0 and keeps focus in the
    // grid.
    g->setSelectedColumn(5);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->selectedColumn(), 0);
    EXPECT_EQ(QApplication::focusWidget(), g);
    // Escape closes the window through the key handling inherited from its base.
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Restores Portuguese so that later tests start from the default language.
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
}

INSTANTIATE_TEST_SUITE_P(Languages, InconsistencyWindowTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace korva::testing
