/*
 * Tests the two Prompter implementations. ScriptedPrompter, installed by ScriptedPrompterScope for
 * the scope's lifetime, replays answers queued in advance, records each question, and throws
 * UnexpectedPrompt when nothing is queued. QtPrompter shows real dialogs; a timer inspects and
 * clicks the active modal widget while the box runs its own event loop.
 */
#include "platform/ui/language.h"
#include "platform/ui/qt_prompter.h"
#include "platform/ui/scripted_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace korva::ui {
namespace {

TEST(ScriptedPrompter, AnswersInOrderAndRecordsQuestions)
{
    ScriptedPrompterScope prompts;
    // Answers are used in queue order, one for each question.
    prompts->answerMessage(Button::Yes);
    prompts->answerMessage(Button::No);
    prompts->answerSaveFile("/tmp/out.xlsx");
    EXPECT_EQ(messageDlg("Continuar?", MessageKind::Confirmation, Button::Yes | Button::No),
              Button::Yes);
    EXPECT_EQ(messageDlg("De novo?", MessageKind::Confirmation, Button::Yes | Button::No),
              Button::No);
    SaveFileRequest save;
    save.caption = "Salvar";
    EXPECT_EQ(prompter().saveFileName(save), "/tmp/out.xlsx");

    ASSERT_EQ(prompts->messages().size(), 2);
    EXPECT_EQ(prompts->messages()[1].text, "De novo?");
    EXPECT_EQ(prompts->saveRequests().at(0).caption, "Salvar");
    // allAnswersUsed becomes true once every queued answer has been consumed.
    EXPECT_TRUE(prompts->allAnswersUsed());
}

TEST(ScriptedPrompter, UnqueuedQuestionIsAnError)
{
    ScriptedPrompterScope prompts;
    // Messages, save dialogs and modal dialogs alike throw when no answer is queued.
    EXPECT_THROW(showMessage("oi"), UnexpectedPrompt);
    EXPECT_THROW(prompter().saveFileName({}), UnexpectedPrompt);
    QDialog d;
    EXPECT_THROW(prompter().execModal(d), UnexpectedPrompt);
    // A default answer removes the need to queue one for each message.
    prompts->setDefaultMessageAnswer(Button::Ok);
    EXPECT_EQ(messageDlg("ok", MessageKind::Information, Button::Ok), Button::Ok);
}

TEST(ScriptedPrompter, ScopeRestoresPreviousPrompter)
{
    Prompter *before = &prompter();
    {
        ScriptedPrompterScope prompts;
        // While the scope lives, prompter() returns its scripted prompter, and after the scope
        // ends the earlier prompter is back.
        EXPECT_EQ(&prompter(), &*prompts);
    }
    EXPECT_EQ(&prompter(), before);
}

TEST(ScriptedPrompter, ModalScriptRunsWhileDialogIsShown)
{
    ScriptedPrompterScope prompts;
    QDialog dialog;
    dialog.setObjectName("F_Teste");
    bool visibleDuringScript = false;
    // The script receives the dialog while it is shown, and its return value becomes the execModal
    // result.
    prompts->answerModal([&](QDialog &d) {
        visibleDuringScript = d.isVisible();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(prompter().execModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(visibleDuringScript);
    // The dialog is hidden again after the script returns, and its object name is recorded.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(prompts->modalDialogs(), QList<QString>{"F_Teste"});
}

TEST(ScriptedPrompter, PrintAnswerSetsUpPdfPrinter)
{
    QTemporaryDir dir;
    ScriptedPrompterScope prompts;
    // The first answer cancels printing. The second accepts, with a PDF file and pages 2 to 3.
    prompts->answerPrint({false, {}, 0, 0});
    prompts->answerPrint({true, dir.filePath("p.pdf"), 2, 3});
    QPrinter printer;
    PrintRequest request;
    request.maxPage = 5;
    EXPECT_FALSE(prompter().print(printer, request));
    ASSERT_TRUE(prompter().print(printer, request));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 3);
    {
        // Painting on the configured printer writes the PDF file, which must exist afterwards.
        QPainter p(&printer);
        p.drawText(100, 100, "x");
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("p.pdf")));
    // Each request is recorded together with the maxPage it carried.
    EXPECT_EQ(prompts->printRequests().at(1).maxPage, 5);
}

// The real message box: clicking a button returns that button, and the
// caption and button texts follow the active language.
TEST(QtPrompter, MessageBoxReturnsClickedButtonInActiveLanguage)
{
    // Spanish is set before the box opens, so its caption and buttons come out in Spanish.
    // Portuguese is set again afterwards.
    languageDispatcher().setActiveLanguage(LanguageDispatcher::Spanish);
    QString title;
    QStringList texts;
    // Runs inside the message box's event loop: it records the title and button texts, then clicks
    // the Spanish No button.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == "&No")
                b->click();
    });
    QtPrompter qt;
    MessageRequest r;
    r.kind = MessageKind::Confirmation;
    r.text = "¿Seguir?";
    r.buttons = Button::Yes | Button::No;
    EXPECT_EQ(qt.message(r, nullptr), Button::No);
    languageDispatcher().setActiveLanguage(LanguageDispatcher::Portuguese);
    EXPECT_EQ(title, "Confirmar");
    // Checks the Spanish Yes label, and on failure prints every button text.
    EXPECT_TRUE(texts.contains("&Sí")) << texts.join(",").toStdString();
}

// A message of a hidden helper window (the export window's hidden report
// form) opens over the window the user sees, centred on it, and wide enough
// for its whole caption.
TEST(QtPrompter, MessageBoxIsCentredOverItsWindowWithItsWholeCaption)
{
    QWidget shown;
    shown.setGeometry(300, 200, 500, 300);
    shown.show();
    QWidget hidden;
    struct Case {
        const char *label;
        QWidget *parent;
    };
    const Case cases[] = {
        {"the window itself", &shown}, {"a hidden window", &hidden}, {"no window", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with the shown window active, because the box is expected to open over
        // it whatever parent is passed.
        QApplication::setActiveWindow(&shown);  // the window the user works in
        QRect box;
        QString title;
        int captionWidth = 0;
        // The 50 ms delay lets the box be shown and placed before its geometry is read.
        QTimer::singleShot(50, [&] {
            QWidget *w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            box = w->frameGeometry();
            title = w->windowTitle();
            captionWidth =
                QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
            qobject_cast<QMessageBox *>(w)->buttons().value(0)->click();
        });
        QtPrompter qt;
        MessageRequest r;
        r.text = "Ok";
        r.caption = ".:: Processo Concluído ::.";
        qt.message(r, c.parent);
        EXPECT_EQ(title, r.caption);
        // The box centre must lie within 2 pixels (Manhattan distance) of the shown window's
        // centre.
        EXPECT_LE((box.center() - shown.frameGeometry().center()).manhattanLength(), 2)
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        // The box must be more than 60 pixels wider than its caption text.
        EXPECT_GT(box.width(), captionWidth + 60);
    }
}

}  // namespace
}  // namespace korva::ui
