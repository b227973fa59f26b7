#pragma once
// TF_Erro: the library's error dialog. Translate is the application's
// exception handler once DBSync installed it: it asks the database
// (korva.pkg_erro.mensagem_erro) for the user's text of the raw message and
// shows it, keeping the raw message for "Copiar informações técnicas".
// Errors of the online accounting posting (messages containing "CTB_ONLINE")
// are recorded, listed in the inconsistency window and cleared instead.
#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korva::session {

// What the accounting branch needs of the inconsistency window; the forms
// layer provides it (see setInconsistencyWindowFactory).
class InconsistencyWindow {
public:
    virtual ~InconsistencyWindow() = default;
    // Closes and reopens the list of recorded inconsistencies.
    virtual void reopen() = 0;
    virtual int rowCount() const = 0;
    // Shows the window modally; returns when it closes.
    virtual void showModal() = 0;
};
using InconsistencyWindowFactory = std::function<std::unique_ptr<InconsistencyWindow>()>;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    // The raw message of the last exception shown.
    QString sMensagemTecnica;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    // The application's exception handler. Only the message of E is used.
    void Translate(QObject *Sender, const std::exception &E);
    void Translate(const QString &message);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The text of Memo1 as the clipboard copy writes it: every line ended
    // by a line break.
    QString memoText() const;

    // Creates the inconsistency window of the accounting branch; without a
    // factory the recorded rows are cleared without being listed.
    void setInconsistencyWindowFactory(InconsistencyWindowFactory factory);

private:
    void translateOrdinary(const QString &message);
    void translateAccounting();

    InconsistencyWindowFactory inconsistencyWindow_;
};

// The exception's message: DatabaseError's own text, otherwise what().
QString exceptionMessage(const std::exception &e);

}  // namespace korva::session
