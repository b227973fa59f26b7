#pragma once
// TF_Print_Form5: the base of every report parameter window. The tool-bar
// frame of the other bases with "&Visualiza", "&Imprime" and "&Sair"
// (E&xportar and &Envia hidden), the Enter rule, captions and hints in the
// dispatcher's language, the printer set-up, a preview, and the guard that
// keeps a report from running twice at once.
//
// The guard: a click on B_Visualiza or B_Imprime takes the focus from the
// controls (their exit handling runs), and runs the handler saved in
// EventoVisualizaFilho / EventoImprimeFilho unless a run started by either
// button is still going on (a click that arrives through an event loop
// inside the running handler); then it does nothing. BotaoClicado is
// released when the handler ends, also by an error or a silent abort.
// A request to close the window while a run goes on (Escape, B_Sair, the
// close box) is kept and carried out when the run ends.
//
// A concrete report overrides B_VisualizaClick / B_ImprimeClick (calling the
// base's first), or binds a button to another handler by assigning
// EventoVisualizaFilho / EventoImprimeFilho in its constructor; the saved
// handler receives the clicked button as sender. FormCreate is called by the
// concrete window at the end of its constructor.
//
// Export (C_Print_Form5_export.cpp): a report's query to a spreadsheet file,
// its pages to a PDF file, and the export window for both.
#include "forms/spreadsheet_export.h"
#include "forms/tool_bar_frame.h"
#include "platform/ui/prompter.h"

#include <QChar>
#include <QDialog>

#include <functional>
#include <memory>

class QPrinter;

namespace korva::data {
class TQuery;
}
namespace korva::report {
class Report;
}
namespace korva::ui {
class FormTranslation;
}

namespace korva::forms {

class KeyPreview;

class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject *Sender)>;

    explicit TF_Print_Form5(QWidget *parent = nullptr);
    ~TF_Print_Form5() override;

    QFrame *Panel_ToolBar;
    QFrame *Bevel_Panel;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QToolButton *B_Visualiza;
    QToolButton *B_Imprime;
    QToolButton *B_Exportar;
    QToolButton *B_Envia;
    QWidget *ToolButton1;  // divider
    QToolButton *B_Sair;
    QWidget *ClientArea;  // below the tool bar; the filters go here
    ui::PrintRequest PrintDialog1;
    ui::FormTranslation *siLang_F_Print_Form5;

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Lets pending events run once (user input excluded) and clears the
    // guard.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void ToolButton6Click(QObject *Sender);
    // The printer and page range, through the prompter.
    virtual void B_ConfiguraClick(QObject *Sender);
    // Shows `Report` in a new preview window, modally; the window is
    // released when it closes.
    void Preview(QObject *Sender, report::Report *Report);

    QPrinter &printer();

    // Opens the export window (TF_RelatorioExportar) on this data and
    // report, modally; it is released when it closes.
    void exportar_relatorio(data::TQuery *Q_Registro, report::Report *ppRelatorio,
                            int NumeroTotalColunas);
    // The query to an xlsx file (spreadsheet_writer.h) with the messages of
    // spreadsheet_export.h; on Yes the file is opened (AbrePlanilha).
    // Never throws.
    void exportar_excel2(data::TQuery &Q_Registro, const QString &caminho);
    // The report's pages to a PDF file: asks before replacing an existing
    // file (No: nothing else happens), sets the report's device to
    // "PDFFile" with this file and no print dialog (the report keeps these
    // settings), prints, and says so. Errors reach the caller.
    void exportar_pdf(report::Report &ppRelatorio, const QString &caminho);
    // The older layout (spreadsheet_by_value.h), with the same question
    // before replacing a file, the SQL-wait cursor while writing and the
    // same closing message. Errors reach the caller.
    void exportar_excel(data::TQuery &Q_Registro, const QString &caminho, int NumeroTotalColunas);

    // The spreadsheet export's state kept between calls.
    SpreadsheetExportState XLS;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);
    void execute(QObject *Sender, const ClickHandler &handler);
    // Shows a written spreadsheet: the desktop's application for the file
    // (xdg-open), else LibreOffice, each given the file as a file URL; warns
    // only when neither starts.
    void AbrePlanilha(const QString &arquivo);
    bool AbrePlanilhaExcel(const QString &arquivo);
    bool AbrePlanilhaOpenOffice(const QString &arquivo);

    KeyPreview *keyPreview_;
    std::unique_ptr<QPrinter> printer_;
    bool closeWhenIdle_ = false;
};

}  // namespace korva::forms
