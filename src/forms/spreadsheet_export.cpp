/*
 * Writes the query through writeQueryWorkbook and reports the outcome to the user. A row-count
 * failure shows its own text, and any other std::exception shows a generic message. Success asks
 * whether to view the spreadsheet and returns true only for Yes.
 */
#include "forms/spreadsheet_export.h"

#include "forms/internal/spreadsheet_writer.h"
#include "platform/ui/language.h"
#include "platform/ui/prompter.h"

#include <exception>

namespace korva::forms {

using ui::Button;
using ui::MessageKind;

bool exportQueryToSpreadsheet(data::TQuery &query, const QString &path,
                              SpreadsheetExportState &state, QWidget *parent)
{
    QString failure;
    try {
        // Counted before the write and kept even when the write fails, so a form's first export
        // writes 1 empty sheet and its third writes 3, whatever happened in between.
        ++state.emptySheets;
        writeQueryWorkbook(query, path, state.emptySheets);
    } catch (const TooManyRows &e) {
        failure = QString::fromStdString(e.what());
    } catch (const std::exception &) {
        failure = ui::inLanguage("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                 "programa: Office ou OpenOffice.",
                                 "¡Error al generar el archivo! Por favor verifique si está "
                                 "instalado el programa: Office u OpenOffice.",
                                 "Error creating the file! Please check that Office or "
                                 "OpenOffice is installed.");
    }
    // A failure returns false without asking.
    if (!failure.isEmpty()) {
        ui::prompter().message(
            {MessageKind::Information, failure, Button::Ok, Button::None, QString()}, parent);
        return false;
    }
    // Any answer other than Yes gives false.
    return ui::prompter().message(
               {MessageKind::Confirmation,
                ui::inLanguage("Exportação concluída! \r\nDeseja visualizar a planilha?",
                               "¡Exportación concluida! \r\n¿Desea ver la hoja de cálculo?",
                               "Export finished! \r\nDo you want to view the spreadsheet?"),
                Button::Yes | Button::No, Button::None,
                ui::inLanguage(".:: Processo Concluído ::.", ".:: Proceso Concluido ::.",
                               ".:: Process Finished ::.")},
               parent)
           == Button::Yes;
}

}  // namespace korva::forms
