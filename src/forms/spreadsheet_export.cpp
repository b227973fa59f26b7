#include "forms/spreadsheet_export.h"

#include "forms/spreadsheet_opener.h"
#include "forms/spreadsheet_writer.h"
#include "platform/ui/prompter.h"

#include <exception>

namespace korva::forms {

using ui::Button;
using ui::MessageKind;

void exportQueryToSpreadsheet(data::TQuery &query, const QString &path,
                              SpreadsheetExportState &state, QWidget *parent)
{
    QString failure;
    try {
        ++state.emptySheets;
        writeQueryWorkbook(query, path, state.emptySheets);
    } catch (const TooManyRows &) {
        failure = QStringLiteral("O relatório tem mais registros do que uma planilha comporta "
                                 "(%1). Nenhum arquivo foi gravado.")
                      .arg(kWorksheetRows - 1);
    } catch (const std::exception &) {
        failure = QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                 "programa: Office ou OpenOffice.");
    }
    if (!failure.isEmpty()) {
        ui::prompter().message(
            {MessageKind::Information, failure, Button::Ok, Button::None, QString()}, parent);
        return;
    }
    const Button answer = ui::prompter().message(
        {MessageKind::Confirmation,
         QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
         Button::Yes | Button::No, Button::None, QStringLiteral(".:: Processo Concluído ::.")},
        parent);
    if (answer != Button::Yes)
        return;
    if (state.open)
        state.open(path, parent);
    else
        openSpreadsheet(path, parent);
}

}  // namespace korva::forms
