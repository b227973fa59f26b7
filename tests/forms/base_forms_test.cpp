/*
 * Drives the two base window levels, single and consult, with real keys and clicks on shown
 * windows: Enter and Escape on each control, the order of steps during creation, the captions and
 * hints of each level, and sorting by clicking a grid's column title. The Window template puts the
 * same five controls on either level and records which of its handlers ran. BaseFormTest opens one
 * query on a scratch database, hands it to the window's grid, and gathers every exception passed
 * to the handler set by ui::setExceptionHandler into `errors`, which most tests expect to stay
 * empty.
 */
#include "../support/scratch_database.h"

#include "forms/C_Consult_Form5.h"
#include "forms/C_Form5.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korva::forms {
namespace {

// The controls a test window puts in its client area, in tab order.
struct Controls {
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPlainTextEdit *Memo1;
    grid::DataGrid *Grid1;
    QLineEdit *Edit3;

    // The widgets are added to the layout in the order they are declared, and that order is the
    // tab order the Enter cases rely on; the grid shows the query it is given.
    Controls(QWidget *area, data::TQuery *query)
    {
        auto *layout = new QVBoxLayout(area);
        layout->addWidget(Edit1 = new QLineEdit(area));
        layout->addWidget(Edit2 = new QLineEdit(area));
        layout->addWidget(Memo1 = new QPlainTextEdit(area));
        layout->addWidget(Grid1 = new grid::DataGrid(area));
        layout->addWidget(Edit3 = new QLineEdit(area));
        Grid1->setQuery(query);
    }
};

// A window on each level that records its handlers; each handler calls the
// base's first, as every window of the library does.
template <typename Base>
class Window : public Base {
public:
    // The title click is wrapped in ui::guarded, so an exception thrown while sorting reaches the
    // handler set in SetUp instead of escaping the event loop. FormCreate is called here, after
    // `c` exists, so the override below can use the controls.
    explicit Window(data::TQuery *query) : c(Base::ClientArea, query)
    {
        QObject::connect(c.Grid1, &grid::DataGrid::titleClicked, this,
                         ui::guarded([this](int column) { this->CliqueTitulo(c.Grid1, column); }));
        this->FormCreate();
    }
    void FormCreate() override
    {
        Base::FormCreate();
        calls << QStringLiteral("FormCreate");
    }
    // Records whether the window is still visible once the base handler has returned; the Escape
    // cases expect it to be closed by then.
    void B_SairClick() override
    {
        Base::B_SairClick();
        calls << (this->isVisible() ? QStringLiteral("B_SairClick, still open")
                                    : QStringLiteral("B_SairClick after closing"));
    }
    // Only the consult level has it.
    void CliqueTitulo(grid::DataGrid *g, int column)
    {
        // On the single level the call compiles away, so a title click does nothing there.
        if constexpr (std::is_base_of_v<TF_Consult_Form5, Base>)
            Base::CliqueTitulo(g, column);
    }

    Controls c;
    QStringList calls;
};

using SingleWindow = Window<TF_Single_Form5>;
using ConsultWindow = Window<TF_Consult_Form5>;

class BaseFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four rows; the sort tests expect their IDs to be 1 to 4.
        db.createItems(4);
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT ID, NOME, VALOR FROM ITEM")});
        query.open();
        ui::setExceptionHandler(
            [this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override { ui::setExceptionHandler({}); }

    // Waits until the window is active, so the focus changes and key clicks in the tests really
    // reach it.
    template <typename W>
    std::unique_ptr<W> shown()
    {
        auto w = std::make_unique<W>(&query);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // The key goes to whichever widget holds the focus, as a real key press would; with no focus
    // widget the ASSERT ends the calling test.
    static void press(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }

    testing::ScratchDatabase db;
    data::TQuery query;
    QStringList errors;
};

// Enter on each control of the window.
struct EnterCase {
    const char *name;
    int start;       // 0 Edit1, 1 Edit2, 2 Memo1, 3 Grid1, 4 Edit3
    int gridColumn;  // selected grid column before the key
    bool emptyGrid;
    // Index of the control expected to have the focus after the key, counted like `start`.
    int focusAfter;
    int gridColumnAfter;
    // Text the memo should hold after the key.
    const char *memoAfter;
};

// `i` must be 0 to 4; nothing checks it.
QWidget *control(const Controls &c, int i)
{
    QWidget *all[] = {c.Edit1, c.Edit2, c.Memo1, c.Grid1, c.Edit3};
    return all[i];
}

class EnterKey : public BaseFormTest, public ::testing::WithParamInterface<EnterCase> {
protected:
    template <typename W>
    void check()
    {
        const EnterCase &e = GetParam();
        auto w = shown<W>();
        // Closing the query after the window is shown leaves the grid without rows, for the
        // empty-grid case.
        if (e.emptyGrid)
            query.close();
        // With the cursor after "a", an Enter typed into the memo shows up as "a\n"; every other
        // case must leave it "a".
        w->c.Memo1->setPlainText(QStringLiteral("a"));
        w->c.Memo1->moveCursor(QTextCursor::End);
        w->c.Grid1->setSelectedColumn(e.gridColumn);
        control(w->c, e.start)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control(w->c, e.start));
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), control(w->c, e.focusAfter));
        EXPECT_EQ(w->c.Grid1->selectedColumn(), e.gridColumnAfter);
        EXPECT_EQ(w->c.Memo1->toPlainText(), QString::fromUtf8(e.memoAfter));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(errors.isEmpty());
    }
};

TEST_P(EnterKey, OnTheSingleLevel)
{
    check<SingleWindow>();
}
TEST_P(EnterKey, OnTheConsultLevel)
{
    check<ConsultWindow>();
}

// The grid's columns are ID, NOME and VALOR, so starting on column 2 wraps to 0, and Enter on
// Edit3, the last control, moves to Edit1 at index 0.
INSTANTIATE_TEST_SUITE_P(
    Controls, EnterKey,
    ::testing::Values(EnterCase{"edit_moves_to_the_next_edit", 0, 0, false, 1, 0, "a"},
                      EnterCase{"edit_before_the_memo_moves_into_it", 1, 0, false, 2, 0, "a"},
                      EnterCase{"memo_gets_a_new_line", 2, 0, false, 2, 0, "a\n"},
                      EnterCase{"grid_moves_to_the_next_column", 3, 0, false, 3, 1, "a"},
                      EnterCase{"grid_wraps_from_the_last_column", 3, 2, false, 3, 0, "a"},
                      EnterCase{"empty_grid_wraps_too", 3, 2, true, 3, 0, "a"},
                      EnterCase{"last_control_moves_on_to_the_first", 4, 0, false, 0, 0, "a"}),
    [](const auto &info) { return std::string(info.param.name); });

// Escape from each control closes the window through B_Sair, whose
// descendant handler runs after the base's.
struct EscapeCase {
    const char *name;
    int focus;
};

class EscapeKey : public BaseFormTest, public ::testing::WithParamInterface<EscapeCase> {
protected:
    template <typename W>
    void check()
    {
        auto w = shown<W>();
        control(w->c, GetParam().focus)->setFocus();
        press(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        // Exactly two calls: the Escape went through B_SairClick once, and the window was already
        // hidden when the descendant's part ran.
        EXPECT_EQ(w->calls, (QStringList{QStringLiteral("FormCreate"),
                                         QStringLiteral("B_SairClick after closing")}));
    }
};

TEST_P(EscapeKey, OnTheSingleLevel)
{
    check<SingleWindow>();
}
TEST_P(EscapeKey, OnTheConsultLevel)
{
    check<ConsultWindow>();
}

INSTANTIATE_TEST_SUITE_P(Controls, EscapeKey,
                         ::testing::Values(EscapeCase{"edit", 0}, EscapeCase{"memo", 2},
                                           EscapeCase{"grid", 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// No event loop runs in this test, so the zero-delay timer can only fire if events are processed
// while the window is being built.
TEST_F(BaseFormTest, CreationLetsPendingEventsRunBeforeTheDescendantsStep)
{
    QStringList order;
    QTimer::singleShot(0, [&] { order << QStringLiteral("pending event"); });
    SingleWindow w(&query);
    order << w.calls;
    EXPECT_EQ(order, (QStringList{QStringLiteral("pending event"), QStringLiteral("FormCreate")}));
}

TEST_F(BaseFormTest, LevelsCarryTheirButtonsCaptionsAndHints)
{
    SingleWindow single(&query);
    ConsultWindow consult(&query);
    EXPECT_EQ(single.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(consult.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    EXPECT_EQ(consult.windowTitle(), QStringLiteral("F_Consult_Form5"));
    EXPECT_TRUE(consult.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(single.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(consult.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
    // Only the consult window is shown, because its buttons report as visible only once the window
    // itself is.
    consult.show();
    EXPECT_TRUE(consult.B_Localiza->isVisible());
    EXPECT_TRUE(consult.b_imprime->isVisible());
    EXPECT_FALSE(consult.b_grafico->isVisible());
    EXPECT_EQ(consult.B_Sair->size(), QSize(65, 26));
}

TEST_F(BaseFormTest, LocalizaTakesTheFocusSoTheEditFinishes)
{
    auto w = shown<ConsultWindow>();
    w->c.Edit2->setFocus();
    QTest::keyClicks(w->c.Edit2, QStringLiteral("42"));
    // The spy is made after the typing, so it counts only what the click on B_Localiza causes.
    QSignalSpy finished(w->c.Edit2, &QLineEdit::editingFinished);
    QTest::mouseClick(w->B_Localiza, Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    // After the click, no widget in the window holds the focus.
    EXPECT_EQ(w->focusWidget() && w->focusWidget()->hasFocus(), false);
}

// Sorting by a column title of a consult window's grid, with real clicks.
class TitleSort : public BaseFormTest {
protected:
    void clickTitle(grid::DataGrid *g, int column, bool twice = false)
    {
        QHeaderView *h = g->horizontalHeader();
        // Four pixels into the section and halfway down the header lands inside that column's
        // title.
        const QPoint p(h->sectionViewportPosition(column) + 4, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        if (twice)  // a double click: a click, then the second press
            QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    QStringList column(grid::DataGrid *g, int c)
    {
        QStringList texts;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            texts << g->model()->index(r, c).data().toString();
        return texts;
    }
};

TEST_F(TitleSort, ClicksRewriteTheMarkerLinesAndReorderTheRows)
{
    auto w = shown<ConsultWindow>();
    grid::DataGrid *g = w->c.Grid1;
    // The first click appends the two marker comments and an ORDER BY on the clicked column's
    // field.
    clickTitle(g, 1);
    EXPECT_EQ(query.sql(), (QStringList{QStringLiteral("SELECT ID, NOME, VALOR FROM ITEM"),
                                        QStringLiteral("/* Clausula WHERE */"),
                                        QStringLiteral("/* Clausula ORDER BY */"),
                                        QStringLiteral("ORDER BY \"NOME\"")}));
    EXPECT_EQ(column(g, 0), (QStringList{"4", "3", "2", "1"}));
    clickTitle(g, 0);
    // Later clicks replace only the last line, so the SQL keeps four lines.
    EXPECT_EQ(query.sql().size(), 4);
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"ID\""));
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "3", "4"}));
    // Clicking the same title again gives no descending order.
    clickTitle(g, 0);  // always ascending
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(errors.isEmpty());
    // Any wait cursor set during the sort has been removed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TitleSort, DoubleClicksOnAnEmptyGridSortItAndStartNothingElse)
{
    // Reopened before the window is built, so the grid starts without rows.
    query.setSql({QStringLiteral("SELECT ID, NOME FROM ITEM WHERE ID < 0")});
    query.open();
    auto w = shown<ConsultWindow>();
    clickTitle(w->c.Grid1, 1, true);
    clickTitle(w->c.Grid1, 1, true);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(w->c.Grid1->model()->rowCount(), 0);
    // Two double clicks still leave a single ORDER BY line, and no other window or action is
    // started.
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"NOME\""));
    EXPECT_EQ(query.sql().size(), 4);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TitleSort, UnknownFieldReachesTheHandlerAndRestoresTheCursor)
{
    auto w = shown<ConsultWindow>();
    // The grid's second column now names a field the query lacks; the sort still writes its ORDER
    // BY, and reopening the query fails through the guarded handler.
    w->c.Grid1->setColumns(
        {{QStringLiteral("NOME"), {}, 0, {}}, {QStringLiteral("NO_SUCH_COLUMN"), {}, 0, {}}});
    clickTitle(w->c.Grid1, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("NO_SUCH_COLUMN"))) << errors[0].toStdString();
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"NO_SUCH_COLUMN\""));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The failed reopen leaves the grid without rows.
    EXPECT_EQ(w->c.Grid1->model()->rowCount(), 0);
}

}  // namespace
}  // namespace korva::forms
