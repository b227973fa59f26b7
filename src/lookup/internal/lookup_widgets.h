#pragma once
// Building blocks of the lookup windows: the white tool-bar panel with
// glyph-over-caption buttons, pop-up menu items whose shortcut is shown,
// and the window's key handling, which decides where the key acts.
#include <QKeySequence>
#include <QStyle>

class QAction;
class QKeyEvent;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace korva::lookup {

// A white panel holding `bar` (created and named `barName`).
QWidget *toolBarPanel(QWidget *parent, const QString &barName, QToolBar **bar);
QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &text,
                        QStyle::StandardPixmap icon);
// Hides or shows a button placed in a tool bar.
void setToolButtonVisible(QToolBar *bar, QToolButton *button, bool visible);
QAction *menuAction(QMenu *menu, const QString &name, const QString &text, const QKeySequence &key);

// Enter triggers `search` when `enterSearches` (the focus is where Enter
// means "search") and `accept` otherwise; Esc triggers `cancel`; F3 triggers
// `find` when it is enabled. False, with the event untouched, for any other
// key.
bool lookupKey(QKeyEvent *event, bool enterSearches, QAction *search, QAction *accept,
               QAction *cancel, QAction *find);

}  // namespace korva::lookup
