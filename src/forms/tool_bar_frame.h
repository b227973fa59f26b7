#pragma once
// The frame that the base forms share, under the same component names:
// Panel_ToolBar (white, 37 high, at the top) holding Panel_TopToolBar,
// ToolBar1 (where the buttons go) and the bottom line Bevel_Panel, and
// below it ClientArea, where a window puts its own controls.
#include <QString>

class QFrame;
class QToolBar;
class QToolButton;
class QWidget;

namespace korva::forms {

struct ToolBarFrame {
    QFrame *Panel_ToolBar;
    QFrame *Bevel_Panel;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QWidget *Panel_Separator_1;
    QWidget *ClientArea;
};

// Lays the frame out on `form` (which has no layout yet) and gives the form
// the bases' font, "MS Sans Serif" 8 point.
ToolBarFrame buildToolBarFrame(QWidget *form);

// A flat tool button of the bases: 65 x 26, bold navy caption, the hint as
// tool tip and status tip; appended to `toolBar`.
QToolButton *addToolButton(QToolBar *toolBar, const char *name, const QString &caption,
                           const QString &hint);

// Shows or hides a widget of the tool bar (a tool bar hides its widgets
// through their actions).
void setToolWidgetVisible(QToolBar *toolBar, QWidget *widget, bool visible);

// A divider in the tool bar, `width` pixels wide.
QWidget *addDivider(QToolBar *toolBar, const char *name, int width);

}  // namespace korva::forms
