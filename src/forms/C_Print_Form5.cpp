/*
 * Builds the report parameter dialog directly on QDialog, with the same tool-bar frame but its own
 * buttons, a three-language translation table and the click guard. B_Visualiza and B_Imprime go
 * through execute(). It sets BotaoClicado, calls the stored ClickHandler, and on leaving by any
 * route clears the flag and posts any close that was held back. closeEvent holds closes back while
 * the flag is set. Preview and printer() create their objects on demand, and keyPressEvent
 * swallows Escape so the dialog does not reject.
 */
#include "forms/C_Print_Form5.h"

#include "forms/U_Preview.h"
#include "forms/form_keys.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {
namespace {

std::vector<ui::TranslationEntry> translations()
{
    // The three texts are kept in argument order: Portuguese, Spanish, English.
    auto entry = [](const char *component, const char *property, const char *pt, const char *es,
                    const char *en) {
        return ui::TranslationEntry{
            QString::fromLatin1(component),
            QByteArray(property),
            {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)}};
    };
    std::vector<ui::TranslationEntry> entries{
        entry("", "windowTitle", "Relatorio", "Reporte", "Report"),
        entry("B_Visualiza", "text", "&Visualiza", "&Ver", "&View"),
        entry("B_Imprime", "text", "&Imprime", "&Imprime", "&Print"),
        entry("B_Envia", "text", "&Envia", "&Envia", "&Send"),
        entry("B_Sair", "text", "&Sair", "&Salir", "E&xit"),
        entry("B_Visualiza", "toolTip", "Exibir o relatório em vídeo", "Vea el informe en video",
              "View the report on video"),
        entry("B_Imprime", "toolTip", "Imprimir o relatório", "Imprimir el informe",
              "Print the report"),
        entry("B_Envia", "toolTip", "Enviar E-mail", "Enviar correo", "Send E-mail"),
        entry("B_Sair", "toolTip", "Fechar a janela", "Cierre la ventana", "Close the window"),
    };
    // A hint is shown as tool tip and in the status bar.
    const size_t count = entries.size();
    // count is fixed before the loop, so the copies pushed back are not visited. With four toolTip
    // entries the table grows from nine to thirteen. Indexing rather than a reference keeps the
    // copy valid if push_back reallocates.
    for (size_t i = 0; i < count; ++i)
        if (entries[i].property == "toolTip") {
            ui::TranslationEntry status = entries[i];
            status.property = "statusTip";
            entries.push_back(std::move(status));
        }
    return entries;
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    resize(481, 199);
    const ToolBarFrame frame = buildToolBarFrame(this);
    Panel_ToolBar = frame.Panel_ToolBar;
    Bevel_Panel = frame.Bevel_Panel;
    Panel_TopToolBar = frame.Panel_TopToolBar;
    ToolBar1 = frame.ToolBar1;
    ClientArea = frame.ClientArea;
    B_Visualiza = addToolButton(ToolBar1, "B_Visualiza", QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = addToolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    B_Exportar = addToolButton(ToolBar1, "B_Exportar", QStringLiteral("E&xportar"),
                               QStringLiteral("Exportar"));
    B_Envia = addToolButton(ToolBar1, "B_Envia", QStringLiteral("&Envia"),
                            QStringLiteral("Enviar E-mail"));
    ToolButton1 = addDivider(ToolBar1, "ToolButton1", 8);
    B_Sair = addToolButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"));
    // Both buttons are created and placed, then hidden; a descendant can show them.
    setToolWidgetVisible(ToolBar1, B_Exportar, false);
    setToolWidgetVisible(ToolBar1, B_Envia, false);

    // Lets the user pick a page range in the set-up shown by B_ConfiguraClick.
    PrintDialog1.allowPageRange = true;
    siLang_F_Print_Form5 = new ui::FormTranslation(this, translations());
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));

    // These defaults call the virtual click methods. execute() calls whatever these members hold
    // when the button is clicked, so a later assignment takes effect at once.
    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    connect(B_Visualiza, &QToolButton::clicked, this,
            ui::guarded([this] { ExecutaVisualiza(B_Visualiza); }));
    connect(B_Imprime, &QToolButton::clicked, this,
            ui::guarded([this] { ExecutaImprime(B_Imprime); }));
    // B_Sair does not go through execute(). A close it asks for during a run is held back by
    // closeEvent instead.
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(B_Sair); }));
    keyPreview_ = new KeyPreview(this, [this](QObject *sender, QChar &key) {
        ui::guard([&] { FormKeyPress(sender, key); });
    });
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::FormCreate()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow() {}

void TF_Print_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterRule(this, Key);
}

void TF_Print_Form5::B_VisualizaClick(QObject *) {}

void TF_Print_Form5::B_ImprimeClick(QObject *) {}

void TF_Print_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject *)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject *)
{
    // printer() creates the QPrinter on first use, so this works before any report has printed.
    ui::prompter().print(printer(), PrintDialog1, this);
}

QPrinter &TF_Print_Form5::printer()
{
    // The printer is created once and kept for the form's life, so settings chosen here stay on
    // the same object for later calls.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void TF_Print_Form5::Preview(QObject *, report::Report *Report)
{
    // The unique_ptr deletes the preview when Execute returns or throws. forget is declared after
    // it and so is destroyed first: F_Preview is set to null before the window is deleted.
    const std::unique_ptr<TF_Preview> window(new TF_Preview(this));
    F_Preview = window.get();
    struct Forget {
        ~Forget() { F_Preview = nullptr; }
    } forget;
    window->Execute(Report);
}

void TF_Print_Form5::ExecutaVisualiza(QObject *Sender)
{
    execute(Sender, EventoVisualizaFilho);
}

void TF_Print_Form5::ExecutaImprime(QObject *Sender)
{
    execute(Sender, EventoImprimeFilho);
}

void TF_Print_Form5::execute(QObject *Sender, const ClickHandler &handler)
{
    removeFocus(this);
    // A second click during a run, such as one from an event loop inside the handler, is stopped
    // by ui::abortSilently before Release exists. The outer run's BotaoClicado is therefore not
    // cleared by it.
    if (BotaoClicado)
        ui::abortSilently();
    BotaoClicado = true;
    // Release's destructor runs on a normal return, an exception or a silent abort alike.
    struct Release {
        TF_Print_Form5 *form;
        ~Release()
        {
            form->BotaoClicado = false;
            if (form->closeWhenIdle_) {
                form->closeWhenIdle_ = false;
                // The close is queued rather than called. It therefore runs after the handler's
                // stack has unwound and BotaoClicado is false, so closeEvent accepts it.
                QMetaObject::invokeMethod(
                    form, [f = form] { f->close(); }, Qt::QueuedConnection);
            }
        }
    } release{this};
    // An empty std::function is skipped; the guard is still taken and released.
    if (handler)
        handler(Sender);
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui::guard([this] { FormShow(); });
}

void TF_Print_Form5::closeEvent(QCloseEvent *event)
{
    // Example: B_Sair is clicked from a nested loop during printing. closeEvent ignores the close
    // and sets closeWhenIdle_. When execute() ends, Release posts close(), which now finds
    // BotaoClicado false and goes through.
    if (BotaoClicado) {
        // The running handler still uses the window.
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_Print_Form5::keyPressEvent(QKeyEvent *event)
{
    // Escape does nothing here: a dialog would reject itself, closing the
    // window and losing every filter the user set (a second Escape meant for
    // the preview would do it). "&Sair" closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace korva::forms
