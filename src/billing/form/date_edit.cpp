#include "billing/form/date_edit.h"

namespace korva::billing {

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // QDateTimeEdit would step through its sections first.
    return QWidget::focusNextPrevChild(next);
}

}  // namespace korva::billing
