/*
 * Sets the base dialog's defaults: a placeholder title, a 398x210 size and white caption text. It
 * then builds the shared tool-bar frame and copies its widget pointers into public fields, so
 * descendants add buttons to ToolBar1 and controls to ClientArea.
 */
#include "forms/C_Global_Form5.h"

namespace korva::forms {

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(398, 210);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    const ToolBarFrame frame = buildToolBarFrame(this);
    Panel_ToolBar = frame.Panel_ToolBar;
    Bevel_Panel = frame.Bevel_Panel;
    Panel_TopToolBar = frame.Panel_TopToolBar;
    ToolBar1 = frame.ToolBar1;
    Panel_Separator_1 = frame.Panel_Separator_1;
    ClientArea = frame.ClientArea;
}

TF_Global_Form5::~TF_Global_Form5() = default;

}  // namespace korva::forms
