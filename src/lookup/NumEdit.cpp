/*
 * A line edit that holds one number: every typed character is turned into a QChar and run through
 * HandleChar's chain of steps. That chain is the form's OnKeyPress hook, then FilterKey,
 * ToggleSign, JumpToDecimals, LimitDecimals and InsertPendingKey, and any step can clear
 * PendingKey to stop the ones after it. Gaining the focus rewrites the text in fixed notation and
 * selects it. Losing the focus checks the range and, on failure, takes the focus straight back,
 * with refusingExit_ making the nested focus events skip Enter and Exit. While unfocused, the
 * control paints the reformatted value itself, shrinking the font until it fits. Separators are
 * read from the format settings at each use.
 */
#include "lookup/NumEdit.h"

#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace korva::lookup {
namespace {

// keyPressEvent turns Ctrl+letter into the letter's position, so Ctrl+C gives 3, Ctrl+V gives 22
// (0x16) and Ctrl+X gives 24 (0x18). Backspace is mapped to 8 explicitly.
constexpr QChar kBackspace(0x08);
constexpr QChar kCopy(0x03);
constexpr QChar kPaste(0x16);
constexpr QChar kCut(0x18);

QChar decimalSeparator()
{
    // Read on every call, so a change to the format settings takes effect at the next key or
    // repaint.
    return ui::formatSettings().decimalSeparator;
}

// The horizontal margin a QLineEdit keeps inside its contents rectangle.
constexpr int kInnerMargin = 2;

bool isExitReason(Qt::FocusReason reason)
{
    // Window (de)activation and popups do not move the focus within the form.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Removes the sign of a formatted zero ("-0,00" -> "0,00").
QString withoutNegativeZero(QString s)
{
    if (s.startsWith(QLatin1Char('-'))) {
        bool nonZero = false;
        // The sign is kept only when a non-zero digit exists. For example, -0.001 with 2 decimals
        // formats to "-0.00" and loses its sign.
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0'))
                nonZero = true;
        if (!nonZero)
            s.remove(0, 1);
    }
    return s;
}

}  // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    // Vertical centring is always added to the stored horizontal alignment.
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
}

double TNumEdit::TextToValue(const QString &text)
{
    const QChar sep = decimalSeparator();
    QString acc = QStringLiteral("0");
    bool sepSeen = false;
    for (QChar c : text) {
        // Keeps digits and the first decimal separator (as '.') and drops everything else,
        // thousands separators and any second separator included. For example, "-1.234,5" with ','
        // as the separator accumulates "01234.5", which becomes -1234.5.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            acc += c;
        } else if (c == sep && !sepSeen) {
            acc += QLatin1Char('.');
            sepSeen = true;
        }
    }
    double v = acc.toDouble();
    // The sign comes only from a leading '-'. Text with no digits stays "0" and gives 0.
    if (acc != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

QString TNumEdit::FixedText(double value, int decimals)
{
    // From 1e20 up, the value switches to scientific notation with 19 decimals. The decimals
    // argument is ignored in that case.
    if (std::fabs(value) >= 1e20)  // more integer digits than 20 significant ones
        return QString::number(value, 'E', 19).replace(QLatin1Char('.'), decimalSeparator());
    QString s = withoutNegativeZero(QString::number(value, 'f', decimals));
    return s.replace(QLatin1Char('.'), decimalSeparator());
}

QString TNumEdit::NumberText(double value, int decimals)
{
    if (std::fabs(value) >= 1e20)
        return FixedText(value, decimals);
    QString s = withoutNegativeZero(QString::number(value, 'f', decimals));
    const bool negative = s.startsWith(QLatin1Char('-'));
    // The sign is removed before grouping so that a separator is never inserted right after it.
    if (negative)
        s.remove(0, 1);
    const int point = s.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? s : s.left(point);
    const QString fraction = point < 0 ? QString() : s.mid(point + 1);
    const QChar group = ui::formatSettings().thousandSeparator;
    if (!group.isNull())
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, group);
    QString out = negative ? QStringLiteral("-") + integer : integer;
    if (!fraction.isEmpty())
        out += decimalSeparator() + fraction;
    return out;
}

double TNumEdit::Value() const
{
    // The form designer shows the name in an empty control.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return TextToValue(text());
}

void TNumEdit::SetValue(double value)
{
    setText(FixedText(value, FDecimals));
    // Selecting while focused lets the next typed digit replace the whole value.
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int decimals)
{
    // The value is read from the current text, which has the old number of decimals. For example,
    // 3.14159 shown as "3,14", set to 0 decimals and then back to 2, ends as "3,00". Requests are
    // clamped to the range 0 to 18.
    const double v = Value();
    FDecimals = qBound(0, decimals, 18);
    SetValue(v);
}

void TNumEdit::SetShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    // Only the unfocused painting depends on this flag, so a repaint is all that is needed.
    update();
}

void TNumEdit::SetAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::PaintedText() const
{
    // Built from the parsed value rather than the raw text, so stray characters never show once
    // the focus has left.
    return FShowSeparator ? NumberText(Value(), FDecimals) : FixedText(Value(), FDecimals);
}

void TNumEdit::Beep()
{
    QApplication::beep();
    emit Beeped();
}

bool TNumEdit::WholeTextSelected() const
{
    // Also true for empty text, where 0 equals 0, so '-' and the separator are inserted directly
    // into an empty box.
    return selectedText().size() == text().size();
}

int TNumEdit::CaretPos() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Keys --------------------------------------------------------------------

bool TNumEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Ctrl+letter reaches the control as a control character, which the key
        // filter refuses; only copy, paste and cut are the control's own. Leave
        // every other Ctrl combination to the window's shortcuts (menus).
        auto *ke = static_cast<QKeyEvent *>(e);
        const bool ctrl = ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // Calling QWidget::event leaves the override unaccepted, so the window's shortcut gets the
        // key instead of the line edit.
        if (ctrl && ke->key() != Qt::Key_C && ke->key() != Qt::Key_V && ke->key() != Qt::Key_X)
            return QWidget::event(e);
    }
    return QLineEdit::event(e);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that numpad digits and the numpad separator go through the
    // same branches as the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    QChar ch;
    if (key == Qt::Key_Backspace && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        ch = kBackspace;
    } else if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A
               && key <= Qt::Key_Z) {
        ch = QChar(key - Qt::Key_A + 1);  // Ctrl+A = 1 ... Ctrl+Z = 26
    } else if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
               && !event->text().isEmpty()
               && event->text().at(0).category() != QChar::Other_Control) {
        // Every character a key types goes through the filter, also those
        // that do not print (a soft hyphen, a zero-width joiner, half of an
        // emoji): the line edit itself would insert them.
        ch = event->text().at(0);
    }
    if (ch.isNull()) {  // navigation, Delete, Enter, Tab, Escape, function keys
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted here so the parent widget does not also act on the character.
    event->accept();
    ui::guard([&] { HandleChar(ch); });
}

void TNumEdit::HandleChar(QChar key)
{
    // Steps run in this order because each depends on the last. For example, FilterKey first maps
    // ',' and '.' to the separator, which JumpToDecimals then tests for.
    PendingKey = key;
    if (OnKeyPress)
        OnKeyPress(PendingKey);
    if (!PendingKey.isNull())
        FilterKey();
    // A '-' that survives filtering is consumed by ToggleSign, unless the whole text is selected,
    // in which case it is inserted and replaces everything.
    if (PendingKey == QLatin1Char('-'))
        ToggleSign();
    if (!PendingKey.isNull() && PendingKey == decimalSeparator())
        JumpToDecimals();
    // Backspace only shortens the text, so the decimals cap is not checked for it.
    if (!PendingKey.isNull() && PendingKey != kBackspace)
        LimitDecimals();
    if (!PendingKey.isNull())
        InsertPendingKey();
}

void TNumEdit::FilterKey()
{
    const QChar sep = decimalSeparator();
    // Either key becomes the current separator, so the numpad's '.' types ',' where ',' is the
    // decimal separator.
    if (PendingKey == QLatin1Char(',') || PendingKey == QLatin1Char('.'))
        PendingKey = sep;
    const QChar k = PendingKey;
    const bool accepted = (k >= QLatin1Char('0') && k <= QLatin1Char('9')) || k == QLatin1Char('-')
                          || k == QLatin1Char(',') || k == QLatin1Char('.') || k == kBackspace
                          || k == kCopy || k == kPaste || k == kCut;
    if (!accepted) {
        Beep();
        PendingKey = QChar();
        return;
    }
    // Nothing may be typed in front of the minus sign.
    if (Value() < 0 && CaretPos() == 0 && !hasSelectedText() && k != QLatin1Char('-')) {
        Beep();
        PendingKey = QChar();
        return;
    }
    // With 0 decimals, the separator is refused with a beep.
    if (k == sep && FDecimals == 0) {
        Beep();
        PendingKey = QChar();
    }
}

void TNumEdit::ToggleSign()
{
    // Returns without clearing PendingKey, so the '-' is later inserted over the whole selection.
    if (WholeTextSelected())
        return;  // the minus replaces the selection
    const int pos = CaretPos();
    const QString old = text();
    const double v = Value();
    QString now = old;
    // Zero never gains a sign.
    if (v > 0)
        now.prepend(QLatin1Char('-'));
    else if (v < 0)
        now.remove(0, 1);
    if (now != old)
        setText(now);
    // Moves the caret by the change in length so it stays on the same digit. For example, "12,50"
    // with the caret at 2 becomes "-12,50" with the caret at 3.
    setCursorPosition(qBound(0, pos + int(now.size()) - int(old.size()), int(now.size())));
    PendingKey = QChar();
}

void TNumEdit::JumpToDecimals()
{
    const QString t = text();
    const int sep = t.indexOf(decimalSeparator());
    if (WholeTextSelected())
        return;
    if (sep >= 0) {
        // With a separator already present, the caret moves just after it and the key is consumed.
        setCursorPosition(sep + 1);
        PendingKey = QChar();
        return;
    }
    const int pos = CaretPos();
    // With no separator yet, the text is cut to at most FDecimals characters after the caret, so
    // the separator inserted later leaves a valid number of decimals. For example, "12345" with
    // the caret at 2 and 2 decimals becomes "1234" and then "12,34".
    if (t.size() - pos > FDecimals) {
        setText(t.left(pos + FDecimals));
        setCursorPosition(pos);
    }
}

void TNumEdit::LimitDecimals()
{
    const QString t = text();
    const int sep = t.indexOf(decimalSeparator());
    const int pos = CaretPos();
    // Acts only when the caret is in the decimals, the decimals are full and nothing is selected.
    if (sep < 0 || pos <= sep || t.size() - sep - 1 < FDecimals || hasSelectedText())
        return;
    if (pos < t.size()) {
        // The last decimal is dropped so the typed digit pushes it out. For example, "1,25" with
        // the caret at 2, typing 7, gives "1,2" and then "1,72". At the end of the text the key is
        // refused with a beep.
        setText(t.left(t.size() - 1));
        setCursorPosition(pos);
    } else {
        Beep();
        PendingKey = QChar();
    }
}

void TNumEdit::InsertPendingKey()
{
    const QChar k = PendingKey;
    if (k == kBackspace) {
        backspace();
    } else if (k == kCopy) {
        copy();
    } else if (k == kPaste) {
        paste();
    } else if (k == kCut) {
        cut();
    } else if (k.isPrint()) {
        QString next = text();
        const int from = CaretPos();
        // Builds the text as it would be after the key, replacing any selection, so its width can
        // be checked before anything changes.
        next.replace(from, selectedText().size(), k);
        if (!FitsInBox(next)) {  // the box does not scroll: it holds what it shows
            Beep();
            return;
        }
        insert(QString(k));
    } else {
        Beep();
    }
}

bool TNumEdit::FitsInBox(const QString &t) const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect r = style()
                        ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
                        .marginsRemoved(textMargins());
    // The same rectangle that paintEvent draws in, less the inner margin on both sides.
    return fontMetrics().horizontalAdvance(t) <= r.width() - 2 * kInnerMargin;
}

// Focus -------------------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    // A focus-in caused by refusing an exit, or by window activation or a popup, gets plain Qt
    // handling without reformatting or OnEnter. A refused exit still reselects the text.
    if (refusingExit_ || !isExitReason(event->reason())) {
        QLineEdit::focusInEvent(event);
        if (refusingExit_)
            selectAll();
        return;
    }
    ui::guard([&] { Enter(event); });
}

void TNumEdit::Enter(QFocusEvent *event)
{
    entered_ = true;
    // Rewrites the text in plain fixed notation, without thousands separators, before editing
    // starts.
    setText(FixedText(Value(), FDecimals));
    QLineEdit::focusInEvent(event);
    emit OnEnter();
    selectAll();
    // The release of the click that gave the focus would place the caret and drop the selection,
    // so the text is selected again on that release.
    selectAllOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (selectAllOnRelease_) {
        selectAllOnRelease_ = false;
        selectAll();
    }
}

bool TNumEdit::CheckRange() const
{
    // The range applies unless both limits are 0. For example, with min 1 and max 10, a value of 0
    // fails.
    if (FMinValue == 0 && FMaxValue == 0)
        return true;
    const double v = Value();
    return FMinValue <= v && v <= FMaxValue;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    // A focus-out with no matching Enter, such as focus that came from window activation, skips
    // the range check.
    if (!entered_ || refusingExit_ || !isExitReason(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    ui::guard([&] { Exit(event); });
}

void TNumEdit::Exit(QFocusEvent *event)
{
    selectAllOnRelease_ = false;
    if (CheckRange()) {
        // Clearing entered_ here means a later focus-out is range-checked again only after a new
        // Enter.
        entered_ = false;
        QLineEdit::focusOutEvent(event);
        update();
        emit OnExit();
        return;
    }
    QLineEdit::focusOutEvent(event);
    // The lookup is done once. With no receiver connected, the failure is only beeped.
    static const QMetaMethod outOfRange = QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange);
    if (isSignalConnected(outOfRange))
        emit OnOutOfRange();
    else
        Beep();
    // The exit is refused: the focus comes back at once, without a new enter.
    refusingExit_ = true;
    // entered_ stays true, so the next attempt to leave runs the range check again.
    setFocus(event->reason());
    selectAll();
    refusingExit_ = false;
}

// Painting ----------------------------------------------------------------

QFont TNumEdit::PaintedFont() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int room = style()
                         ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
                         .marginsRemoved(textMargins())
                         .width()
                     - 2 * kInnerMargin;
    // A value wider than the box (a long code chosen in a lookup) is drawn
    // in a smaller size rather than losing digits at the edge.
    QFont f = font();
    const QString text = PaintedText();
    // Shrinks in steps of 0.5 points while the text is too wide, with 4 points as the floor. A
    // font set by pixel size reports a point size of -1, so it is never shrunk.
    for (qreal size = f.pointSizeF();
         size > 4 && QFontMetricsF(f).horizontalAdvance(text) > room;) {
        size -= 0.5;
        f.setPointSizeF(size);
    }
    return f;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    // While focused, the raw editable text is drawn by the line edit itself.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()
                        ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
                        .marginsRemoved(textMargins())
                        .adjusted(kInnerMargin, 0, -kInnerMargin, 0);
    // Clipping keeps text that is still too wide at 4 points inside the contents area.
    p.setClipRect(r);
    p.setFont(PaintedFont());
    // Uses the disabled text colour when the control is disabled, matching what the line edit
    // would draw.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(FAlignment | Qt::AlignVCenter), PaintedText());
}

}  // namespace korva::lookup
