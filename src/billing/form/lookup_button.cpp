/*
 * Builds the flat search button placed beside filter fields. lookupButton creates the button as a
 * child of `parent`, names it, gives it the icon that magnifier paints and keeps it out of
 * keyboard focus. Each call paints a new 16 by 16 icon.
 */
#include "billing/form/internal/lookup_button.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace korva::billing {
namespace {

QIcon magnifier()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.6));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(QColor(90, 60, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    // The painter is ended before the pixmap is turned into an icon, so the finished drawing is
    // what the icon receives.
    p.end();
    return QIcon(pixmap);
}

}  // namespace

QToolButton *lookupButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(magnifier());
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(23, 22);
    return b;
}

}  // namespace korva::billing
