/*
 * Tests TNumEdit, a numeric line edit, in a small window, under the decimal comma settings and
 * again under the decimal dot settings. The areas covered are keystroke filtering, reading text as
 * a value, rewriting text from a value, painting while unfocused, entering, range checks on
 * leaving, and the width limit. Every case is written for the comma locale, and L() swaps "," and
 * "." when the dot locale runs. NumEditWindow::open must run first: it saves the current format
 * settings, installs new ones and only then builds the window. TearDown destroys the window before
 * restoring the saved settings. The table fixtures pair a locale character with one row, and test
 * names join the locale name with the row label.
 */
#include "lookup/NumEdit.h"

#include "platform/ui/format_settings.h"

#include "../support/case_name.h"
#include "../support/grab.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace korva::lookup {
namespace {

// Cases are written for a comma locale; the dot locale runs them with every
// "," and "." exchanged (in texts and in keys).
QString forLocale(QString s, QChar decimal)
{
    // The comma locale returns the text unchanged; any other decimal swaps the two characters, so
    // "-1.234,5" becomes "-1,234.5".
    if (decimal == QLatin1Char(','))
        return s;
    // The loop works on the reference of the local copy. The else-if keeps a comma that has just
    // become a dot from being turned back in the same step.
    for (QChar &c : s) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return s;
}

// Gives the first part of every test name; any character other than ',' is named DotLocale.
std::string localeName(char decimal)
{
    return decimal == ',' ? "CommaLocale" : "DotLocale";
}

// A window with the edit and another control to move the focus to, under the
// separators of the decimal comma or the decimal dot locale.
class NumEditWindow : public ::testing::Test {
protected:
    // The settings are installed before TNumEdit is built, so the edit is created under the chosen
    // separators. The thousands separator is always the other character of the pair.
    void open(char decimal)
    {
        decimal_ = decimal;
        saved_ = ui::formatSettings();
        ui::FormatSettings s;
        s.decimalSeparator = QLatin1Char(decimal);
        s.thousandSeparator = QLatin1Char(decimal == ',' ? '.' : ',');
        ui::setFormatSettings(s);

        window_ = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window_.get());
        edit_ = new TNumEdit(window_.get());
        other_ = new QLineEdit(window_.get());
        layout->addWidget(edit_);
        layout->addWidget(other_);
        window_->resize(240, 80);
        window_->show();
        window_->activateWindow();
        // Focus-driven cases need an active window, otherwise setFocus and Tab would have no
        // effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override
    {
        // Resetting the window deletes the edit and the other control as its children before the
        // old settings come back. After this, edit_ and other_ point at freed widgets.
        window_.reset();
        ui::setFormatSettings(saved_);
    }
    QString L(const char *s) const
    {
        // Turns a comma-locale literal into the text of the running locale; the literal is read as
        // UTF-8.
        return forLocale(QString::fromUtf8(s), QLatin1Char(decimal_));
    }

    // Focuses the edit and puts text, caret and selection as given.
    void prepare(const QString &text, int caret, int selStart = -1, int selLength = 0)
    {
        // The focus goes away and back so that the edit gets a new focus-in. The text and caret
        // are set afterwards, so whatever entering does to the text or selection is overwritten.
        other_->setFocus();
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->setText(text);
        // A selection wins over the caret: "minus over the whole text" passes caret 0 and selects
        // 0..5.
        if (selStart >= 0)
            edit_->setSelection(selStart, selLength);
        else
            edit_->setCursorPosition(caret);
    }

    // Types keys: '\b' is Backspace, every other character is typed as itself
    // (one beyond ASCII as a key without a key code, as a keyboard layout or
    // an input method delivers it).
    void type(const QString &keys)
    {
        // ASCII characters go through keyClicks, which derives the key code. Others are sent as
        // text with Key_unknown.
        for (QChar k : keys) {
            if (k == QLatin1Char('\b'))
                QTest::keyClick(edit_, Qt::Key_Backspace);
            else if (k.unicode() > 0x7f)
                QTest::sendKeyEvent(QTest::Click, edit_, Qt::Key_unknown, QString(k),
                                    Qt::NoModifier);
            else
                QTest::keyClicks(edit_, QString(k));
        }
    }

    char decimal_ = ',';
    ui::FormatSettings saved_;
    std::unique_ptr<QWidget> window_;
    TNumEdit *edit_ = nullptr;
    QLineEdit *other_ = nullptr;
};

// Fixture for cases that need only the locale, taken from the single char parameter.
class NumEditTest : public NumEditWindow, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override { open(GetParam()); }
};

// One row of a table of cases in each locale.
template <typename Row>
class NumEditTable : public NumEditWindow,
                     public ::testing::WithParamInterface<std::tuple<char, Row>> {
protected:
    // The locale comes from the first tuple element and the row from the second. row() returns a
    // reference into the test parameter.
    void SetUp() override { open(std::get<0>(this->GetParam())); }
    const Row &row() const { return std::get<1>(this->GetParam()); }
};

template <typename Row>
std::string localeAndLabel(const ::testing::TestParamInfo<std::tuple<char, Row>> &info)
{
    // For example ',' with a label gives "CommaLocale_" plus the label passed through caseName.
    // Labels within one table must yield distinct names, because gtest refuses duplicates.
    return localeName(std::get<0>(info.param)) + "_"
           + korva::testing::caseName(std::get<1>(info.param).label);
}

template <typename Row, std::size_t N>
auto inBothLocales(const Row (&rows)[N])
{
    // Every row runs twice, comma first. N is deduced from the array, so new rows need no count.
    return ::testing::Combine(::testing::Values(',', '.'), ::testing::ValuesIn(rows));
}

// Texts and keys are in comma-locale form. selStart -1 means the caret is used instead.
// expectedCaret -1 skips the caret check. beeps counts Beeped signals.
struct KeyCase {
    const char *label;
    int decimals;
    const char *text;
    int caret;
    int selStart, selLength;  // -1: no selection
    const char *keys;
    const char *expected;
    int expectedCaret;  // -1: not checked
    int beeps;
};

// Worked rows: with 2 decimals, typing "1234,567" into an empty box keeps "1234,56", caret 7, and
// the refused 7 beeps once. Typing "," at caret 1 of "12345" gives "1,23", dropping digits beyond
// the two decimals. In the dot locale, "full stop" and "comma" swap keys, so both keys still type
// the locale's separator.
const KeyCase kKeyCases[] = {
    {"digit at the end of full decimals", 2, "12,34", 5, -1, 0, "5", "12,34", 5, 1},
    {"digit right after the separator", 2, "12,34", 3, -1, 0, "5", "12,53", 4, 0},
    {"digit between the decimals", 2, "12,34", 4, -1, 0, "5", "12,35", 5, 0},
    {"backspace between the decimals", 2, "12,34", 4, -1, 0, "\b", "12,4", 3, 0},
    {"minus on a positive value", 2, "12", 2, -1, 0, "-", "-12", 3, 0},
    {"minus on a negative value", 2, "-12", 3, -1, 0, "-", "12", 2, 0},
    {"minus in the middle of the digits", 2, "123", 1, -1, 0, "-", "-123", 2, 0},
    {"minus on zero", 2, "0", 1, -1, 0, "-", "0", 1, 0},
    {"minus over the whole text", 2, "12,34", 0, 0, 5, "-", "-", 1, 0},
    {"full stop types the separator", 2, "12", 2, -1, 0, ".", "12,", 3, 0},
    {"comma types the separator", 2, "12", 2, -1, 0, ",", "12,", 3, 0},
    {"separator jumps behind the existing one", 2, "12,34", 1, -1, 0, ",", "12,34", 3, 0},
    {"separator cuts digits beyond the decimals", 2, "12345", 1, -1, 0, ",", "1,23", 2, 0},
    {"separator over the whole text", 2, "12,34", 0, 0, 5, ",", ",", 1, 0},
    {"no separator without decimals", 0, "12", 2, -1, 0, ",", "12", 2, 1},
    {"letters and blanks are refused", 2, "12", 2, -1, 0, "a +", "12", 2, 3},
    {"characters that do not print are refused", 2, "12", 2, -1, 0, "\u00AD\u200D", "12", 2, 2},
    {"nothing in front of the minus", 2, "-12", 0, -1, 0, "5", "-12", 0, 1},
    {"selection over the minus is replaced", 2, "-12", 0, 0, 3, "5", "5", 1, 0},
    {"typing a number with too many decimals", 2, "", 0, -1, 0, "1234,567", "1234,56", 7, 1},
    {"three decimals", 3, "", 0, -1, 0, "0,5", "0,5", 3, 0},
};

using Keystrokes = NumEditTable<KeyCase>;

TEST_P(Keystrokes, AreFilteredAsANumber)
{
    const KeyCase &c = row();
    // Decimals are set before prepare so the starting text is laid down under them.
    edit_->SetDecimals(c.decimals);
    prepare(L(c.text), c.caret, c.selStart, c.selLength);
    // The spy is created after prepare, so only beeps from the typed keys are counted.
    QSignalSpy beeps(edit_, &TNumEdit::Beeped);
    type(L(c.keys));
    EXPECT_EQ(edit_->text(), L(c.expected));
    if (c.expectedCaret >= 0) {
        EXPECT_EQ(edit_->cursorPosition(), c.expectedCaret);
    }
    EXPECT_EQ(beeps.count(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Cases, Keystrokes, inBothLocales(kKeyCases), localeAndLabel<KeyCase>);

struct ReadCase {
    const char *label;
    const char *text;
    // Value() is expected to give this number for the text; unreadable texts read as 0.
    double value;
};

// Notable rows: "1,2,3" reads 1.23, so digits after a second separator still count as decimals.
// "12-" ignores a trailing minus, "- 7" skips the blank and reads -7, and "-1.234,5" drops the
// thousands separator.
const ReadCase kReadCases[] = {
    {"empty", "", 0},
    {"minus_only", "-", 0},
    {"letters", "abc", 0},
    {"no_integer_digits", ",5", 0.5},
    {"negative_with_thousands", "-1.234,5", -1234.5},
    {"two_separators", "1,2,3", 1.23},
    {"trailing_minus", "12-", 12},
    {"negative_zero", "-0", 0},
    {"blank_after_the_minus", "- 7", -7},
    {"millions", "1234567,50", 1234567.5},
};

using TextValue = NumEditTable<ReadCase>;

TEST_P(TextValue, TextReadsAsValue)
{
    // The text is set directly, not typed, so Value() is checked on texts the keystroke filter
    // would never produce.
    edit_->setText(L(row().text));
    EXPECT_DOUBLE_EQ(edit_->Value(), row().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextValue, inBothLocales(kReadCases), localeAndLabel<ReadCase>);

TEST_P(NumEditTest, ItsOwnNameAsTextReadsAsZero)
{
    // The object name is set to the same string as the text, and Value() must still read 0 rather
    // than anything taken from the name.
    edit_->setObjectName("NumEdit1");
    edit_->setText("NumEdit1");
    EXPECT_EQ(edit_->Value(), 0);
}

TEST_P(NumEditTest, ValueWriteAndDecimalsRewriteTheText)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    // -0.001 at 2 decimals is written "0,00" with no minus. 0.125 at 0 decimals becomes "0", and 3
    // at 3 decimals becomes "3,000".
    const Case cases[] = {{-5.5, 2, "-5,50"},
                          {1234567.5, 2, "1234567,50"},
                          {0.125, 0, "0"},
                          {-0.001, 2, "0,00"},
                          {3, 3, "3,000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        edit_->SetDecimals(c.decimals);
        edit_->SetValue(c.value);
        EXPECT_EQ(edit_->text(), L(c.text));
    }
    // Changing the decimals rewrites the text already shown: 5.5 is "5,50", and after
    // SetDecimals(3) it is "5,500".
    edit_->SetDecimals(2);
    edit_->SetValue(5.5);
    edit_->SetDecimals(3);
    EXPECT_EQ(edit_->text(), L("5,500"));
}

// text is what setText puts in; painted is what PaintedText should show for the given decimals and
// thousands-separator switch.
struct PaintCase {
    const char *label;
    const char *text;
    int decimals;
    bool separator;
    const char *painted;
};

// "1000" with the separator paints "1.000" while "999" stays bare, and an empty text paints as
// zero padded to the decimals.
const PaintCase kPaintCases[] = {
    {"millions_with_separators", "1234567,5", 2, true, "1.234.567,50"},
    {"millions_without_separators", "1234567,5", 2, false, "1234567,50"},
    {"negative", "-1234,5", 2, true, "-1.234,50"},
    {"empty_with_decimals", "", 2, true, "0,00"},
    {"empty_without_decimals", "", 0, true, "0"},
    {"below_a_thousand", "999", 0, true, "999"},
    {"a_thousand", "1000", 0, true, "1.000"},
};

using UnfocusedPainting = NumEditTable<PaintCase>;

TEST_P(UnfocusedPainting, FormatsTheValue)
{
    const PaintCase &c = row();
    // The focus is moved away first, so every check runs on an unfocused edit.
    other_->setFocus();
    edit_->SetDecimals(c.decimals);
    edit_->setText(L(c.text));  // the text stays as typed while unfocused
    edit_->SetShowSeparator(c.separator);
    // text() stays as set, which shows that the formatting changes only what is painted.
    EXPECT_EQ(edit_->text(), L(c.text));
    EXPECT_EQ(edit_->PaintedText(), L(c.painted));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnfocusedPainting, inBothLocales(kPaintCases),
                         localeAndLabel<PaintCase>);

TEST_P(NumEditTest, PaintingDrawsTheFormattedTextOnlyWhileUnfocused)
{
    edit_->SetDecimals(2);
    edit_->setText(L("1234567,5"));
    other_->setFocus();
    // Pixels are compared here, not strings: switching the separator off must change the unfocused
    // picture.
    const QImage withSeparator = edit_->grab().toImage();
    edit_->SetShowSeparator(false);
    const QImage without = edit_->grab().toImage();
    EXPECT_NE(withSeparator, without);

    edit_->setFocus();
    // Gaining focus rewrites the text padded to 2 decimals, without separators.
    EXPECT_EQ(edit_->text(), L("1234567,50"));
    const QImage focused = edit_->grab().toImage();
    edit_->SetShowSeparator(true);
    // While focused, switching the separator back on must leave the picture identical.
    EXPECT_EQ(edit_->grab().toImage(), focused);  // the editable text, no separators
    // The picture is saved from the comma run only; the focus leaves first so the saved picture
    // shows the formatted, unfocused look.
    if (GetParam() == ',') {
        other_->setFocus();
        korva::testing::saveGrab(*edit_, "NumEdit-unfocused");
    }
}

TEST_P(NumEditTest, EnteringRewritesAndSelectsTheText)
{
    edit_->SetDecimals(2);
    other_->setFocus();
    edit_->setText(L("12,3"));
    QSignalSpy entered(edit_, &TNumEdit::OnEnter);
    // Tab from the other control reaches the edit, which comes first in the layout. Entering pads
    // "12,3" to "12,30", selects it all and emits OnEnter once.
    QTest::keyClick(other_, Qt::Key_Tab);
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->text(), L("12,30"));
    EXPECT_EQ(edit_->selectedText(), edit_->text());
    EXPECT_EQ(entered.count(), 1);

    // A click that gives the focus selects everything; a click in the focused
    // control places the caret.
    other_->setFocus();
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(5, edit_->height() / 2));
    EXPECT_EQ(edit_->selectedText(), edit_->text());
    // The second click hits an already focused edit, so it only places the caret and the selection
    // is cleared.
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(5, edit_->height() / 2));
    EXPECT_FALSE(edit_->hasSelectedText());
}

struct RangeCase {
    const char *label;
    // min and max of 0 and 0 mean no range, as the "no range" row with -99 shows.
    double min, max, value;
    bool handler;
    bool staysFocused;
    // outOfRange counts calls of a connected OnOutOfRange handler. Without a handler, the row
    // expects a beep instead.
    int outOfRange, beeps, exits;
};

// A refused value keeps the focus, selects the whole text and emits no OnExit. The min 1 max 0
// rows expect both 5 and 0 to be refused.
const RangeCase kRangeCases[] = {
    {"no range", 0, 0, -99, true, false, 0, 0, 1},
    {"inside the range", 1, 10, 5, true, false, 0, 0, 1},
    {"on a bound", 1, 10, 10, true, false, 0, 0, 1},
    {"above the maximum", 1, 10, 11, true, true, 1, 0, 0},
    {"below the minimum, no handler", 1, 10, 0, false, true, 0, 1, 0},
    {"min 1 max 0: positive value", 1, 0, 5, true, true, 1, 0, 0},
    {"min 1 max 0: zero", 1, 0, 0, true, true, 1, 0, 0},
};

using Leaving = NumEditTable<RangeCase>;

TEST_P(Leaving, ChecksTheRange)
{
    const RangeCase &c = row();
    // A fresh edit is built so that the range, the handler and the spies are in place before it
    // first takes focus.
    auto *edit = new TNumEdit(window_.get());
    window_->layout()->addWidget(edit);
    edit->show();
    edit->SetMinValue(c.min);
    edit->SetMaxValue(c.max);
    int outOfRange = 0;
    if (c.handler)
        QObject::connect(edit, &TNumEdit::OnOutOfRange, [&] { ++outOfRange; });
    QSignalSpy beeps(edit, &TNumEdit::Beeped);
    QSignalSpy exits(edit, &TNumEdit::OnExit);
    QSignalSpy otherEdited(other_, &QLineEdit::textChanged);
    edit->setFocus(Qt::TabFocusReason);
    // The value is set after the edit has focus, so leaving is what triggers the check.
    edit->SetValue(c.value);
    other_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->hasFocus(), c.staysFocused);
    if (c.staysFocused) {
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
    EXPECT_EQ(outOfRange, c.outOfRange);
    EXPECT_EQ(beeps.count(), c.beeps);
    EXPECT_EQ(exits.count(), c.exits);
    // Deleting the child removes it from its parent, so the window's later teardown does not
    // delete it again.
    delete edit;
}

INSTANTIATE_TEST_SUITE_P(Cases, Leaving, inBothLocales(kRangeCases), localeAndLabel<RangeCase>);

TEST_P(NumEditTest, BoxHoldsOnlyWhatFitsItsWidth)
{
    // At 40 pixels with no decimals, fewer than the 15 typed digits fit.
    edit_->setFixedWidth(40);
    edit_->SetDecimals(0);
    prepare("", 0);
    QSignalSpy beeps(edit_, &TNumEdit::Beeped);
    type("123456789012345");
    EXPECT_GT(edit_->text().size(), 0);
    EXPECT_LT(edit_->text().size(), 15);
    // Each refused digit beeps once, so beeps plus the kept length must equal the 15 typed digits.
    EXPECT_EQ(beeps.count(), 15 - edit_->text().size());
    EXPECT_LE(edit_->fontMetrics().horizontalAdvance(edit_->text()), 40);
}

// Runs the locale-only tests twice, named CommaLocale and DotLocale.
INSTANTIATE_TEST_SUITE_P(Locales, NumEditTest, ::testing::Values(',', '.'),
                         [](const auto &info) { return localeName(info.param); });

}  // namespace
}  // namespace korva::lookup
