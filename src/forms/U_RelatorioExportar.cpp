/*
 * Builds the export window on the inherited consult form. It hides the detail and print tool
 * buttons and lays out a format combo, a path field and a folder button. FormCreate gives the
 * window its own TF_Print_Form5, and FormDestroy, called from the destructor, deletes it. Saving
 * first checks the path, then hands the data to that print form: combo index 0 writes Q_Registro
 * as a spreadsheet, and any other index writes ppRelatorio as a PDF, so the caller must set the
 * matching pointer before the user saves.
 */
#include "forms/U_RelatorioExportar.h"

#include "forms/C_Print_Form5.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace korva::forms {
namespace {

// "Sal&var": "&Sair" holds the S in this window.
std::vector<ui::TranslationEntry> translations()
{
    std::vector<ui::TranslationEntry> t;
    // Each entry ties a component's object name and property to its Portuguese, Spanish and
    // English text, in that order.
    auto add = [&t](const char *component, const char *property, const char *pt, const char *es,
                    const char *en) { ui::addTranslation(t, component, property, pt, es, en); };
    add("", "windowTitle", "Exportar", "Exportar", "Export");
    add("B_Localiza", "text", "Sal&var", "&Guardar", "&Save");
    add("B_Localiza", "toolTip", "Salvar", "Guardar", "Save");
    add("B_Sair", "text", "&Sair", "&Salir", "E&xit");
    add("B_Sair", "toolTip", "Fechar a janela", "Cierre la ventana", "Close the window");
    add("Sair1", "text", "&Sair", "&Salir", "E&xit");
    add("Label1", "text", "&Formato", "&Formato", "&Format");
    add("Label11", "text", "&Caminho", "&Ruta", "&Path");
    return t;
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setStatusTip(B_Localiza->toolTip());
    // The window offers neither a detail view nor printing, so those two inherited tool buttons
    // are hidden.
    setToolWidgetVisible(ToolBar1, b_detalhe, false);
    setToolWidgetVisible(ToolBar1, b_imprime, false);

    Label1 = new QLabel(QStringLiteral("Formato"), ClientArea);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxComboFormaExportar = new QComboBox(ClientArea);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The item order matters: B_LocalizaClick treats index 0 as the spreadsheet and every other
    // index as PDF.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = new QLabel(QStringLiteral("Caminho"), ClientArea);
    Label11->setObjectName(QStringLiteral("Label11"));
    caminho = new QLineEdit(ClientArea);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setFixedWidth(331);
    b_arquivo = new QToolButton(ClientArea);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFixedSize(23, 22);
    // Buddies let the labels' mnemonics (&Formato, &Caminho) move the focus to their fields.
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setBuddy(caminho);
    for (QLabel *label : {Label1, Label11})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QGridLayout(ClientArea);
    layout->setContentsMargins(12, 16, 12, 16);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    layout->addWidget(Label11, 1, 0);
    layout->addWidget(caminho, 1, 1);
    layout->addWidget(b_arquivo, 1, 2, Qt::AlignLeft);
    // The empty column 3 and row 2 take all extra space, so the controls stay packed at the top
    // left when the window grows.
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(2, 1);
    setTabOrder(cxComboFormaExportar, caminho);

    SaveDialog1.defaultSuffix = QStringLiteral("xlsx");
    // The component names in translations() match the object names set above.
    siLang_F_RelatorioExportar = new ui::FormTranslation(this, translations());

    connect(b_arquivo, &QToolButton::clicked, this, ui::guarded([this] { b_arquivoClick(); }));
    // Runs last, after every control of the window exists.
    FormCreate();
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    FormDestroy();
}

void TF_RelatorioExportar::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    // It is created without a parent, so FormDestroy deletes it itself.
    F_Print_Form5 = new TF_Print_Form5;
    F_Print_Form5->FormCreate();
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // Each showing starts again on Excel.
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy()
{
    TF_Consult_Form5::FormDestroy();
    delete F_Print_Form5;
    // Reset so that a later FormDestroy deletes nothing twice.
    F_Print_Form5 = nullptr;
}

void TF_RelatorioExportar::b_arquivoClick()
{
    const QString chosen = ui::prompter().saveFileName(SaveDialog1, this);
    // An empty answer, as from a cancelled prompt, keeps the path already typed.
    if (!chosen.isEmpty())
        caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    // Nothing is exported without a path: the user is told, and the focus goes back to the path
    // field.
    if (caminho->text().isEmpty()) {
        ui::prompter().message(
            {ui::MessageKind::Information,
             ui::inLanguage(
                 "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                 "No se informó la ruta para guardar el archivo. ¡Por favor, verifique!",
                 "No path was given to save the file. Please check!"),
             ui::Button::Ok, ui::Button::None, QString()},
            this);
        caminho->setFocus();
        return;
    }
    // A spreadsheet gets no suffix and a PDF gets ".pdf": the path "/tmp/r" gives the spreadsheet
    // "/tmp/r" and the PDF "/tmp/r.pdf".
    if (cxComboFormaExportar->currentIndex() != 0) {
        // A missing report or query is the caller's error and leaves this handler as a
        // std::logic_error.
        if (!ppRelatorio)
            throw std::logic_error("export window without a report");
        F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw std::logic_error("export window without a query");
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    }
}

}  // namespace korva::forms
