#pragma once
// TF_Global_Form5: the first level of the library's windows. The tool-bar
// frame on top (Panel_ToolBar with ToolBar1, where descendants put their
// buttons) and ClientArea below it for the window's own controls.
//
// Handlers are virtual: a descendant's handler for an event takes the base's
// place and calls the base's handler first.
#include "forms/tool_bar_frame.h"

#include <QDialog>

class QVBoxLayout;

namespace korva::forms {

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame *Panel_ToolBar;
    QFrame *Bevel_Panel;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QWidget *Panel_Separator_1;
    QWidget *ClientArea;  // below the tool bar; descendants give it a layout
};

}  // namespace korva::forms
