/*
 * Answers prompter calls from one first-in-first-out queue per kind of dialog, filled by the
 * answer methods. Each request is recorded before its queue is checked, so a call that throws
 * UnexpectedPrompt still shows up in the log. ScriptedPrompterScope installs the prompter through
 * setPrompter and restores the previous prompter in its destructor.
 */
#include "platform/ui/scripted_prompter.h"

#include <QDialog>
#include <QPageRanges>
#include <QPrinter>

namespace korva::ui {

Button ScriptedPrompter::message(const MessageRequest &request, QWidget *)
{
    messages_.append(request);
    // Queued answers come before the default, which is used only once the queue is empty;
    // Button::None means there is no default.
    if (messageAnswers_.empty()) {
        if (hasDefaultMessageAnswer())
            return defaultMessageAnswer_;
        throw UnexpectedPrompt("unexpected message: " + request.text.toStdString());
    }
    const Button b = messageAnswers_.front();
    messageAnswers_.pop_front();
    return b;
}

QString ScriptedPrompter::saveFileName(const SaveFileRequest &request, QWidget *)
{
    saveRequests_.append(request);
    if (saveAnswers_.empty())
        throw UnexpectedPrompt("unexpected save dialog: " + request.caption.toStdString());
    QString name = saveAnswers_.front();
    saveAnswers_.pop_front();
    return name;
}

bool ScriptedPrompter::print(QPrinter &printer, const PrintRequest &request, QWidget *)
{
    printRequests_.append(request);
    if (printAnswers_.empty())
        throw UnexpectedPrompt("unexpected print dialog");
    const PrintAnswer a = printAnswers_.front();
    printAnswers_.pop_front();
    if (!a.accepted)
        return false;
    if (!a.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(a.pdfFile);
    }
    if (a.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        // Sets empty page ranges, then setFromTo sets the scripted range.
        printer.setPageRanges(QPageRanges());
        // A zero toPage prints a single page: fromPage 3 with toPage 0 gives the range 3..3.
        printer.setFromTo(a.fromPage, a.toPage > 0 ? a.toPage : a.fromPage);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    return true;
}

int ScriptedPrompter::execModal(QDialog &dialog)
{
    modalDialogs_.append(dialog.objectName());
    if (modalScripts_.empty())
        throw UnexpectedPrompt("unexpected modal window: " + dialog.objectName().toStdString());
    ModalScript script = std::move(modalScripts_.front());
    modalScripts_.pop_front();
    // The dialog is shown instead of executed, so the script drives it on the caller's stack; it
    // is hidden again after the script returns.
    dialog.show();
    const int result = script(dialog);
    dialog.hide();
    return result;
}

ScriptedPrompterScope::ScriptedPrompterScope()
{
    auto p = std::make_unique<ScriptedPrompter>();
    // This pointer stays usable after the move because setPrompter now owns the object until the
    // destructor replaces it.
    scripted_ = p.get();
    previous_ = setPrompter(std::move(p));
}

ScriptedPrompterScope::~ScriptedPrompterScope()
{
    setPrompter(std::move(previous_));
}

}  // namespace korva::ui
