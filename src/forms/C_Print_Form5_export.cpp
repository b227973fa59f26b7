// TF_Print_Form5's export operations.
#include "forms/C_Print_Form5.h"

#include "forms/U_RelatorioExportar.h"
#include "forms/internal/spreadsheet_by_value.h"
#include "forms/internal/spreadsheet_opener.h"
#include "platform/report/engine/layout.h"
#include "platform/report/viewer/report_output.h"
#include "platform/ui/language.h"
#include "platform/ui/prompter.h"
#include "platform/ui/wait_cursor.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace korva::forms {

namespace {

using ui::Button;
using ui::MessageKind;

// False when the file exists and the user does not want it replaced.
bool mayWrite(const QString &path, QWidget *parent)
{
    // A path that is not an existing regular file, whether missing or a directory, needs no
    // question.
    if (!QFileInfo(path).isFile())
        return true;
    // Only an explicit Yes permits writing; any other result counts as a refusal.
    return ui::prompter().message({MessageKind::Warning,
                                   ui::inLanguage("O Arquivo informado já existe. \r\nDeseja "
                                                  "sobrescrever o arquivo existente?",
                                                  "El archivo informado ya existe. \r\n¿Desea "
                                                  "sobrescribir el archivo existente?",
                                                  "The file given already exists. \r\nDo you "
                                                  "want to overwrite it?"),
                                   Button::Yes | Button::No, Button::None, QString()},
                                  parent)
           == Button::Yes;
}

void sayExported(QWidget *parent)
{
    ui::prompter().message(
        {MessageKind::Information,
         ui::inLanguage("Relatório exportado com sucesso", "Informe exportado con éxito",
                        "Report exported successfully"),
         Button::Ok, Button::None, QString()},
        parent);
}

// False, with a message, when the folder of `path` cannot take a new file.
bool folderWritable(const QString &path, QWidget *parent)
{
    // The parent folder is checked, not the file. absolutePath() resolves a relative path against
    // the current directory, so for "out/r.pdf" the folder "out" there must exist and be writable.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir() && folder.isWritable())
        return true;
    ui::prompter().message(
        {MessageKind::Information,
         ui::inLanguage("Não foi possível gravar o arquivo \"%1\": a pasta não existe ou não "
                        "aceita gravação. Por favor, verifique!",
                        "No se pudo guardar el archivo \"%1\": la carpeta no existe o no "
                        "admite escritura. ¡Por favor, verifique!",
                        "The file \"%1\" could not be written: its folder does not exist or "
                        "cannot be written to. Please check!")
             .arg(QDir::toNativeSeparators(path)),
         Button::Ok, Button::None, QString()},
        parent);
    return false;
}

}  // namespace

void TF_Print_Form5::exportar_relatorio(data::TQuery *Q_Registro, report::Report *ppRelatorio,
                                        int NumeroTotalColunas)
{
    // The fields are set before the modal run. The unique_ptr deletes the window once execModal
    // returns or throws.
    const std::unique_ptr<TF_RelatorioExportar> window(new TF_RelatorioExportar(this));
    window->Q_Registro = Q_Registro;
    window->ppRelatorio = ppRelatorio;
    window->NumeroTotalColunas = NumeroTotalColunas;
    ui::prompter().execModal(*window);
}

void TF_Print_Form5::exportar_excel2(data::TQuery &Q_Registro, const QString &caminho)
{
    // The viewer is started only when the export call returns true.
    if (exportQueryToSpreadsheet(Q_Registro, caminho, XLS, this))
        AbrePlanilha(caminho);
}

void TF_Print_Form5::exportar_pdf(report::Report &ppRelatorio, const QString &caminho)
{
    // The folder check comes first, so a bad folder gives its own message and no overwrite
    // question is asked.
    if (!folderWritable(caminho, this) || !mayWrite(caminho, this))
        return;
    ppRelatorio.deviceType = report::kDevicePdfFile;
    ppRelatorio.outputFileName = caminho;
    ppRelatorio.showPrintDialog = false;
    // sayExported runs only if print returns; an exception from print skips the message.
    report::print(ppRelatorio);
    sayExported(this);
}

void TF_Print_Form5::exportar_excel(data::TQuery &Q_Registro, const QString &caminho,
                                    int NumeroTotalColunas)
{
    // The question is asked before the wait cursor is set, so it is not shown under the busy
    // cursor.
    if (!mayWrite(caminho, this))
        return;
    {
        // The braces end the cursor object's life before sayExported shows its message.
        ui::SqlWaitCursor wait;
        writeQueryByValue(Q_Registro, caminho, NumeroTotalColunas);
    }
    sayExported(this);
}

void TF_Print_Form5::AbrePlanilha(const QString &arquivo)
{
    // || stops at the first viewer that starts. xdg-open is tried first, LibreOffice only if it
    // fails, and the warning appears only if both fail.
    if (AbrePlanilhaExcel(arquivo) || AbrePlanilhaOpenOffice(arquivo))
        return;
    warnNoSpreadsheetViewer(this);
}

bool TF_Print_Form5::AbrePlanilhaExcel(const QString &arquivo)
{
    return startSpreadsheetViewer(QStringLiteral("xdg-open"), spreadsheetUrl(arquivo));
}

bool TF_Print_Form5::AbrePlanilhaOpenOffice(const QString &arquivo)
{
    return startSpreadsheetViewer(QStringLiteral("libreoffice"), spreadsheetUrl(arquivo));
}

}  // namespace korva::forms
