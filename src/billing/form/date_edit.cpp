/*
 * Implements DateEdit, a QLineEdit whose input mask holds a dd/MM/yyyy date and whose date_
 * changes only through setDate, a valid text taken on leaving the box, or a calendar pick.
 * keyPressEvent sends plain digits to typeDigit, which lays a run of typed digits into the mask;
 * any other key ends the run and goes to QLineEdit. takeText and restore run together on focus
 * loss and before the calendar opens: a valid typed date is taken, then the text is rewritten from
 * date_. dateChanged is emitted only when date_ really changes.
 */
#include "billing/form/date_edit.h"

#include "platform/ui/language.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace korva::billing {
namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");
constexpr int kDigits = 8;

// Digit positions of "__/__/____" from `position` on.
int digitsFrom(int position)
{
    // Indexes of the eight digit cells in "__/__/____". For position 3 the cells 3, 4, 6, 7, 8 and
    // 9 remain, so 6 is returned.
    static constexpr int kPositions[kDigits] = {0, 1, 3, 4, 6, 7, 8, 9};
    int n = 0;
    for (int p : kPositions)
        n += p >= position ? 1 : 0;
    return n;
}

bool isDigitKey(const QKeyEvent *event)
{
    // The keypad flag is ignored so that number-pad digits count. Only ASCII digits pass, which
    // keeps digits from other scripts out of the mask.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (mods == Qt::NoModifier || mods == Qt::ShiftModifier) && event->text().size() == 1
           && event->text().at(0).isDigit() && event->text().at(0).unicode() < 128;
}

}  // namespace

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    drop->setObjectName(QStringLiteral("calendarButton"));
    connect(drop, &QAction::triggered, this, &DateEdit::showCalendar);
    setDate(QDate::currentDate());
}

void DateEdit::setDate(const QDate &date)
{
    // An invalid date is ignored and leaves both the text and date_ as they were.
    if (!date.isValid())
        return;
    run_.clear();
    runCaret_ = -1;
    // The text is rewritten even for the same date, which puts back a half-typed mask.
    setText(date.toString(kFormat));
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged(date_);
}

QString DateEdit::dateText() const
{
    return date_.toString(kFormat);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    if (isDigitKey(event)) {
        typeDigit(event->text().at(0));
        return;
    }
    run_.clear();
    runCaret_ = -1;
    QLineEdit::keyPressEvent(event);
}

void DateEdit::typeDigit(QChar digit)
{
    // A run continues only while the caret is still where the last digit left it and nothing is
    // selected. A click, an arrow key or a selection starts a new run.
    if (hasSelectedText() || cursorPosition() != runCaret_) {
        runStart_ = hasSelectedText() ? selectionStart() : cursorPosition();
        run_.clear();
        if (hasSelectedText())
            del();  // blanks the selected digits and keeps the caret at its start
    }
    // Eight digits fill the mask, so a ninth beeps and is dropped.
    if (run_.size() == kDigits) {
        QApplication::beep();
        return;
    }
    run_ += digit;
    // For example, with the caret in the year at 6, digitsFrom gives 4. The fifth digit makes the
    // run "12345", so the box is cleared and it shows "12/34/5___". Later digits keep rewriting
    // the run from 0.
    if (run_.size() <= digitsFrom(runStart_)) {
        setCursorPosition(runStart_);
        insert(run_);  // overwrites the mask's blanks and digits, skipping slashes
    } else {
        // The run went past the year: it was meant as the whole date.
        runStart_ = 0;
        setText(QString());
        setCursorPosition(0);
        insert(run_);
    }
    // Where the run ended, so the next digit can tell it follows on.
    runCaret_ = cursorPosition();
}

void DateEdit::takeText()
{
    // A mask with blanks, or a day such as 31/02, gives an invalid date and is not taken.
    const QDate typed = QDate::fromString(displayText(), kFormat);
    if (!typed.isValid() || typed == date_)
        return;
    date_ = typed;
    emit dateChanged(date_);
}

void DateEdit::restore()
{
    run_.clear();
    runCaret_ = -1;
    if (displayText() != dateText())
        setText(dateText());
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // While the calendar popup is open the box loses focus to it. showCalendar has already taken
    // the text, so nothing is done here.
    if (!calendar_ || !calendar_->isVisible()) {
        takeText();
        restore();
    }
    QLineEdit::focusOutEvent(event);
}

void DateEdit::showCalendar()
{
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("calendar"));
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setGridVisible(true);
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate date) {
            calendar_->hide();
            setDate(date);
            setFocus(Qt::PopupFocusReason);
        });
        // Enter or a double-click in the calendar picks its date in the same way as a click.
        connect(calendar_, &QCalendarWidget::activated, calendar_, &QCalendarWidget::clicked);
    }
    // The typed date is taken first, so the calendar opens on it.
    takeText();
    restore();
    // The locale is set at each opening, so it follows the language active now.
    calendar_->setLocale(ui::languageLocale(ui::languageDispatcher().activeLanguage()));
    calendar_->setSelectedDate(date_);
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

}  // namespace korva::billing
