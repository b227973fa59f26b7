/*
 * Shows the prompter's requests as real Qt dialogs. message() builds a QMessageBox owned by the
 * window the user sees and adds one localized push button per requested flag, in a fixed order. It
 * maps each button back to its Button and attaches a CaptionFitter that widens and centres the
 * box. The other methods configure and run a QFileDialog, a QPrintDialog or the given dialog, each
 * blocking until the user closes it.
 */
#include "platform/ui/qt_prompter.h"

#include "platform/ui/internal/dialog_texts.h"
#include "platform/ui/language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <map>

namespace korva::ui {
namespace {

// The order in which buttons are added; it also decides which button counts as first when no
// default is requested.
constexpr Button kAllButtons[] = {Button::Yes,     Button::No,       Button::Ok,     Button::Cancel,
                                  Button::Abort,   Button::Retry,    Button::Ignore, Button::All,
                                  Button::NoToAll, Button::YesToAll, Button::Help};

// Roles let the style arrange the buttons by platform convention; Retry, Ignore and any combined
// value fall to ActionRole.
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
    // Custom shows no icon.
    case MessageKind::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a message belongs to: the caller's when it is shown (a hidden
// helper form stands for the window in front of the user), else the one the
// user works in.
QWidget *ownerWindow(QWidget *parent)
{
    // A parent whose window is hidden gives way to the active modal widget, then to the active
    // window; all three can be null, which leaves the box without a parent.
    if (parent != nullptr && parent->window()->isVisible())
        return parent->window();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Keeps the box at least as wide as its caption, which a window manager
// would otherwise cut ("..."), and puts it in the middle of its window once
// the box has taken its final size (it sizes itself when shown).
class CaptionFitter : public QObject {
public:
    CaptionFitter(QMessageBox &box, QWidget *owner) : QObject(&box), box_(box), owner_(owner)
    {
        // Measures with the font Qt uses for MDI subwindow title bars, as an estimate of how wide
        // the caption is drawn.
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        // Room for the title bar's buttons and margins beside the caption.
        const int captionWidth = metrics.horizontalAdvance(box.windowTitle()) * 6 / 5 + 120;
        // The spacer spans every column in a new bottom row, which holds the box to at least that
        // width; a layout that is not a grid is left alone.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(
                new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
        // The filter is a child of the box, so it is destroyed together with the box.
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Centring is queued so that it runs after the show event, once the box has laid itself
        // out and sized itself.
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &CaptionFitter::centre, Qt::QueuedConnection);
        // Never consumes the event, so the box still handles its own show.
        return false;
    }

private:
    void centre()
    {
        // owner_ is a QPointer, so if the owner is destroyed while the box is open, the box
        // centres on the primary screen instead.
        const QRect area = owner_ != nullptr ? owner_->frameGeometry()
                                             : QApplication::primaryScreen()->availableGeometry();
        box_.move(area.center() - QPoint(box_.width() / 2, box_.height() / 2));
    }

    QMessageBox &box_;
    QPointer<QWidget> owner_;
};

}  // namespace

Button QtPrompter::message(const MessageRequest &request, QWidget *parent)
{
    const int language = languageDispatcher().activeLanguage();
    QWidget *owner = ownerWindow(parent);
    // The box lives on the stack and exec() returns before it is destroyed, so the button pointers
    // in the map are still valid for the lookup below.
    QMessageBox box(owner);
    box.setIcon(iconOf(request.kind));
    // An explicit caption wins; otherwise a Custom box takes the application's display name and
    // every other kind takes the standard caption in the active language.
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
        // Records which flag each created button stands for, because clickedButton() returns only
        // the widget.
        buttons[qb] = b;
        if (first == nullptr)
            first = qb;
        // A requested default that is not among the requested buttons never matches here, so this
        // code sets no default for it.
        if (b == request.defaultButton)
            box.setDefaultButton(qb);
    }
    // With no default requested, the first button added in kAllButtons order becomes the default,
    // for example Yes for Yes|No.
    if (request.defaultButton == Button::None && first != nullptr)
        box.setDefaultButton(first);
    // The fitter is owned by the box through QObject parenting, and it is created after all
    // buttons exist so that the grid already holds their rows.
    new CaptionFitter(box, owner);
    box.exec();
    // A clickedButton that is not in the map, such as null, returns Button::None.
    const auto it = buttons.find(box.clickedButton());
    return it == buttons.end() ? Button::None : it->second;
}

QString QtPrompter::saveFileName(const SaveFileRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.caption, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // An empty proposed name leaves the dialog's own selection in place.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Both cancelling and accepting with nothing selected return an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtPrompter::print(QPrinter &printer, const PrintRequest &request, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    // Each option is set from the request, which turns the flag either on or off.
    options.setFlag(QAbstractPrintDialog::PrintPageRange, request.allowPageRange);
    options.setFlag(QAbstractPrintDialog::PrintToFile, request.allowPrintToFile);
    dialog.setOptions(options);
    // Bounds the page numbers the user may enter in the range fields.
    dialog.setMinMax(request.minPage, request.maxPage);
    return dialog.exec() == QDialog::Accepted;
}

int QtPrompter::execModal(QDialog &dialog)
{
    // Blocks in the dialog's own modal loop and returns its result code unchanged.
    return dialog.exec();
}

}  // namespace korva::ui
