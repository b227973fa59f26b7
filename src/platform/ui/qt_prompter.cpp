#include "platform/ui/qt_prompter.h"

#include "platform/ui/dialog_texts.h"
#include "platform/ui/language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <map>

namespace korva::ui {
namespace {

constexpr Button kAllButtons[] = {Button::Yes,     Button::No,       Button::Ok,     Button::Cancel,
                                  Button::Abort,   Button::Retry,    Button::Ignore, Button::All,
                                  Button::NoToAll, Button::YesToAll, Button::Help};

QMessageBox::ButtonRole roleOf(Button b)
{
    switch (b) {
    case Button::Yes:
    case Button::YesToAll:
    case Button::All:
        return QMessageBox::YesRole;
    case Button::No:
    case Button::NoToAll:
        return QMessageBox::NoRole;
    case Button::Ok:
        return QMessageBox::AcceptRole;
    case Button::Cancel:
    case Button::Abort:
        return QMessageBox::RejectRole;
    case Button::Help:
        return QMessageBox::HelpRole;
    default:
        return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Button QtPrompter::message(const MessageRequest &request, QWidget *parent)
{
    const int language = languageDispatcher().activeLanguage();
    QMessageBox box(parent != nullptr ? parent : QApplication::activeWindow());
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(request.caption.isEmpty() ? (request.kind == MessageKind::Custom
                                                        ? QApplication::applicationDisplayName()
                                                        : dialogCaption(request.kind, language))
                                                 : request.caption);
    box.setText(request.text);
    std::map<QAbstractButton *, Button> buttons;
    QPushButton *first = nullptr;
    for (Button b : kAllButtons) {
        if (!hasButton(request.buttons, b))
            continue;
        QPushButton *qb = box.addButton(buttonText(b, language), roleOf(b));
        buttons[qb] = b;
        if (first == nullptr)
            first = qb;
        if (b == request.defaultButton)
            box.setDefaultButton(qb);
    }
    if (request.defaultButton == Button::None && first != nullptr)
        box.setDefaultButton(first);
    box.exec();
    const auto it = buttons.find(box.clickedButton());
    return it == buttons.end() ? Button::None : it->second;
}

QString QtPrompter::saveFileName(const SaveFileRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.caption, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtPrompter::print(QPrinter &printer, const PrintRequest &request, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, request.allowPageRange);
    options.setFlag(QAbstractPrintDialog::PrintToFile, request.allowPrintToFile);
    dialog.setOptions(options);
    dialog.setMinMax(request.minPage, request.maxPage);
    return dialog.exec() == QDialog::Accepted;
}

int QtPrompter::execModal(QDialog &dialog)
{
    return dialog.exec();
}

}  // namespace korva::ui
