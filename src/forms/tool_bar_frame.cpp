/*
 * Builds the tool-bar frame that the base forms share, and adds buttons and dividers to its tool
 * bar. buildToolBarFrame gives the form a zero-margin vertical layout: the white tool-bar panel
 * sits on top, and a client area below it takes the remaining height. The returned struct holds
 * plain pointers to widgets whose Qt parents are the form or its children, so those parents own
 * them. Buttons and dividers appear in the order of the calls that add them. Hiding one of them
 * goes through the QAction that the tool bar created when the widget was added.
 */
#include "forms/tool_bar_frame.h"

#include <QAction>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::forms {
namespace {

// The panel must fill its own background. Without setAutoFillBackground the white Window colour in
// the palette is not painted, and the parent's background shows through. The fixed height keeps
// layouts from stretching the panel.
QFrame *whitePanel(QWidget *parent, const char *name, int height)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setFixedHeight(height);
    return panel;
}

}  // namespace

ToolBarFrame buildToolBarFrame(QWidget *form)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    form->setFont(font);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    // Value-initialized, so every pointer starts as null before it is filled in below.
    ToolBarFrame f{};
    f.Panel_ToolBar = whitePanel(form, "Panel_ToolBar", 37);
    auto *column = new QVBoxLayout(f.Panel_ToolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The three rows of the column are 5 + 29 + 3 = 37 pixels high, the panel's fixed height. With
    // zero spacing and margins, they fill the panel exactly.
    f.Panel_TopToolBar = whitePanel(f.Panel_ToolBar, "Panel_TopToolBar", 5);
    f.ToolBar1 = new QToolBar(f.Panel_ToolBar);
    f.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    f.ToolBar1->setFixedHeight(29);
    f.ToolBar1->setMovable(false);
    f.ToolBar1->setFloatable(false);
    f.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; "
                                             "spacing: 0px; padding: 0px; }"));
    // This one-pixel white strip is the first widget in ToolBar1, so every button added later sits
    // to its right.
    f.Panel_Separator_1 = whitePanel(f.ToolBar1, "Panel_Separator_1", 26);
    f.Panel_Separator_1->setFixedWidth(1);
    f.ToolBar1->addWidget(f.Panel_Separator_1);
    f.Bevel_Panel = new QFrame(f.Panel_ToolBar);
    f.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    f.Bevel_Panel->setFrameShape(QFrame::HLine);
    f.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    f.Bevel_Panel->setFixedHeight(3);
    column->addWidget(f.Panel_TopToolBar);
    column->addWidget(f.ToolBar1);
    column->addWidget(f.Bevel_Panel);
    formLayout->addWidget(f.Panel_ToolBar);
    f.ClientArea = new QWidget(form);
    f.ClientArea->setObjectName(QStringLiteral("ClientArea"));
    // Stretch factor 1 gives the client area all the height left below the fixed 37-pixel panel.
    formLayout->addWidget(f.ClientArea, 1);
    return f;
}

QToolButton *addToolButton(QToolBar *toolBar, const char *name, const QString &caption,
                           const QString &hint)
{
    auto *b = new QToolButton(toolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFixedSize(65, 26);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    b->setFont(font);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 128));  // navy
    b->setPalette(pal);
    toolBar->addWidget(b);
    return b;
}

void setToolWidgetVisible(QToolBar *toolBar, QWidget *widget, bool visible)
{
    // Checks every action of the tool bar. A widget that is not in this tool bar matches none of
    // them, and nothing changes.
    for (QAction *a : toolBar->actions())
        if (toolBar->widgetForAction(a) == widget)
            a->setVisible(visible);
}

QWidget *addDivider(QToolBar *toolBar, const char *name, int width)
{
    auto *d = new QWidget(toolBar);
    d->setObjectName(QString::fromLatin1(name));
    // The height of 26 matches addToolButton's buttons, so the tool-bar row keeps one height.
    d->setFixedSize(width, 26);
    toolBar->addWidget(d);
    return d;
}

}  // namespace korva::forms
