/*
 * Implements DescriptionLabel, which draws its text itself, cut at the right with an ellipsis,
 * only when the text is wider than the contents rect. It shows the whole text as a tool tip only
 * in that case.
 */
#include "billing/form/internal/description_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace korva::billing {

DescriptionLabel::DescriptionLabel(QWidget *parent) : QLabel(parent) {}

bool DescriptionLabel::elided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void DescriptionLabel::paintEvent(QPaintEvent *event)
{
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    // The label's own alignment is kept when the cut text is drawn.
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

bool DescriptionLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (elided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // The tool-tip event is always consumed, so a toolTip property set on the label is never
        // shown.
        return true;
    }
    return QLabel::event(event);
}

}  // namespace korva::billing
