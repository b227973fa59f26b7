/*
 * Builds the bind values that leave every report filter open, and reads one report statement from
 * the source tree.
 */
#include "report_texts.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korva::erpdb::testing {

Binds unfilteredReportBinds(const QDate &base)
{
    Binds binds;
    for (const char *name :
         {"CODIGO_REPRESENTANTE", "CODIGO_EQUIPE_VENDA", "SEQUENCIAL_REGIAO_VENDA", "CATEGORIA",
          "SEQUENCIAL_CATEGORIA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_OBJETO_CUSTO",
          "SEQUENCIAL_ROMANEIO"})
        binds[name] = 0.0;
    binds["INCLUIR_FILHOS"] = std::string("N");
    // Both ends use the text form YYYY-MM-DD 00:00:00, with the start 180 days before base.
    binds["DATA_FATURAMENTO_INICIO"] =
        base.addDays(-180).toString(Qt::ISODate).toStdString() + " 00:00:00";
    binds["DATA_FATURAMENTO_FIM"] = base.toString(Qt::ISODate).toStdString() + " 00:00:00";
    return binds;
}

std::string reportText(const std::string &name)
{
    // The source-folder macro is joined to the literal at compile time, so the file is read from
    // the source tree, not from beside the test binary.
    std::ifstream in(std::string(KORVA_SOURCE_DIR "/src/billing/layouts/statements/") + name
                     + ".sql");
    if (!in)
        throw std::runtime_error("no statement " + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace korva::erpdb::testing
