#pragma once
// DateEdit: a masked date box "__/__/____" with no time part and a calendar
// drop-down (F4, Alt+Down or the arrow at its right).
//
// Digits overwrite the mask from the caret, skipping the slashes, as a
// masked edit does; a selection is blanked and typing starts at its first
// character. A run of digits typed one after another that runs past the
// end of the mask is laid out again from the day's first digit, so eight
// digits give the date typed wherever the caret stood (after a click in the
// year, or Shift+Tab) and the year is never made of digits meant for the
// day. The date is taken when the box is left (Tab, Enter, a click
// elsewhere) and the mask holds a valid date; anything else puts the last
// date back.
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace korva::billing {

class DateEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)
public:
    explicit DateEdit(QWidget *parent = nullptr);

    QDate date() const { return date_; }
    void setDate(const QDate &date);
    // The box's date as the mask shows it ("dd/MM/yyyy").
    QString dateText() const;

    // The calendar drop-down, created on first use; null before.
    QCalendarWidget *calendar() const { return calendar_; }
    void showCalendar();

signals:
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void typeDigit(QChar digit);
    void takeText();
    void restore();

    QDate date_;
    QString run_;        // digits typed one after another
    int runStart_ = 0;   // where the run began
    int runCaret_ = -1;  // where the caret stood after the run's last digit
    QCalendarWidget *calendar_ = nullptr;
};

}  // namespace korva::billing
