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

namespace korva::testing {
namespace {

using session::TF_Erro;

class ErrorDialogTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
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
        void showModal() override
        {
            test->shownRows = form.rowCount();
            test->shownFooter = form.FooterTotal->text();
            test->shownCompany = form.sEmpresaContabil;
            form.show();
            saveGrab(form, "F_ProcessarContabilizacaoInconsistencia");
            if (test->failWhenShown)
                throw data::DatabaseError(
                    QStringLiteral("ORA-03113: end-of-file on communication channel"));
            ui::prompter().execModal(form);
        }
        ErrorDialogTest *test;
        forms::TF_ProcessarContabilizacaoInconsistencia form;
    };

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
    int shownRows = -1;
    QString shownFooter;
    QString shownCompany;
    bool failWhenShown = false;
};

TEST_F(ErrorDialogTest, OrdinaryErrorShowsTheDatabasesTextAndKeepsTheRawOne)
{
    const QString raw =
        QStringLiteral("ORA-00001: unique constraint (KORVA_VEN.PK_PEDIDO) violated");
    QString shownWhileOpen;
    prompter->answerModal([&](QDialog &d) {
        shownWhileOpen = static_cast<TF_Erro &>(d).Memo1->toPlainText();
        saveGrab(d, "F_Erro");
        return int(QDialog::Accepted);
    });
    erro.Translate(nullptr, data::DatabaseError(raw));

    EXPECT_EQ(shownWhileOpen, erpdb::mensagemErro(raw));
    EXPECT_NE(shownWhileOpen, raw);
    EXPECT_EQ(erro.sMensagemTecnica, raw);
    EXPECT_EQ(prompter->modalDialogs(), QList<QString>{QStringLiteral("F_Erro")});

    erro.Copiarinformaestcnicas1Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\n") + shownWhileOpen
                  + QStringLiteral("\n\n\n") + QStringLiteral("****** Mensagem Técnica ******\n")
                  + raw + u'\n');
}

TEST_F(ErrorDialogTest, FailingTranslationShowsTheRawMessage)
{
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    module->Database1->setParams({QStringLiteral("DATABASE NAME=")});  // cannot connect
    erro.Translate(QStringLiteral("ORA-01722: invalid number"));
    EXPECT_EQ(erro.Memo1->toPlainText(), QStringLiteral("ORA-01722: invalid number"));
}

TEST_F(ErrorDialogTest, LowerCaseMarkerIsAnOrdinaryError)
{
    addPending(2);
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    erro.Translate(QStringLiteral("falha em ctb_online"));
    EXPECT_EQ(prompter->modalDialogs().size(), 1);
    EXPECT_EQ(shownRows, -1);
    EXPECT_EQ(pending(), 2);
}

TEST_F(ErrorDialogTest, AccountingErrorRecordsListsAndClears)
{
    addPending(3);
    module->SetEmpresa(2);
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    erro.Translate(
        QStringLiteral("ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: 3 inconsistência(s)"));

    EXPECT_EQ(shownRows, 3);
    EXPECT_EQ(shownFooter, QStringLiteral("Total:3"));
    EXPECT_EQ(shownCompany, QStringLiteral("FRIGORíFICO áVILA LTDA"));
    EXPECT_EQ(prompter->modalDialogs(),
              QList<QString>{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    EXPECT_EQ(recorded(), 0);
    EXPECT_EQ(pending(), 0);
    EXPECT_TRUE(erro.sMensagemTecnica.isEmpty());  // the error dialog was not used
}

TEST_F(ErrorDialogTest, AccountingErrorWithoutRowsShowsNothing)
{
    erro.Translate(QStringLiteral("xxCTB_ONLINExx"));
    EXPECT_EQ(shownRows, -1);
    EXPECT_TRUE(prompter->modalDialogs().isEmpty());
    EXPECT_TRUE(prompter->messages().isEmpty());
}

TEST_F(ErrorDialogTest, ClearingRunsWhenShowingTheWindowFails)
{
    addPending(1);
    failWhenShown = true;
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
    EXPECT_EQ(form.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO")).asString().size(),
              250);
    EXPECT_EQ(form.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString(),
              longText);
    const int lastColumn = 5;
    EXPECT_EQ(form.cxGrid1DBTableView1->model()->index(0, lastColumn).data().toString().size(),
              250);
}

}  // namespace
}  // namespace korva::testing
