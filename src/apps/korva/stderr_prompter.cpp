/*
 * Answers the UI's requests without a person, by writing to stderr. Every written line goes
 * through say, which counts it and prefixes it with the command's name. message can instead hand
 * back a preset answer, unwritten. File choice, printing and modal windows are always refused: an
 * empty name, false and Rejected.
 */
#include "stderr_prompter.h"

#include "session/U_Erro.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <cstdio>

namespace korva::apps {

void StderrPrompter::say(const QString &text)
{
    ++shown_;
    std::fprintf(stderr, "korva %s: %s\n", command_, text.toUtf8().constData());
}

ui::Button StderrPrompter::message(const ui::MessageRequest &request, QWidget *)
{
    // A preset answer is used only when the request offers that button. Otherwise the text is
    // written, and the reply is Ok if Ok is offered, else None.
    if (answer_ != ui::Button::None && ui::hasButton(request.buttons, answer_))
        return answer_;
    say(request.text);
    return ui::hasButton(request.buttons, ui::Button::Ok) ? ui::Button::Ok : ui::Button::None;
}

QString StderrPrompter::saveFileName(const ui::SaveFileRequest &request, QWidget *)
{
    say(QStringLiteral("no file can be chosen here (%1)").arg(request.caption));
    return {};
}

bool StderrPrompter::print(QPrinter &, const ui::PrintRequest &, QWidget *)
{
    say(QStringLiteral("no printer can be chosen here"));
    return false;
}

int StderrPrompter::execModal(QDialog &dialog)
{
    // The error window shows the database's text of an error in its memo.
    if (auto *erro = qobject_cast<session::TF_Erro *>(&dialog))
        say(erro->Memo1->toPlainText());
    else
        say(QStringLiteral("window %1 cannot be shown here").arg(dialog.objectName()));
    // Every window counts as dismissed, including the error window after its text has been
    // written.
    return QDialog::Rejected;
}

}  // namespace korva::apps
