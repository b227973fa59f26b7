#include "forms/spreadsheet_export.h"

#include "forms/spreadsheet_writer.h"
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
        ++state.emptySheets;
        writeQueryWorkbook(query, path, state.emptySheets);
    } catch (const TooManyRows &e) {
        failure = QString::fromStdString(e.what());
    } catch (const std::exception &) {
        failure = QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                 "programa: Office ou OpenOffice.");
    }
    if (!failure.isEmpty()) {
        ui::prompter().message(
            {MessageKind::Information, failure, Button::Ok, Button::None, QString()}, parent);
        return false;
    }
    return ui::prompter().message(
               {MessageKind::Confirmation,
                QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                Button::Yes | Button::No, Button::None,
                QStringLiteral(".:: Processo Concluído ::.")},
               parent)
           == Button::Yes;
}

}  // namespace korva::forms
