#pragma once
// DateEdit: a date box with the day, month and year typed over a mask
// (dd/MM/yyyy), a calendar drop-down and no time part. Tab and Enter leave
// the box as they leave any other control; the arrow keys move between its
// parts.
#include <QDateEdit>

namespace korva::billing {

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

}  // namespace korva::billing
