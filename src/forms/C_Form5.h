#pragma once
// TF_Single_Form5: a single window of the library. Adds the close button
// B_Sair, Escape (PopupMenu3's item Sair1) that clicks it, and the Enter
// rule of form_keys.h through the form's key preview.
//
// FormCreate is not called by the bases: the concrete window calls it at the
// end of its constructor (its own, which calls the base's first).
#include "forms/C_Global_Form5.h"

#include <QChar>

class QAction;
class QMenu;
class QToolButton;

namespace korva::forms {

class KeyPreview;

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    // Lets the platform process pending events once (user input excluded:
    // no click reaches a window that is still being built).
    virtual void FormCreate();
    // Run when the window is shown; nothing in the base.
    virtual void FormShow();
    // Nothing in the base; a descendant that needs it calls it from its
    // destructor.
    virtual void FormDestroy();
    // The Enter rule.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    // Closes the window.
    virtual void B_SairClick();
    // Clicks B_Sair, so Escape does whatever the button does.
    virtual void Sair1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    KeyPreview *keyPreview_;
};

}  // namespace korva::forms
