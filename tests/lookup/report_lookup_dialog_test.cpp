// TF_PesquisaGlobal5Report driven through Open: ticks, bulk buttons, the
// active filter, single mode and the reset of its parameters.
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup_dialog_fixture.h"
#include "platform/data/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/qt_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace korva::lookup::testing {
namespace {

// Active clients are those with CODIGO % 4 != 0.
const QString kTicks =
    QStringLiteral("SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\", ATIVO FROM CLIENTE");

// A statement without the SEL tick column and without ATIVO, for the cases where the active panel
// and the multiple selection bar must stay hidden.
QString kClientsWithoutFlag()
{
    return QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM CLIENTE");
}

class PesquisaGlobal5Report : public LookupDialogTest {
protected:
    // Sets the parameters Open reads. It is called again before each Open because Open resets
    // parametrosPesquisa, as the last checks of the cancel test show.
    void multiSelection(const QString &sql = kTicks)
    {
        dialog_.parametrosPesquisa.Sql = sql;
        dialog_.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    // Turns Open's owning pointer into a list. A null pointer (cancel or failure) becomes an empty
    // list, and none tells that apart from an OK with nothing ticked.
    QStringList openList(bool *none = nullptr)
    {
        std::unique_ptr<QStringList> list = dialog_.Open();
        if (none)
            *none = !list;
        return list ? *list : QStringList();
    }
    // The table view that clickCheck, shownCodes and doubleClickRow act on.
    grid::DataGrid *grid() { return dialog_.cxGrid1DBTableView1; }
    TF_PesquisaGlobal5Report dialog_;
};

TEST_F(PesquisaGlobal5Report, TicksAndBulkButtonsChooseTheKeys)
{
    struct Case {
        const char *name;
        std::function<void(TF_PesquisaGlobal5Report &, grid::DataGrid *)> play;
        QStringList keys;
    };
    // keys are CODIGO values as text, in row order. After the empty search only active clients are
    // shown, so select all gives the 11 codes other than 4, 8 and 12. Row indexes count shown
    // rows: rows 1 and 2 are codes 2 and 3. Inverting after ticking code 1 leaves the other 10
    // active codes.
    const Case cases[] = {
        {"nothing ticked", [](auto &, auto *) {}, {}},
        {"two ticks",
         [](auto &, auto *g) {
             clickCheck(g, 1, 0);
             clickCheck(g, 2, 0);
         },
         {"2", "3"}},
        {"a tick taken back",
         [](auto &, auto *g) {
             clickCheck(g, 1, 0);
             clickCheck(g, 1, 0);
         },
         {}},
        {"select all",
         [](auto &d, auto *) { QTest::mouseClick(d.b_SelecionarTodos, Qt::LeftButton); },
         {"1", "2", "3", "5", "6", "7", "9", "10", "11", "13", "14"}},
        {"select all, clear all",
         [](auto &d, auto *) {
             QTest::mouseClick(d.b_SelecionarTodos, Qt::LeftButton);
             QTest::mouseClick(d.b_DesmarcarTodos, Qt::LeftButton);
         },
         {}},
        {"invert twice restores",
         [](auto &d, auto *g) {
             clickCheck(g, 0, 0);
             QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
             QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
         },
         {"1"}},
        {"invert",
         [](auto &d, auto *g) {
             clickCheck(g, 0, 0);
             QTest::mouseClick(d.b_InverterSelecao, Qt::LeftButton);
         },
         {"2", "3", "5", "6", "7", "9", "10", "11", "13", "14"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each iteration sets the parameters again, since the previous Open cleared them.
        multiSelection();
        bool bottomBar = false;
        bool activePanel = false;
        script([&](QDialog &) {
            // Both panels are read before any search, so they reflect what Open built from kTicks
            // and the multiple selection flag.
            bottomBar = dialog_.pnlMultiplasSelecao->isVisible();
            activePanel = dialog_.pnlAtivo->isVisible();
            dialog_.Word_Search->clear();
            QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);  // all active rows
            c.play(dialog_, grid());
            QTest::mouseClick(dialog_.B_OK, Qt::LeftButton);
        });
        bool none = true;
        EXPECT_EQ(openList(&none), c.keys);
        EXPECT_FALSE(none);  // OK with nothing ticked is an empty list
        EXPECT_TRUE(bottomBar);
        EXPECT_TRUE(activePanel);  // the statement names ATIVO
        EXPECT_FALSE(dialog_.Query->active());
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// The first list holds only active rows, those with CODIGO % 4 != 0. Ticking chkInativos adds the
// other three for all 14; unticking chkAtivos leaves 4, 8 and 12, whose first two rows rowInactive
// marks. Unticking both boxes shows an information message, answered in advance, and Escape then
// cancels, so Open gives no list.
TEST_F(PesquisaGlobal5Report, ActiveFilterRowsPaintingAndItsMessage)
{
    multiSelection();
    QList<int> active;
    QList<int> inactive;
    QList<int> both;
    QList<bool> red;
    script([&](QDialog &d) {
        active = shownCodes(grid(), 1);
        QTest::mouseClick(dialog_.chkInativos, Qt::LeftButton);
        both = shownCodes(grid(), 1);
        QTest::mouseClick(dialog_.chkAtivos, Qt::LeftButton);
        inactive = shownCodes(grid(), 1);
        for (int r = 0; r < 2; ++r)
            red << dialog_.rowInactive(r);
        saveGrab(d, "F_PesquisaGlobal5Report_inactive");
        prompter_->answerMessage(ui::Button::Ok);
        QTest::mouseClick(dialog_.chkInativos, Qt::LeftButton);  // neither: the message
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Escape);
    });
    bool none = false;
    openList(&none);
    EXPECT_TRUE(none);
    EXPECT_EQ(active, (QList<int>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14}));
    EXPECT_EQ(both.size(), 14);
    EXPECT_EQ(inactive, (QList<int>{4, 8, 12}));
    EXPECT_EQ(red, (QList<bool>{true, true}));
    ASSERT_EQ(prompter_->messages().size(), 1);
    EXPECT_EQ(prompter_->messages()[0].text,
              QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(prompter_->messages()[0].kind, ui::MessageKind::Information);
}

// Contendo with "d'áv" narrows the search to one row, and Open returns that row's key although
// nothing was ticked and no OK was pressed.
TEST_F(PesquisaGlobal5Report, ASearchDownToOneRowAcceptsItUnticked)
{
    multiSelection();
    script([&](QDialog &) {
        dialog_.ComboBox2->setCurrentIndex(2);  // Contendo
        dialog_.Word_Search->setText(QStringLiteral("d'áv"));
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(openList(), QStringList{QStringLiteral("1")});
}

// Open through the real modal loop (QDialog::exec through the application's
// prompter), played by timers inside that loop. The search box keeps its text
// from call to call, and the first search of a call runs when the window
// shows: when it finds one row, Open returns it without a key pressed.
TEST_F(PesquisaGlobal5Report, TheRealModalLoopEndsWithTheChosenKeys)
{
    // A case with no play never touches the dialog: Open must end by itself from the search that
    // runs on show.
    struct Case {
        const char *name;
        const char *text;  // in the search box before Open ("Contendo")
        std::function<void(TF_PesquisaGlobal5Report &, grid::DataGrid *)> play;
        QStringList keys;
    };
    const Case cases[] = {
        {"the first search finds one row", "d'áv", nullptr, {"1"}},
        {"ticks, then OK",
         "",
         [](auto &d, auto *g) {
             clickCheck(g, 1, 0);
             clickCheck(g, 2, 0);
             QTest::mouseClick(d.B_OK, Qt::LeftButton);
         },
         {"2", "3"}},
        {"a double click", "", [](auto &, auto *g) { doubleClickRow(g, 2, 1); }, {"3"}},
    };
    // setPrompter installs a QtPrompter and hands back the scripted one, so Open runs the real
    // exec loop here; the scripted prompter is put back after the loop.
    std::unique_ptr<ui::Prompter> scripted = ui::setPrompter(std::make_unique<ui::QtPrompter>());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        multiSelection();
        // The box's text feeds the first search that runs on show; an empty text lists every
        // active row, ready for ticks or a double click.
        dialog_.Word_Search->setText(QString::fromUtf8(c.text));
        bool shown = false;
        bool timedOut = false;
        // Fires 50 ms into the modal loop and records that the dialog is visible and modal before
        // playing the case. Cases without play never start it, so shown stays false for them.
        QTimer player;
        player.setSingleShot(true);
        QObject::connect(&player, &QTimer::timeout, &dialog_, [&] {
            shown = dialog_.isVisible() && dialog_.isModal();
            if (c.play && shown)
                c.play(dialog_, grid());
        });
        // Rejects the dialog after 10 seconds, so a loop that never ends fails the test through
        // timedOut instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &dialog_, [&] {
            timedOut = true;
            dialog_.reject();
        });
        if (c.play)
            player.start(50);
        watchdog.start(10000);
        EXPECT_EQ(openList(), c.keys);
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(shown, c.play != nullptr);
        EXPECT_FALSE(dialog_.isVisible());
    }
    ui::setPrompter(std::move(scripted));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// A double click on row 2 ticks that row and accepts, so the keys are the earlier tick on row 0
// (code 1) plus code 3. The second call shows DefaultField 1 selecting "Código" and
// DefaultOperator 4 showing "=". After Escape the parameters are back at an empty Sql, ResultField
// 1, DefaultField 2, DefaultOperator 3 and multiple selection off.
TEST_F(PesquisaGlobal5Report, DoubleClickTicksAndAcceptsAndCancelResetsTheParameters)
{
    multiSelection();
    script([&](QDialog &) {
        clickCheck(grid(), 0, 0);
        doubleClickRow(grid(), 2, 1);
    });
    EXPECT_EQ(openList(), (QStringList{"1", "3"}));

    dialog_.parametrosPesquisa.Sql = kClientsWithoutFlag();
    dialog_.parametrosPesquisa.ResultField = 2;
    dialog_.parametrosPesquisa.DefaultField = 1;
    dialog_.parametrosPesquisa.DefaultOperator = 4;
    QString column;
    QString op;
    bool activePanel = true;
    bool bottomBar = true;
    script([&](QDialog &) {
        column = dialog_.ComboBox1->currentText();
        op = dialog_.ComboBox2->currentText();
        activePanel = dialog_.pnlAtivo->isVisible();
        bottomBar = dialog_.pnlMultiplasSelecao->isVisible();
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Escape);
    });
    bool none = false;
    openList(&none);
    EXPECT_TRUE(none);
    EXPECT_EQ(column, QStringLiteral("Código"));
    EXPECT_EQ(op, QStringLiteral("="));
    EXPECT_FALSE(activePanel);
    EXPECT_FALSE(bottomBar);
    const TParametrosPesquisa &p = dialog_.parametrosPesquisa;
    EXPECT_TRUE(p.Sql.isEmpty());
    EXPECT_EQ(p.ResultField.toInt(), 1);
    EXPECT_EQ(p.DefaultField.toInt(), 2);
    EXPECT_EQ(p.DefaultOperator.toInt(), 3);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
}

// A statement on a missing table fails before the dialog shows, so script never runs. A
// ResultField of 9, past kTicks' four columns, fails only when OK reads the keys of two ticked
// rows. Either way exactly one error reaches errors_, Open yields no list and the parameters are
// reset.
TEST_F(PesquisaGlobal5Report, AReadThatFailsReachesTheUserNeverAShorterList)
{
    struct Case {
        const char *name;
        QString sql;
        int resultField;
        bool shown;  // the dialog opens before the read fails
        const char *error;
    };
    const Case cases[] = {
        {"a statement that cannot run", QStringLiteral("SELECT 0 SEL, CODIGO FROM SEM_TABELA"), 1,
         false, "ORA-00942: table or view does not exist"},
        {"a key column past the last", kTicks, 9, true, "Field index 9 out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        multiSelection(c.sql);
        dialog_.parametrosPesquisa.ResultField = c.resultField;
        bool shown = false;
        if (c.shown) {
            script([&](QDialog &) {
                shown = true;
                QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);
                clickCheck(grid(), 0, 0);
                clickCheck(grid(), 1, 0);
                QTest::mouseClick(dialog_.B_OK, Qt::LeftButton);
            });
        }
        std::unique_ptr<QStringList> keys;
        // The guarded call is expected to report failure, and keys keeps its null pointer because
        // Open never returned.
        EXPECT_FALSE(ui::guard([&] { keys = dialog_.Open(); }));
        EXPECT_FALSE(keys);
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_.front().contains(QString::fromUtf8(c.error)))
            << errors_.front().toStdString();
        EXPECT_TRUE(dialog_.parametrosPesquisa.Sql.isEmpty());  // reset as after a choice
        EXPECT_FALSE(dialog_.Query->active());
    }
}

// Without multiSelection the dialog runs in single mode: Enter searches, Down moves to the second
// row, and Enter accepts it. ResultField 2 makes the list hold that row's Nome, quotes included,
// as text.
TEST_F(PesquisaGlobal5Report, SingleModeReturnsTheCurrentRowsKeyAsText)
{
    dialog_.parametrosPesquisa.Sql = kClientsWithoutFlag();
    dialog_.parametrosPesquisa.ResultField = 2;
    script([&](QDialog &) {
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    EXPECT_EQ(openList(), QStringList{QStringLiteral("Say \"hi\"")});
}

}  // namespace
}  // namespace korva::lookup::testing
