/*
 * Holds the process's current prompter, a QtPrompter until it is replaced, and builds the message
 * requests for the two shorthand helpers, which go through whichever prompter is installed.
 */
#include "platform/ui/prompter.h"

#include "platform/ui/qt_prompter.h"

namespace korva::ui {
namespace {

std::unique_ptr<Prompter> &current()
{
    static std::unique_ptr<Prompter> p = std::make_unique<QtPrompter>();
    return p;
}

}  // namespace

Prompter &prompter()
{
    return *current();
}

std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p)
{
    // A null argument installs a fresh QtPrompter, so prompter() never dereferences null.
    if (!p)
        p = std::make_unique<QtPrompter>();
    // The swap hands the previous prompter back to the caller, who then owns it and can reinstall
    // it later.
    std::swap(current(), p);
    return p;
}

Button messageDlg(const QString &text, MessageKind kind, Button buttons, QWidget *parent)
{
    MessageRequest r;
    r.kind = kind;
    r.text = text;
    r.buttons = buttons;
    return prompter().message(r, parent);
}

void showMessage(const QString &text, QWidget *parent)
{
    MessageRequest r;
    r.kind = MessageKind::Custom;
    r.text = text;
    r.buttons = Button::Ok;
    prompter().message(r, parent);
}

}  // namespace korva::ui
