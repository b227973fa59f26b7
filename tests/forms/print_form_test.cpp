/*
 * Tests the base report form's buttons and keys on a window built from it that adds two filter
 * edits and counts the runs of its Visualiza and Imprime handlers. Each run calls a function the
 * test supplies, and most tests use that function to open an event loop inside the running
 * handler, then click and press keys there as a user could during a long run. The fixture shows
 * and activates the window and collects reported exceptions in errors. It also resets the global
 * language afterwards, so the checks that one run at a time goes on, that the guard is released
 * however a run ends, and that Sair closes only after the run all start from the same state. Other
 * tests cover the preview dialog, printer setup and the captions in each language.
 */
#include "../support/grab.h"

#include "forms/C_Print_Form5.h"
#include "forms/U_Preview.h"
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"
#include "platform/ui/scripted_prompter.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace korva::forms {
namespace {

// A report window: two filter edits; both buttons run `run`, which the
// test sets, and every run is counted.
class ReportWindow : public TF_Print_Form5 {
public:
    // The filters sit in ClientArea. Enter moves from Filter1 to Filter2 and from the last filter
    // back to the first, as EnterMovesThroughTheFiltersAndStartsNothing checks.
    ReportWindow()
    {
        auto *layout = new QVBoxLayout(ClientArea);
        layout->addWidget(Filter1 = new QLineEdit(ClientArea));
        layout->addWidget(Filter2 = new QLineEdit(ClientArea));
        FormCreate();
    }
    // runs counts only calls that reach these overrides; the click tests read it to tell which
    // clicks started a run.
    void B_VisualizaClick(QObject *sender) override
    {
        TF_Print_Form5::B_VisualizaClick(sender);
        started(sender);
    }
    void B_ImprimeClick(QObject *sender) override
    {
        TF_Print_Form5::B_ImprimeClick(sender);
        started(sender);
    }
    // running is the depth of runs now on the stack and maxRunning its highest value; two runs at
    // once would show as maxRunning 2.
    void started(QObject *sender)
    {
        ++runs;
        senders << sender;
        maxRunning = std::max(maxRunning, ++running);
        // The destructor lowers running on any exit from started, an exception thrown by run
        // included, so a run that ends in an error does not leave the depth raised.
        struct Down {
            int &n;
            ~Down() { --n; }
        } down{running};
        if (run)
            run(sender);
    }

    QLineEdit *Filter1;
    QLineEdit *Filter2;
    // Set by each test; a null function makes a run do nothing but count.
    std::function<void(QObject *)> run;
    int runs = 0;
    int running = 0;
    int maxRunning = 0;
    QList<QObject *> senders;
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Exceptions the ui layer catches from a handler are collected here instead of being
        // shown, so tests can count them; the lambda captures this, which is why TearDown clears
        // it.
        ui::setExceptionHandler(
            [this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
        // Clicks and keys from QTest need an active window; otherwise the window fails to start
        // the test.
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void TearDown() override
    {
        ui::setExceptionHandler({});
        // The Languages tests change the global dispatcher; Portuguese is set back so the other
        // tests see the same texts.
        ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    }
    // Runs `inside` from an event loop of the running handler, then ends it.
    static void nestedLoop(const std::function<void()> &inside)
    {
        // The zero-delay timer fires only once loop.exec() is running, so inside runs while the
        // calling handler is still on the stack, which is how clicks during a long run are
        // simulated; quit then lets the handler return.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            inside();
            loop.quit();
        });
        loop.exec();
    }

    ui::ScriptedPrompterScope prompter;
    ReportWindow w;
    QStringList errors;
};

// A click on either button while a run started by either button goes on.
struct NestedClickCase {
    const char *name;
    bool firstIsVisualiza;
    bool secondIsVisualiza;
};

class NestedClick : public PrintFormTest, public ::testing::WithParamInterface<NestedClickCase> {};

// While the first run goes on, two clicks on the second button start nothing, BotaoClicado stays
// true inside the run and is cleared after it, and a click once the form is idle again runs
// normally.
TEST_P(NestedClick, StartsNothingWhileARunGoesOn)
{
    const NestedClickCase &c = GetParam();
    QToolButton *second = c.secondIsVisualiza ? w.B_Visualiza : w.B_Imprime;
    bool flagSeenInside = false;
    w.run = [&](QObject *) {
        // Only the first run nests; the run started at the end of the test returns at once.
        if (w.runs > 1)
            return;
        flagSeenInside = w.BotaoClicado;
        nestedLoop([&] {
            QTest::mouseClick(second, Qt::LeftButton);
            QTest::mouseClick(second, Qt::LeftButton);
        });
    };
    QTest::mouseClick(c.firstIsVisualiza ? w.B_Visualiza : w.B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(flagSeenInside);
    EXPECT_EQ(w.runs, 1);
    EXPECT_FALSE(w.BotaoClicado);
    EXPECT_TRUE(errors.isEmpty());
    QTest::mouseClick(second, Qt::LeftButton);  // idle again: this one runs
    EXPECT_EQ(w.runs, 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, NestedClick,
                         ::testing::Values(NestedClickCase{"visualiza_then_imprime", true, false},
                                           NestedClickCase{"imprime_then_visualiza", false, true},
                                           NestedClickCase{"visualiza_twice", true, true},
                                           NestedClickCase{"imprime_twice", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// How a run ends, and the click after it.
struct EndCase {
    const char *name;
    std::function<void()> body;
    int errors;
};

class RunEnd : public PrintFormTest, public ::testing::WithParamInterface<EndCase> {};

// However the first run ends, BotaoClicado is cleared and the next click runs. An error reaches
// the exception handler once; the silent abort reports nothing.
TEST_P(RunEnd, ReleasesTheGuardForTheNextClick)
{
    w.run = [&](QObject *) {
        // The body runs only in the first run, so the second click checks only that the form is
        // idle again.
        if (w.runs == 1)
            GetParam().body();
    };
    QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
    EXPECT_FALSE(w.BotaoClicado);
    EXPECT_EQ(errors.size(), GetParam().errors);
    QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(w.runs, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEnd,
    ::testing::Values(EndCase{"normally", [] {}, 0},
                      EndCase{"with_an_error",
                              [] { throw std::runtime_error("ORA-00942: table missing"); }, 1},
                      EndCase{"with_the_silent_abort", [] { ui::abortSilently(); }, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// With both child handlers set, each click goes to the shared handler with its button as sender,
// and the ReportWindow overrides are never reached, so runs stays 0.
TEST_F(PrintFormTest, OneHandlerForBothButtonsGetsTheClickedButton)
{
    int imprimeRuns = 0;
    QList<QObject *> senders;
    w.EventoVisualizaFilho = [&](QObject *sender) {
        ++imprimeRuns;
        senders << sender;
    };
    w.EventoImprimeFilho = w.EventoVisualizaFilho;
    QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(imprimeRuns, 2);
    EXPECT_EQ(senders, (QList<QObject *>{w.B_Visualiza, w.B_Imprime}));
    EXPECT_EQ(w.runs, 0);
}

// Clicking moves focus off Filter2, so its editingFinished fires before the handler runs.
TEST_F(PrintFormTest, ClickTakesTheFocusSoTheFilterFinishesFirst)
{
    QStringList order;
    w.Filter2->setFocus();
    QTest::keyClicks(w.Filter2, QStringLiteral("12"));
    QObject::connect(w.Filter2, &QLineEdit::editingFinished, [&] { order << "filter exit"; });
    w.run = [&](QObject *) { order << "run"; };
    QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(order, (QStringList{"filter exit", "run"}));
}

// Return and Enter both move focus; from the last filter it goes back to the first, and neither
// key starts a run or closes the window.
TEST_F(PrintFormTest, EnterMovesThroughTheFiltersAndStartsNothing)
{
    w.Filter1->setFocus();
    QTest::keyClick(w.Filter1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Filter2);
    QTest::keyClick(w.Filter2, Qt::Key_Enter);  // the last filter
    EXPECT_EQ(QApplication::focusWidget(), w.Filter1);
    EXPECT_EQ(w.runs, 0);
    EXPECT_TRUE(w.isVisible());
}

// Sair clicked during a run leaves the window shown until the run returns; Escape never closes it,
// whether a run is going on or not, and it keeps the filter's text.
TEST_F(PrintFormTest, SairClosesAfterARunningHandlerAndEscapeNever)
{
    bool visibleAfterSair = false;
    w.run = [&](QObject *) {
        nestedLoop([&] {
            w.Filter1->setFocus();
            QTest::keyClick(w.Filter1, Qt::Key_Escape);
            QTest::mouseClick(w.B_Sair, Qt::LeftButton);
            visibleAfterSair = w.isVisible();
        });
    };
    QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(visibleAfterSair);
    // QTRY_VERIFY processes events until the window closes or the wait times out.
    QTRY_VERIFY(!w.isVisible());
    EXPECT_EQ(w.runs, 1);

    w.show();  // idle: Escape leaves the window and its filters as they are
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Filter1->setFocus();
    w.Filter1->setText(QStringLiteral("kept"));
    QTest::keyClick(w.Filter1, Qt::Key_Escape);
    QTest::keyClick(w.Filter1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Filter1->text(), QStringLiteral("kept"));
    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// Keys and clicks in any order: a run's handler may meet any of them from
// its event loop. Never two runs at once, never an error.
TEST_F(PrintFormTest, KeysAndClicksInAnyOrder)
{
    // A fixed seed gives the same sequence of actions each time, so a failure can be repeated.
    QRandomGenerator random(20261215);
    std::function<void()> act = [&] {
        // Six actions: a click on either button, Return on whatever has focus, Escape on Filter2,
        // a double click on Imprime, or focus back to Filter1.
        switch (random.bounded(6)) {
        case 0:
            QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
            break;
        case 2:
            if (QWidget *f = QApplication::focusWidget())
                QTest::keyClick(f, Qt::Key_Return);
            break;
        case 3:
            QTest::keyClick(w.Filter2, Qt::Key_Escape);
            break;
        case 4:
            QTest::mouseDClick(w.B_Imprime, Qt::LeftButton);
            break;
        default:
            w.Filter1->setFocus();
            break;
        }
    };
    int depth = 0;
    w.run = [&](QObject *) {
        ++depth;
        // Each run performs three more actions from inside itself; any button click among them
        // must start nothing while the run goes on.
        nestedLoop([&] {
            for (int i = 0; i < 3; ++i)
                act();
        });
        --depth;
    };
    for (int i = 0; i < 300; ++i) {
        // If the window is no longer shown, pending events are handled and it is shown and
        // activated again so later clicks reach it.
        if (!w.isVisible()) {
            QCoreApplication::processEvents();
            w.show();
            w.activateWindow();
        }
        act();
    }
    // More than 10 runs makes sure the guard was tested against real runs, and maxRunning 1 means
    // no run ever started inside another.
    EXPECT_GT(w.runs, 10);
    EXPECT_EQ(w.maxRunning, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PrintFormTest, PreviewShowsTheReportInAPreviewWindowAndReleasesIt)
{
    report::Report rep(QStringLiteral("rep"));
    report::TablePipeline data(QStringLiteral("data"), QStringList{QStringLiteral("ITEM")});
    data.addRow({QStringLiteral("x")});
    rep.setPipeline(&data);
    QString shownName;
    // The scripted answer runs while the preview dialog is modal, so it sees F_Preview set; after
    // Preview returns, the same pointer is back to null.
    prompter->answerModal([&](QDialog &) {
        shownName = F_Preview ? F_Preview->objectName() : QString();
        return int(QDialog::Accepted);
    });
    w.Preview(w.B_Visualiza, &rep);
    EXPECT_EQ(shownName, QStringLiteral("F_Preview"));
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(prompter->modalDialogs(), QList<QString>{QStringLiteral("F_Preview")});
}

TEST_F(PrintFormTest, PrinterSetUpAsksForPrinterAndPageRange)
{
    // One scripted answer for the print-setup request that B_ConfiguraClick makes; a null sender
    // is accepted.
    prompter->answerPrint({false, {}, 0, 0});
    w.B_ConfiguraClick(nullptr);
    ASSERT_EQ(prompter->printRequests().size(), 1);
    EXPECT_TRUE(prompter->printRequests()[0].allowPageRange);
}

// The base's texts in the dispatcher's language, also the message dialogs'.
struct LanguageCase {
    int language;
    const char *grabName;
    const char *caption, *visualiza, *imprime, *sair, *visualizaHint, *imprimeHint, *sairHint;
    const char *warning, *yes, *cancel;
};

class Languages : public PrintFormTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Languages, CaptionsHintsAndMessagesFollowTheDispatcher)
{
    const LanguageCase &c = GetParam();
    // Switching the language retitles the window that is already open, not only new ones.
    ASSERT_TRUE(ui::languageDispatcher().setActiveLanguage(c.language));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(w.B_Visualiza->text(), QString::fromUtf8(c.visualiza));
    EXPECT_EQ(w.B_Imprime->text(), QString::fromUtf8(c.imprime));
    EXPECT_EQ(w.B_Sair->text(), QString::fromUtf8(c.sair));
    EXPECT_EQ(w.B_Visualiza->toolTip(), QString::fromUtf8(c.visualizaHint));
    EXPECT_EQ(w.B_Imprime->toolTip(), QString::fromUtf8(c.imprimeHint));
    EXPECT_EQ(w.B_Sair->toolTip(), QString::fromUtf8(c.sairHint));
    EXPECT_EQ(w.B_Exportar->text(), QStringLiteral("E&xportar"));  // never translated
    // A window created after the switch starts in the new language as well.
    ReportWindow fresh;  // a window created in the language
    EXPECT_EQ(fresh.B_Sair->text(), QString::fromUtf8(c.sair));
    testing::saveGrab(w, c.grabName);

    // A message box of the running report, through the Qt prompter.
    std::unique_ptr<ui::Prompter> scripted = ui::setPrompter(nullptr);
    QString title, yes, cancel;
    // The zero-delay timer fires inside the modal loop of messageDlg, so the box is the active
    // modal widget by then; buttons with YesRole fill yes, all others fill cancel, and reject
    // closes the box.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            (box->buttonRole(b) == QMessageBox::YesRole ? yes : cancel) = b->text();
        box->reject();
    });
    ui::messageDlg(QStringLiteral("?"), ui::MessageKind::Warning,
                   ui::Button::Yes | ui::Button::Cancel, &w);
    // The scripted prompter is put back for the rest of the test and the fixture's scope.
    ui::setPrompter(std::move(scripted));
    EXPECT_EQ(title, QString::fromUtf8(c.warning));
    EXPECT_EQ(yes, QString::fromUtf8(c.yes));
    EXPECT_EQ(cancel, QString::fromUtf8(c.cancel));
}

// In Portuguese and English alike, the message box shows "Warning", "&Yes" and "Cancel"; only
// Spanish changes them. grabName also names each test instance.
INSTANTIATE_TEST_SUITE_P(
    Dispatcher, Languages,
    ::testing::Values(LanguageCase{1, "F_Print_Form5_pt", "Relatorio", "&Visualiza", "&Imprime",
                                   "&Sair", "Exibir o relatório em vídeo", "Imprimir o relatório",
                                   "Fechar a janela", "Warning", "&Yes", "Cancel"},
                      LanguageCase{2, "F_Print_Form5_es", "Reporte", "&Ver", "&Imprime", "&Salir",
                                   "Vea el informe en video", "Imprimir el informe",
                                   "Cierre la ventana", "Advertencia", "&Sí", "Cancelar"},
                      LanguageCase{3, "F_Print_Form5_en", "Report", "&View", "&Print", "E&xit",
                                   "View the report on video", "Print the report",
                                   "Close the window", "Warning", "&Yes", "Cancel"}),
    [](const auto &info) { return std::string(info.param.grabName); });

}  // namespace
}  // namespace korva::forms
