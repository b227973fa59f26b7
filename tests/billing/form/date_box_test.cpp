// The period's date box typed as a person types it: the caret put there by
// Tab, Shift+Tab, a click or Ctrl+A, then digits; what the box then holds,
// and what leaving it with a date that is not whole or does not exist does.
#include "../../support/case_name.h"

#include "billing/form/date_edit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace korva::billing::testing {
namespace {

// How the caret gets into the box before the digits are typed; each value picks one branch of the
// switch in TakesTheDigitsTyped.
enum class Reach { Tab, ShiftTab, Click, SelectAll };

struct DateCase {
    const char *label;
    Reach reach;
    // Read only for Reach::Click: 0 is before the first day digit and 10 is after the last year
    // digit.
    int position;  // the click's character position in "dd/MM/yyyy"
    const char *keys;
    const char *shown;  // what the box shows after the keys, before leaving
    // Stays kStart when the typed text is incomplete or is no real date. For example, "31022024"
    // shows "31/02/2024", but February has no 31st, so leaving the box keeps 01/07/2023.
    QDate date;         // the box's date once left
};

// Set into the box in SetUp before every case, so a case whose typing should change nothing
// expects this date.
const QDate kStart(2023, 7, 1);

// Partial typing keeps the untouched fields of kStart. For example, a click at position 6 followed
// by "2024" replaces only the year and gives 01/07/2024.
const DateCase kCases[] = {
    {"Tab then eight digits", Reach::Tab, 0, "31122023", "31/12/2023", {2023, 12, 31}},
    {"Shift Tab then eight digits", Reach::ShiftTab, 0, "31122023", "31/12/2023", {2023, 12, 31}},
    {"Ctrl A then eight digits", Reach::SelectAll, 0, "31122023", "31/12/2023", {2023, 12, 31}},
    {"click in the day then eight digits",
     Reach::Click,
     1,
     "31122023",
     "31/12/2023",
     {2023, 12, 31}},
    {"click in the month then eight digits",
     Reach::Click,
     3,
     "31122023",
     "31/12/2023",
     {2023, 12, 31}},
    {"click in the year then eight digits",
     Reach::Click,
     6,
     "31122023",
     "31/12/2023",
     {2023, 12, 31}},
    {"click at the end then eight digits",
     Reach::Click,
     10,
     "31122023",
     "31/12/2023",
     {2023, 12, 31}},
    {"click in the year then a year", Reach::Click, 6, "2024", "01/07/2024", {2024, 7, 1}},
    {"click in the month then a month", Reach::Click, 3, "11", "01/11/2023", {2023, 11, 1}},
    {"Tab then a day", Reach::Tab, 0, "15", "15/07/2023", {2023, 7, 15}},
    {"a ninth digit is refused", Reach::Tab, 0, "311220239", "31/12/2023", {2023, 12, 31}},
    {"seven digits from the year", Reach::Click, 6, "3112202", "31/12/202_", kStart},
    {"Ctrl A then six digits", Reach::SelectAll, 0, "311220", "31/12/20__", kStart},
    {"a day the month lacks", Reach::Tab, 0, "31022024", "31/02/2024", kStart},
    {"letters are refused", Reach::Tab, 0, "ab", "01/07/2023", kStart},
};

class DateBox : public ::testing::TestWithParam<DateCase> {
protected:
    // The order before, box, after makes Tab from before and Shift+Tab from after both land on
    // box. before gets StrongFocus because a plain QWidget takes no focus by default. The window
    // must be active before any key event can reach a widget.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QHBoxLayout(window.get());
        before = new QWidget(window.get());
        before->setFocusPolicy(Qt::StrongFocus);
        box = new DateEdit(window.get());
        after = new DateEdit(window.get());
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        box->setDate(kStart);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        before->setFocus();
    }
    // Resetting the window also deletes before, box and after, which are its children.
    void TearDown() override { window.reset(); }

    std::unique_ptr<QWidget> window;
    QWidget *before = nullptr;
    DateEdit *box = nullptr;
    DateEdit *after = nullptr;
};

TEST_P(DateBox, TakesTheDigitsTyped)
{
    const DateCase &c = GetParam();
    switch (c.reach) {
    case Reach::Tab:
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    case Reach::ShiftTab:
        after->setFocus();
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Reach::Click: {
        box->setCursorPosition(c.position);
        // Reads the pixel centre of the caret at the wanted position. The caret is then moved away
        // so that only the click can bring it back there.
        const QPoint at = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        box->setCursorPosition(c.position == 0 ? 10 : 0);
        QTest::mouseClick(box, Qt::LeftButton, {}, at);
        // This holds only if the click itself placed the caret. For example, with position 0 the
        // caret was first moved to 10.
        ASSERT_EQ(box->cursorPosition(), c.position);
        break;
    }
    case Reach::SelectAll:
        // The click gives the box focus, and Ctrl+A then selects all of its text so the digits
        // replace it.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        break;
    }
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QString::fromLatin1(c.keys));
    EXPECT_EQ(box->displayText(), QString::fromLatin1(c.shown));

    // Leaving the box commits what was typed. Text that is not whole, such as "31/12/202_", falls
    // back to the box's date in the dd/MM/yyyy format.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->date(), c.date);
    EXPECT_EQ(box->displayText(), c.date.toString(QStringLiteral("dd/MM/yyyy")));
}

INSTANTIATE_TEST_SUITE_P(Typed, DateBox, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DateCase> &info) {
                             // Each case's label names its test instance.
                             return korva::testing::caseName(info.param.label);
                         });

TEST_F(DateBox, CalendarPicksADayInTheUsersLanguage)
{
    QTest::keyClick(before, Qt::Key_Tab);
    // The box has focus from the Tab above, so F4 goes to it and opens the calendar on the box's
    // date.
    QTest::keyClick(box, Qt::Key_F4);
    QCalendarWidget *calendar = box->calendar();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), kStart);
    EXPECT_EQ(calendar->locale().language(), QLocale::Portuguese);
    QWidget *days = QApplication::focusWidget();
    ASSERT_TRUE(days != nullptr && calendar->isAncestorOf(days));
    // Right moves the selection one day, from 1 July to 2 July, and Return picks that day and
    // closes the calendar.
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(box->date(), QDate(2023, 7, 2));
}

}  // namespace
}  // namespace korva::billing::testing
