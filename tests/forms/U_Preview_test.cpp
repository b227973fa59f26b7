/*
 * Drives the report preview dialog TF_Preview over a small four-page report through a scripted
 * prompter that answers its modal showing and its print dialogs. The fixture's run() registers the
 * body as the answer to the modal dialog, then calls Execute, so each body runs inside the
 * dialog's modal loop once generation has finished. The tests cover the zoom list, the go-to-page
 * box and the navigation buttons, keys typed in the box that move the pages, menu shortcuts and
 * the popup menu, printing into PDF files whose page counts pdfinfo reads, the regeneration that
 * the box's first use causes, and how generation errors reach the application's exception handler.
 */
#include "forms/U_Preview.h"

#include "lookup/NumEdit.h"
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"
#include "platform/report/viewer/viewer.h"
#include "platform/ui/guard.h"
#include "platform/ui/scripted_prompter.h"

#include "../support/case_name.h"
#include "../support/grab.h"
#include "small_report.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace korva::forms {
namespace {

using report::ZoomMode;
using testing::SmallReport;

class PreviewTest : public ::testing::Test {
protected:
    // Some tests install a handler capturing a local list; resetting it here keeps later tests
    // from calling into a lambda whose captures are gone.
    void TearDown() override { ui::setExceptionHandler(nullptr); }

    // Shows the preview modally through the scripted prompter; `body` runs
    // while it is shown, once the pages are generated. Returns Execute's result.
    int run(const std::function<void(TF_Preview &)> &body, bool closeAfter = true)
    {
        // The answer must be registered before Execute, because Execute blocks in the modal loop
        // and the prompter calls this lambda from inside it.
        prompts->answerModal([&](QDialog &dialog) {
            auto &preview = static_cast<TF_Preview &>(dialog);
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            waitGenerated(preview);
            body(preview);
            // With closeAfter false the body closes the dialog itself, and clicking Sair on a
            // hidden dialog is skipped.
            if (closeAfter && preview.isVisible())
                preview.B_Sair->click();
            return preview.result();
        });
        return preview.Execute(&fixture.report);
    }

    // Polls for up to ten seconds; a body that reads pages or clicks buttons before generation
    // ends would see a partial report.
    static void waitGenerated(TF_Preview &p)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.ppViewer1->isGenerating(); }, 10000));
    }

    // Members are destroyed in reverse order, so the preview goes before the report fixture it was
    // shown with, and the prompter goes last.
    ui::ScriptedPrompterScope prompts;
    SmallReport fixture;
    TF_Preview preview;
};

TEST_F(PreviewTest, OpensAtPageWidthOnTheFirstPage)
{
    bool shown = false;
    run([&](TF_Preview &p) {
        shown = true;
        EXPECT_EQ(p.windowTitle(), "Visualização");
        EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(p.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(p.ppViewer1->zoomMode(), ZoomMode::PageWidth);
        EXPECT_EQ(p.ppViewer1->pageCount(), 4);
        EXPECT_EQ(p.ppViewer1->currentPage(), 1);
        EXPECT_EQ(p.NumEdit1->text(), "1");
        EXPECT_EQ(p.L_Status->text(), p.ppViewer1->statusText());
        EXPECT_FALSE(p.L_Status->text().isEmpty());
        // The executed flag stays false until the go-to-page box is first used.
        EXPECT_FALSE(p.IsExecuted());
        EXPECT_FALSE(p.NumEdit1->hasFocus());
        korva::testing::saveGrab(p, "F_Preview");
    });
    EXPECT_TRUE(shown);
    // The prompter records each modal dialog by its object name, so exactly one showing must have
    // taken place.
    EXPECT_EQ(prompts->modalDialogs(), QList<QString>{"F_Preview"});
    EXPECT_FALSE(preview.isVisible());
}

struct ZoomCase {
    const char *label;
    const char *item;
    ZoomMode mode;
    // For the two non-percentage modes the value is 0 and is not looked at.
    int percent;  // checked in percentage mode
};

const ZoomCase kZoomCases[] = {
    {"whole_page", "Página Inteira", ZoomMode::WholePage, 0},
    {"normal_size", "Tamanho Normal", ZoomMode::Percentage, 100},
    {"percent_10", "10%", ZoomMode::Percentage, 10},
    {"percent_25", "25%", ZoomMode::Percentage, 25},
    {"percent_50", "50%", ZoomMode::Percentage, 50},
    {"percent_75", "75%", ZoomMode::Percentage, 75},
    {"percent_100", "100%", ZoomMode::Percentage, 100},
    {"percent_150", "150%", ZoomMode::Percentage, 150},
    {"page_width", "Largura da Página", ZoomMode::PageWidth, 0},
};

// Runs the preview once per entry of kZoomCases, each named by its label.
class ZoomList : public PreviewTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomList, SetsModeOrPercentageAndFocusesTheBox)
{
    const ZoomCase &c = GetParam();
    run([&c](TF_Preview &p) {
        QComboBox *zoom = p.AdrockComboBox1;
        const int index = zoom->findText(QString::fromUtf8(c.item));
        ASSERT_GE(index, 0);
        // Choose the item with the keyboard, as a user would.
        zoom->setFocus();
        // Starting on a neighbour and pressing one arrow key makes the change come from the
        // keyboard: for item 5 the box starts on 4 and Down moves to 5; for item 0 it starts on 1
        // and Up moves to 0.
        zoom->setCurrentIndex(index == 0 ? 1 : index - 1);
        QTest::keyClick(zoom, index == 0 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(zoom->currentIndex(), index);
        EXPECT_EQ(p.ppViewer1->zoomMode(), c.mode);
        if (c.mode == ZoomMode::Percentage) {
            EXPECT_EQ(p.ppViewer1->zoomPercentage(), c.percent);
        }
        // Choosing a zoom item hands focus on to the go-to-page box.
        EXPECT_TRUE(p.NumEdit1->hasFocus());
    });
}

INSTANTIATE_TEST_SUITE_P(Items, ZoomList, ::testing::ValuesIn(kZoomCases),
                         korva::testing::ByLabel());

TEST_F(PreviewTest, NormalSizeIsOneHundredPercent)
{
    run([](TF_Preview &p) {
        QComboBox *zoom = p.AdrockComboBox1;
        zoom->setFocus();
        // Down from index 1 and Down from index 6 reach indices 2 and 7; both must give the same
        // scale, which must be positive.
        zoom->setCurrentIndex(1);
        QTest::keyClick(zoom, Qt::Key_Down);
        const double normal = p.ppViewer1->pixelsPerPoint();
        zoom->setCurrentIndex(6);
        QTest::keyClick(zoom, Qt::Key_Down);
        EXPECT_DOUBLE_EQ(p.ppViewer1->pixelsPerPoint(), normal);
        EXPECT_GT(normal, 0);
    });
}

TEST_F(PreviewTest, GoToPageBoxFollowsTheViewer)
{
    run([this](TF_Preview &p) {
        QTest::keyClick(&p, Qt::Key_G, Qt::ControlModifier);  // "Ir para página ..."
        ASSERT_TRUE(p.NumEdit1->hasFocus());
        // Waits again because the box's first focus regenerates the report.
        waitGenerated(p);
        QTest::keyClicks(p.NumEdit1, "3");
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(p.ppViewer1->currentPage(), 3);
        EXPECT_EQ(p.NumEdit1->text(), "3");

        struct Step {
            QToolButton *button;
            int page;
        };
        // Starting from page 3, the pages reached show SpeedButton5 moving forward and stopping at
        // page 4, SpeedButton3 going to page 1, SpeedButton4 moving back and stopping at page 1,
        // and SpeedButton6 going to page 4.
        const Step steps[] = {{p.SpeedButton5, 4}, {p.SpeedButton5, 4}, {p.SpeedButton3, 1},
                              {p.SpeedButton4, 1}, {p.SpeedButton6, 4}, {p.SpeedButton4, 3}};
        for (const Step &s : steps) {
            SCOPED_TRACE(s.button->objectName().toStdString());
            s.button->click();
            EXPECT_EQ(p.ppViewer1->currentPage(), s.page);
            EXPECT_EQ(p.NumEdit1->text(), QString::number(s.page));
        }

        // Leaving the box goes to the page typed; out-of-range pages are clamped
        // by the viewer.
        p.NumEdit1->setFocus();
        QTest::keyClicks(p.NumEdit1, "2");
        // Moving focus from the box to the viewer commits the typed page without a key press.
        p.ppViewer1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(p.ppViewer1->currentPage(), 2);
        p.NumEdit1->setFocus();
        // 99 is past the last page, so the viewer stays on page 4 and the box is rewritten to
        // match; the keypad Enter key commits as Return does.
        QTest::keyClicks(p.NumEdit1, "99");
        QTest::keyClick(p.NumEdit1, Qt::Key_Enter);
        EXPECT_EQ(p.ppViewer1->currentPage(), 4);
        EXPECT_EQ(p.NumEdit1->text(), "4");
        (void)this;
    });
}

// Where the view stands on a page, by its vertical scroll bar.
enum class Pos { Top, Bottom, Middle };

// Each case puts the view on a page and position, sends the key to the focused box, and states the
// page and scroll positions that must follow.
struct ScrollKeyCase {
    const char *label;
    int page;
    Pos pos;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int expectedPage;
    Pos expectedPos;
    int expectedSteps;  // single steps away from expectedPos
    // Single steps of the horizontal bar, measured from its middle.
    int expectedHDelta;
};

const ScrollKeyCase kScrollKeyCases[] = {
    {"PageDown at the bottom: next page, top", 1, Pos::Bottom, Qt::Key_PageDown, Qt::NoModifier, 2,
     Pos::Top, 0, 0},
    {"PageUp at the top: previous page, bottom", 2, Pos::Top, Qt::Key_PageUp, Qt::NoModifier, 1,
     Pos::Bottom, 0, 0},
    {"PageDown inside the page scrolls 10 steps", 1, Pos::Top, Qt::Key_PageDown, Qt::NoModifier, 1,
     Pos::Top, 10, 0},
    {"PageUp inside the page scrolls 10 steps", 1, Pos::Bottom, Qt::Key_PageUp, Qt::NoModifier, 1,
     Pos::Bottom, -10, 0},
    {"PageUp at the top of the first page stays", 1, Pos::Top, Qt::Key_PageUp, Qt::NoModifier, 1,
     Pos::Top, 0, 0},
    {"PageDown at the bottom of the last page stays", 4, Pos::Bottom, Qt::Key_PageDown,
     Qt::NoModifier, 4, Pos::Bottom, 0, 0},
    {"Ctrl+End: last page", 2, Pos::Middle, Qt::Key_End, Qt::ControlModifier, 4, Pos::Middle, 0, 0},
    {"Ctrl+Shift+End only scrolls to the bottom", 2, Pos::Middle, Qt::Key_End,
     Qt::ControlModifier | Qt::ShiftModifier, 2, Pos::Bottom, 0, 0},
    {"Ctrl+Home: first page", 3, Pos::Middle, Qt::Key_Home, Qt::ControlModifier, 1, Pos::Middle, 0,
     0},
    {"Home: top of the page", 3, Pos::Middle, Qt::Key_Home, Qt::NoModifier, 3, Pos::Top, 0, 0},
    {"End: bottom of the page", 3, Pos::Middle, Qt::Key_End, Qt::NoModifier, 3, Pos::Bottom, 0, 0},
    {"Down: one step", 2, Pos::Middle, Qt::Key_Down, Qt::NoModifier, 2, Pos::Middle, 1, 0},
    {"Up: one step", 2, Pos::Middle, Qt::Key_Up, Qt::NoModifier, 2, Pos::Middle, -1, 0},
    {"Right: one step", 2, Pos::Middle, Qt::Key_Right, Qt::NoModifier, 2, Pos::Middle, 0, 1},
    {"Left: one step", 2, Pos::Middle, Qt::Key_Left, Qt::NoModifier, 2, Pos::Middle, 0, -1},
};

// The preview at 150 %, a page taller and wider than the view, with the
// go-to-page box focused.
class BoxKeys : public PreviewTest {
protected:
    // ASSERT failures in this static helper only leave the helper, so callers check
    // HasFatalFailure afterwards.
    static void zoomIn(TF_Preview &p)
    {
        p.ppViewer1->setZoomPercentage(150);
        QScrollBar *v = p.ppViewer1->verticalScrollBar();
        // More than ten single steps of vertical range let the PageDown and PageUp cases scroll
        // ten steps inside a page without reaching an end, and a nonzero horizontal range lets
        // Left and Right move at all.
        ASSERT_GT(v->maximum(), 10 * v->singleStep());
        ASSERT_GT(p.ppViewer1->horizontalScrollBar()->maximum(), 0);
        p.NumEdit1->setFocus();
        // Focusing the box for the first time regenerates, so the pages are waited for again.
        waitGenerated(p);
    }
    static int value(const QScrollBar &v, Pos pos, int steps = 0)
    {
        // With maximum 1000 and single step 20, Middle gives 500, Top with 10 steps gives 200, and
        // Bottom with -10 steps gives 800.
        const int base = pos == Pos::Top ? 0 : pos == Pos::Bottom ? v.maximum() : v.maximum() / 2;
        return base + steps * v.singleStep();
    }
};

class BoxScrollKey : public BoxKeys, public ::testing::WithParamInterface<ScrollKeyCase> {};

TEST_P(BoxScrollKey, ScrollsAndCrossesPages)
{
    const ScrollKeyCase &c = GetParam();
    run([&c](TF_Preview &p) {
        zoomIn(p);
        if (HasFatalFailure())
            return;
        QScrollBar *v = p.ppViewer1->verticalScrollBar();
        QScrollBar *h = p.ppViewer1->horizontalScrollBar();
        p.ppViewer1->gotoPage(c.page);
        v->setValue(value(*v, c.pos));
        // Starting horizontally in the middle leaves room for both Left and Right; h0 takes the
        // value the bar actually settled on.
        h->setValue(h->maximum() / 2);
        const int h0 = h->value();
        // The key goes to the box, not the viewer, so the box must pass these keys on to the
        // pages.
        QTest::keyClick(p.NumEdit1, c.key, c.mods);
        EXPECT_EQ(p.ppViewer1->currentPage(), c.expectedPage);
        EXPECT_EQ(v->value(), value(*v, c.expectedPos, c.expectedSteps));
        EXPECT_EQ(h->value() - h0, c.expectedHDelta * h->singleStep());
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, BoxScrollKey, ::testing::ValuesIn(kScrollKeyCases),
                         korva::testing::ByLabel());

TEST_F(BoxKeys, AnyOtherKeyReachesTheBox)
{
    run([](TF_Preview &p) {
        zoomIn(p);
        if (HasFatalFailure())
            return;
        // Keys that do not move the pages are typed into the box: selecting the "1" and typing "3"
        // leaves "3".
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, "3");
        EXPECT_EQ(p.NumEdit1->text(), "3");
    });
}

TEST_F(PreviewTest, MenuShortcutsWorkFromTheBox)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("preview.pdf");
    prompts->answerPrint({true, pdf, 0, 0});
    const int result = run(
        [&](TF_Preview &p) {
            QTest::keyClick(&p, Qt::Key_G, Qt::ControlModifier);
            EXPECT_TRUE(p.NumEdit1->hasFocus());
            // Ctrl+Z from the box must act as the Zoom menu command, which moves focus to the zoom
            // list, and not undo the box's text.
            QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);  // not the box's undo
            EXPECT_TRUE(p.AdrockComboBox1->hasFocus());
            QTest::keyClick(p.AdrockComboBox1, Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(prompts->printRequests().size(), 1);
            // Ctrl+P from the zoom list prints through the single scripted answer, so a non-empty
            // PDF shows the print ran.
            EXPECT_TRUE(QFileInfo(pdf).size() > 0);
            // A right click on the pages opens the form's popup menu.
            QWidget *pages = p.ppViewer1->viewport();
            // A synthesized context-menu event on the viewport stands for the right click.
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 50),
                                    pages->mapToGlobal(QPoint(50, 50)));
            QApplication::sendEvent(pages, &click);
            EXPECT_TRUE(p.PopupMenu1->isVisible());
            p.PopupMenu1->close();
            // Escape closes the dialog, which is why run is called with closeAfter false and the
            // result must not be Accepted.
            QTest::keyClick(p.ppViewer1, Qt::Key_Escape);
            EXPECT_FALSE(p.isVisible());
        },
        false);
    EXPECT_NE(result, QDialog::Accepted);
    // Read after the dialog has closed; separators show as "-", and other actions as their text
    // followed by their shortcut.
    const QStringList captions = [this] {
        QStringList out;
        for (QAction *a : preview.PopupMenu1->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + " " + a->shortcut().toString());
        return out;
    }();
    EXPECT_EQ(captions, (QStringList{"Imprime Ctrl+P", "-", "Ir para página ... Ctrl+G",
                                     "Zoom Ctrl+Z", "-", "Sair Esc"}));
}

// Returns the page count that pdfinfo reports, or -1 when it does not finish within ten seconds or
// prints no "Pages:" line; mid(6) skips those six characters.
int pdfPages(const QString &file)
{
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {file});
    if (!pdfinfo.waitForFinished(10000))
        return -1;
    for (const QString &line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(PreviewTest, PrintsThroughThePrintDialog)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        ui::ScriptedPrompter::PrintAnswer answer;
        int pages;  // -1: no file
    };
    // Page range 0 to 0 means all pages, while 2 to 3 gives 2 pages; the cancelled answer must
    // leave no file behind.
    const Case cases[] = {
        {"all pages", {true, dir.filePath("all.pdf"), 0, 0}, 4},
        {"pages 2 to 3", {true, dir.filePath("range.pdf"), 2, 3}, 2},
        {"cancelled", {false, dir.filePath("none.pdf"), 0, 0}, -1},
    };
    // The answers are queued in order and each click on B_Imprime takes the next one.
    for (const Case &c : cases)
        prompts->answerPrint(c.answer);
    run([&](TF_Preview &p) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            p.B_Imprime->click();
            if (c.pages < 0) {
                EXPECT_FALSE(QFile::exists(c.answer.pdfFile));
            } else {
                EXPECT_EQ(pdfPages(c.answer.pdfFile), c.pages);
            }
        }
    });
    // Each of the three clicks asked for a print dialog, and the first offered all four pages with
    // page ranges allowed.
    ASSERT_EQ(prompts->printRequests().size(), 3);
    EXPECT_EQ(prompts->printRequests()[0].maxPage, 4);
    EXPECT_TRUE(prompts->printRequests()[0].allowPageRange);
}

// fixture.generations counts generations of the report: one per showing, plus one on the box's
// first focus in that showing.
TEST_F(PreviewTest, FirstUseOfTheBoxRegeneratesOncePerShowing)
{
    run([this](TF_Preview &p) {
        EXPECT_EQ(fixture.generations, 1);
        p.NumEdit1->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(p.IsExecuted());
        waitGenerated(p);
        EXPECT_EQ(fixture.generations, 2);
        // A second focus of the box within the same showing does not regenerate.
        p.ppViewer1->setFocus(Qt::TabFocusReason);
        p.NumEdit1->setFocus(Qt::TabFocusReason);
        waitGenerated(p);
        EXPECT_EQ(fixture.generations, 2);
    });
    // A new showing resets the flag.
    run([this](TF_Preview &p) {
        EXPECT_FALSE(p.IsExecuted());
        p.NumEdit1->setFocus(Qt::TabFocusReason);
        waitGenerated(p);
        // The second showing generates once on opening (3) and once on the box's first focus (4).
        EXPECT_EQ(fixture.generations, 4);
    });
}

TEST_F(PreviewTest, RegeneratingForTheBoxKeepsTheUsersPage)
{
    struct Case {
        const char *name;
        std::function<void(TF_Preview &)> firstUse;
    };
    const Case cases[] = {
        {"first focus of the box", [](TF_Preview &p) { p.NumEdit1->setFocus(Qt::TabFocusReason); }},
        {"a zoom change",
         [](TF_Preview &p) {
             p.AdrockComboBox1->setFocus();
             p.AdrockComboBox1->setCurrentIndex(0);
             QTest::keyClick(p.AdrockComboBox1, Qt::Key_Down);  // "Página Inteira"
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both runs, so the count is taken afresh before each.
        const int before = fixture.generations;
        run([&](TF_Preview &p) {
            // Two clicks forward from page 1 put the viewer on page 3 before the regeneration
            // starts.
            p.SpeedButton5->click();
            p.SpeedButton5->click();
            ASSERT_EQ(p.ppViewer1->currentPage(), 3);
            c.firstUse(p);
            EXPECT_TRUE(p.IsExecuted());
            waitGenerated(p);
            // Regeneration must bring the viewer back to page 3, with the box and status text
            // saying so.
            EXPECT_EQ(fixture.generations, before + 2);  // showing, then regenerated
            EXPECT_EQ(p.ppViewer1->currentPage(), 3);
            EXPECT_EQ(p.NumEdit1->text(), "3");
            EXPECT_EQ(p.L_Status->text(), "Página 3 de 4");
        });
    }
}

TEST_F(PreviewTest, PrintingAfterAFailedGenerationRefusesWithItsError)
{
    QStringList seen;
    ui::setExceptionHandler([&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
    // The detail band's hook throws on the row "Item 60", so generation stops part way with only
    // the pages before it done.
    fixture.report.detail.beforePrint.push_back([this] {
        if (fixture.data.value(QStringLiteral("ITEM")).toString() == QLatin1String("Item 60"))
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    });
    run([&](TF_Preview &p) {
        ASSERT_EQ(p.ppViewer1->pageCount(), 2);  // the pages before the failure show
        p.B_Imprime->click();
        QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
    });
    // no print dialog was asked for (a scripted prompter refuses unexpected ones)
    EXPECT_TRUE(prompts->printRequests().isEmpty());
    // The handler sees the error three times: once from generation and once for each of the two
    // print attempts, both refused without a dialog.
    EXPECT_EQ(seen, QStringList(3, "ORA-03113: end-of-file on communication channel"));
}

TEST_F(PreviewTest, GenerationErrorsReachTheApplicationHandler)
{
    QStringList seen;
    ui::setExceptionHandler([&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
    // A report-level hook throws before any page exists, so the viewer has no pages.
    fixture.report.beforePrint.push_back(
        [] { throw std::runtime_error("ORA-01722: invalid number"); });
    run([&](TF_Preview &p) {
        EXPECT_EQ(p.ppViewer1->pageCount(), 0);
        EXPECT_EQ(p.L_Status->text(), p.ppViewer1->statusText());
    });
    // The handler gets the generation error exactly once.
    EXPECT_EQ(seen, QStringList{"ORA-01722: invalid number"});
}

}  // namespace
}  // namespace korva::forms
