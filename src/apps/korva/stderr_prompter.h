#pragma once
// The prompter of the headless commands: a message or the error window is
// written to stderr (and counted) instead of waiting for a person; nothing
// else may be asked.
#include "platform/ui/prompter.h"

namespace korva::apps {

class StderrPrompter final : public ui::Prompter {
public:
    explicit StderrPrompter(const char *command) : command_(command) {}

    ui::Button message(const ui::MessageRequest &request, QWidget *parent) override;
    QString saveFileName(const ui::SaveFileRequest &request, QWidget *parent) override;
    bool print(QPrinter &printer, const ui::PrintRequest &request, QWidget *parent) override;
    int execModal(QDialog &dialog) override;

    // A question that offers `answer` (ui::Button::None: none) gets it, and
    // is neither written nor counted.
    void setQuestionAnswer(ui::Button answer) { answer_ = answer; }

    // How many messages and windows were written to stderr.
    int shown() const { return shown_; }

private:
    void say(const QString &text);
    const char *command_;
    int shown_ = 0;
    ui::Button answer_ = ui::Button::None;
};

}  // namespace korva::apps
