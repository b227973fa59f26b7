#pragma once
// The prompter: the one way to ask the user something modally (message
// dialogs, save-file dialogs, print dialogs, modal forms).

#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace korva::ui {

// The icon of a message dialog.
enum class MessageKind { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message dialog; combine them with |.
enum class Button : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Ok = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
};
constexpr Button operator|(Button a, Button b)
{
    return static_cast<Button>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasButton(Button set, Button b)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(b)) != 0;
}

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString text;
    Button buttons = Button::Ok;
    Button defaultButton = Button::None;  // None: the first of the buttons
    QString caption;                      // empty: the kind's standard caption
};

struct SaveFileRequest {
    QString caption;
    QString directory;
    QString fileName;     // proposed name
    QStringList filters;  // "Excel (*.xlsx)", ...
    QString defaultSuffix;
};

struct PrintRequest {
    bool allowPageRange = true;
    bool allowPrintToFile = true;
    int minPage = 1;
    int maxPage = 1;
};

// Every modal interaction with the user goes through the current prompter, so
// a test can replace it with a scripted one and no window waits for a human.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows a message dialog and returns the button chosen (None when closed).
    virtual Button message(const MessageRequest &request, QWidget *parent = nullptr) = 0;
    // Returns the chosen file name, empty when cancelled.
    virtual QString saveFileName(const SaveFileRequest &request, QWidget *parent = nullptr) = 0;
    // Lets the user choose the printer and page range; false when cancelled.
    virtual bool print(QPrinter &printer, const PrintRequest &request,
                       QWidget *parent = nullptr) = 0;
    // Shows the dialog modally and returns its result code.
    virtual int execModal(QDialog &dialog) = 0;
};

// The prompter in use; a Qt one until another is installed.
Prompter &prompter();
// Installs a prompter (nullptr restores the Qt one) and returns the previous one.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p);

// Shorthands.
Button messageDlg(const QString &text, MessageKind kind, Button buttons, QWidget *parent = nullptr);
void showMessage(const QString &text, QWidget *parent = nullptr);

}  // namespace korva::ui
