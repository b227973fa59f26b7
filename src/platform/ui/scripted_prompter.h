#pragma once
// The prompter that tests install: queued answers instead of a human.

#include "platform/ui/prompter.h"

#include <QList>

#include <deque>
#include <functional>
#include <stdexcept>

namespace korva::ui {

// Thrown by the scripted prompter when a dialog is asked for and no answer
// was queued for it.
class UnexpectedPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A prompter for tests: answers come from queues, every question is recorded.
class ScriptedPrompter final : public Prompter {
public:
    // What a print dialog answers: accepted or not; when accepted, the printer
    // writes a PDF file and optionally prints a page range (0 = all pages).
    struct PrintAnswer {
        bool accepted = true;
        QString pdfFile;
        int fromPage = 0;
        int toPage = 0;
    };
    // Runs while the dialog is shown (it is visible, not modal); its return
    // value is the dialog's result. It may drive and close the dialog.
    using ModalScript = std::function<int(QDialog &)>;

    void answerMessage(Button b) { messageAnswers_.push_back(b); }
    void answerSaveFile(const QString &name) { saveAnswers_.push_back(name); }
    void answerPrint(const PrintAnswer &a) { printAnswers_.push_back(a); }
    void answerModal(ModalScript s) { modalScripts_.push_back(std::move(s)); }

    // A message without a queued answer gets this one instead of an error when
    // set (for flows that show informational messages).
    void setDefaultMessageAnswer(Button b) { defaultMessageAnswer_ = b; }

    Button message(const MessageRequest &request, QWidget *parent) override;
    QString saveFileName(const SaveFileRequest &request, QWidget *parent) override;
    bool print(QPrinter &printer, const PrintRequest &request, QWidget *parent) override;
    int execModal(QDialog &dialog) override;

    const QList<MessageRequest> &messages() const { return messages_; }
    const QList<SaveFileRequest> &saveRequests() const { return saveRequests_; }
    const QList<PrintRequest> &printRequests() const { return printRequests_; }
    const QList<QString> &modalDialogs() const { return modalDialogs_; }  // object names
    bool allAnswersUsed() const
    {
        return messageAnswers_.empty() && saveAnswers_.empty() && printAnswers_.empty()
               && modalScripts_.empty();
    }

private:
    std::deque<Button> messageAnswers_;
    std::deque<QString> saveAnswers_;
    std::deque<PrintAnswer> printAnswers_;
    std::deque<ModalScript> modalScripts_;
    Button defaultMessageAnswer_ = Button::None;
    bool hasDefaultMessageAnswer() const { return defaultMessageAnswer_ != Button::None; }

    QList<MessageRequest> messages_;
    QList<SaveFileRequest> saveRequests_;
    QList<PrintRequest> printRequests_;
    QList<QString> modalDialogs_;
};

// Installs a scripted prompter for the lifetime of the scope and restores the
// previous prompter afterwards.
class ScriptedPrompterScope {
public:
    ScriptedPrompterScope();
    ~ScriptedPrompterScope();
    ScriptedPrompterScope(const ScriptedPrompterScope &) = delete;
    ScriptedPrompterScope &operator=(const ScriptedPrompterScope &) = delete;

    ScriptedPrompter &operator*() const { return *scripted_; }
    ScriptedPrompter *operator->() const { return scripted_; }

private:
    ScriptedPrompter *scripted_;
    std::unique_ptr<Prompter> previous_;
};

}  // namespace korva::ui
