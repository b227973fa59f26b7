/*
 * Builds the tool-bar panel, tool buttons and menu actions of the lookup dialogs, and routes their
 * keys. Buttons are added to the bar as widgets, so hiding one has to go through the bar's
 * actions. lookupKey maps Enter, Esc and F3 to the actions it is given.
 */
#include "lookup/internal/lookup_widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace korva::lookup {

QWidget *toolBarPanel(QWidget *parent, const QString &barName, QToolBar **bar)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    *bar = new QToolBar(panel);
    (*bar)->setObjectName(barName);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(*bar);
    // The trailing stretch keeps the bar at its natural width on the left of the panel.
    layout->addStretch();
    return panel;
}

QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &text,
                        QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(bar->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(56);
    bar->addWidget(b);
    return b;
}

void setToolButtonVisible(QToolBar *bar, QToolButton *button, bool visible)
{
    // A tool bar ignores show and hide on a widget it holds, so the visibility of the action that
    // wraps the widget is changed instead.
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == button)
            a->setVisible(visible);
}

QAction *menuAction(QMenu *menu, const QString &name, const QString &text, const QKeySequence &key)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    // WidgetShortcut keeps Return and Escape on these items from firing across the whole dialog;
    // the dialog's key handling triggers them instead.
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

bool lookupKey(QKeyEvent *event, bool enterSearches, QAction *search, QAction *accept,
               QAction *cancel, QAction *find)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (enterSearches ? search : accept)->trigger();
        break;
    case Qt::Key_Escape:
        cancel->trigger();
        break;
    case Qt::Key_F3:
        if (find->isEnabled())
            find->trigger();
        break;
    default:
        return false;
    }
    // The event is accepted for all three handled keys, also when F3's action is disabled and
    // nothing runs.
    event->accept();
    return true;
}

}  // namespace korva::lookup
