/*
 * Turns the global form into a top-level window with a minimise box and black caption text, and
 * appends B_Sair to ToolBar1. Escape reaches B_Sair by two routes, both ending in a click. One is
 * the Sair1 action's window shortcut. The other is keyPressEvent, which triggers Sair1 before
 * QDialog could reject. Key presses also pass through a KeyPreview that hands each character to
 * FormKeyPress, and showEvent calls FormShow after the base's handling.
 */
#include "forms/C_Form5.h"

#include "forms/form_keys.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Replaces the Dialog flags set by TF_Global_Form5; Qt::Window and the minimise hint are the
    // change.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    // Overrides the white caption text that TF_Global_Form5 set.
    setPalette(pal);

    B_Sair =
        addToolButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);  // the form's shortcut, also while the menu is closed

    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this] { Sair1Click(); }));
    keyPreview_ = new KeyPreview(this, [this](QObject *sender, QChar &key) {
        ui::guard([&] { FormKeyPress(sender, key); });
    });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterRule(this, Key);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // click() emits the button's clicked signal, so everything connected to B_Sair runs, including
    // B_SairClick through its guarded slot.
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    ui::guard([this] { FormShow(); });
}

void TF_Single_Form5::keyPressEvent(QKeyEvent *event)
{
    // A dialog would reject itself on Escape; here Escape is Sair1's.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // trigger() emits triggered and so runs Sair1Click, the same path as the shortcut.
        Sair1->trigger();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent *event)
{
    // Pops PopupMenu3 at the cursor's screen position; the base handler is not called.
    PopupMenu3->popup(event->globalPos());
}

}  // namespace korva::forms
