// The numeric edit with any sequence of keys and pasted texts. The first
// byte picks the decimals (0 to 3), the decimal separator and the box's
// width; then each byte is an action (its low three bits) with what follows
// it: type a character, Backspace, paste a text, select all, a navigation
// key, Delete, cut, move the caret. Keys alone keep the edit's text a number
// as typed: an optional minus, digits, at most one decimal separator and no
// more decimals than the edit keeps. A paste goes in as it is (the edit reads
// the digits of any text: a pasted "7 OR 1=1" is 711), so after one the text
// must still read as a number that is not NaN.
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/offscreen_application.h"
#include "lookup/NumEdit.h"
#include "platform/ui/format_settings.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>

#include <cmath>
#include <cstddef>
#include <cstdint>

using korva::lookup::TNumEdit;

namespace {

void press(TNumEdit &edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&edit, &event);
}

class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    QString text(std::size_t length)
    {
        const std::size_t n = std::min(length, size_ - at_);
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(data_ + at_),
                                            static_cast<qsizetype>(n));
        at_ += n;
        return s;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    korva::fuzz::offscreenApplication();
    Reader in(data, size);
    const std::uint8_t setup = in.byte();
    korva::ui::FormatSettings formats;
    if (setup & 4) {
        formats.decimalSeparator = QLatin1Char('.');
        formats.thousandSeparator = QLatin1Char(',');
    }
    korva::ui::setFormatSettings(formats);
    TNumEdit edit;
    edit.resize((setup & 8) ? 400 : 60, 24);
    edit.SetDecimals(setup & 3);
    edit.SetValue(0);
    const QString sep = QRegularExpression::escape(QString(formats.decimalSeparator));
    const QRegularExpression number(
        QStringLiteral("^-?[0-9]*(%1[0-9]{0,%2})?$").arg(sep).arg(edit.Decimals()));

    bool pasted = false;
    for (int actions = 0; !in.atEnd() && actions < 64; ++actions) {
        const std::uint8_t action = in.byte();
        switch (action & 7) {
        case 0: {
            const QChar c = QLatin1Char(static_cast<char>(in.byte()));
            press(edit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            break;
        }
        case 1:
            press(edit, Qt::Key_Backspace);
            break;
        case 2:
            QGuiApplication::clipboard()->setText(in.text(action >> 3));
            press(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case 3:
            edit.selectAll();
            break;
        case 4: {
            static const int keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
            press(edit, keys[(action >> 3) % 4],
                  (action & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case 5:
            press(edit, Qt::Key_Delete);
            break;
        case 6:
            press(edit, (action & 8) ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
            break;
        default:
            edit.setCursorPosition(in.byte() % (edit.text().size() + 1));
        }
        pasted = pasted || (action & 7) == 2;
        if (!pasted)
            korva::fuzz::check(number.match(edit.text()).hasMatch(),
                               "keys left the edit holding \"" + edit.text().toStdString() + "\"");
        korva::fuzz::check(!std::isnan(edit.Value()),
                           "\"" + edit.text().toStdString() + "\" reads as NaN");
    }
    return 0;
}
