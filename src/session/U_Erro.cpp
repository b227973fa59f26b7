/*
 * Builds a fixed-size frameless error dialog and sends each message down one of two paths. A
 * message containing kMarker records the accounting inconsistencies, lists them through the
 * injected window factory and clears them. Any other message is translated by the database and
 * shown modally, while the raw text stays in sMensagemTecnica for the clipboard copy. The OK
 * button, the Fechar item and Enter all close the dialog through SpeedButton1Click.
 */
#include "session/U_Erro.h"

#include "platform/data/database_error.h"
#include "platform/data/temp_query.h"
#include "platform/ui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::session {

namespace {

// The marker may appear anywhere in the message, not only at its start.
const QString kMarker = QStringLiteral("CTB_ONLINE");

// Fills the pixmap with a vertical gradient that runs from light blue to white, then draws a
// 2-pixel frame pulled in by adjusted(1, 1, -2, -2) so the pen is not clipped at the edges.
QPixmap backgroundArt(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0xE8, 0xEE, 0xF8));
    gradient.setColorAt(1, Qt::white);
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(QPen(QColor(0x0A, 0x24, 0x6A), 2));
    p.drawRect(pixmap.rect().adjusted(1, 1, -2, -2));
    return pixmap;
}

}  // namespace

QString exceptionMessage(const std::exception &e)
{
    // A DatabaseError supplies its own message, which is used instead of what(); any other
    // exception falls back to what(), read as UTF-8.
    if (const auto *db = dynamic_cast<const data::DatabaseError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);

    // Image1 is parented directly and kept out of the layout, so it covers the whole fixed-size
    // rect; being created first, it is drawn beneath the laid-out widgets.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundArt(size()));

    Image2 = new QLabel;
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFixedSize(305, 90);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::Base, Qt::transparent);
    Memo1->setPalette(palette);
    // The editor's built-in menu is replaced by PopupMenu1, which the connection at the end of the
    // constructor opens at the mapped position.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    SpeedButton1->setPalette(buttonPalette);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // The shortcut only fires once the action belongs to a widget, which the addAction call at the
    // end provides.
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));

    auto *text = new QHBoxLayout;
    text->addWidget(Image2, 0, Qt::AlignTop);
    text->addWidget(Memo1, 0, Qt::AlignTop);
    text->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 24, 16);
    layout->addLayout(text);
    layout->addStretch();
    layout->addLayout(buttons);

    // The button and Fechar close the dialog the same way; the copy item only fills the clipboard
    // and leaves the dialog open.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
    addAction(Fechar1);  // Enter closes the dialog
}

TF_Erro::~TF_Erro() = default;

// An empty factory makes translateAccounting skip the window and go straight to clearing the rows.
void TF_Erro::setInconsistencyWindowFactory(InconsistencyWindowFactory factory)
{
    inconsistencyWindow_ = std::move(factory);
}

void TF_Erro::Translate(QObject *, const std::exception &E)
{
    Translate(exceptionMessage(E));
}

void TF_Erro::Translate(const QString &message)
{
    // contains is case-sensitive, so only the exact upper-case marker selects the accounting
    // branch.
    if (message.contains(kMarker))
        translateAccounting();
    else
        translateOrdinary(message);
}

void TF_Erro::translateOrdinary(const QString &message)
{
    // The raw text is stored before the query, so the technical copy has it even when translation
    // fails.
    sMensagemTecnica = message;
    QString shown;
    try {
        data::TempQuery q;
        // The message is bound as a parameter, so quotes inside it cannot change the statement.
        q->setSql({QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        q->paramByName(QStringLiteral("1")).setAsString(message);
        q->open();
        shown = q->fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const data::DatabaseError &) {
        // Without a translation (connection lost, function missing) the user
        // still gets the raw message rather than nothing.
        shown = message;
    }
    Memo1->setPlainText(shown);
    ui::prompter().execModal(*this);
}

void TF_Erro::translateAccounting()
{
    {
        // Recording runs outside any try, so if it fails the exception leaves at once, before any
        // window opens or any row is cleared.
        data::TempQuery q;
        q->setSql({QStringLiteral("BEGIN")
                   + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                   + QStringLiteral("END;")});
        q->execSQL();
    }
    // A window error is held here so that the clearing below still runs; it is rethrown only once
    // the rows are gone.
    std::exception_ptr failure;
    {
        std::unique_ptr<InconsistencyWindow> window;
        try {
            if (inconsistencyWindow_) {
                window = inconsistencyWindow_();
                // reopen refreshes the list so it includes the rows just recorded; with no rows,
                // no window is shown.
                window->reopen();
                if (window->rowCount() > 0)
                    window->showModal();
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }  // the window is released before the rows are cleared
    // This statement runs whether or not the window failed; if it throws, its own error propagates
    // in place of any held one.
    data::TempQuery q;
    q->setSql({QStringLiteral("BEGIN")
               + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
               + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;")
               + QStringLiteral("END;")});
    q->execSQL();
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

// An empty memo gives an empty string; otherwise exactly one trailing break is ensured, e.g.
// "Erro" becomes "Erro\n" and "Erro\n" stays as it is.
QString TF_Erro::memoText() const
{
    const QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return {};
    return text.endsWith(u'\n') ? text : text + u'\n';
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // With the shown text "Erro", the result is the first header, "Erro", two empty lines, the
    // second header and the raw message, each on its own line.
    const QString text = QStringLiteral("****** Mensagem Exibida ******\n") + memoText() + u'\n'
                         + u'\n' + QStringLiteral("****** Mensagem Técnica ******\n")
                         + sMensagemTecnica + u'\n';
    QApplication::clipboard()->setText(text);
}

}  // namespace korva::session
