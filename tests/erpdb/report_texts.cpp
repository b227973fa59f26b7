#include "report_texts.h"

#include <fstream>
#include <vector>
#include <stdexcept>

namespace korva::erpdb::testing {

namespace {

// The statements of one file, separated by lines holding only "/".
std::vector<std::string> statementsOf(const std::string &file)
{
    std::ifstream in(std::string(KORVA_SOURCE_DIR "/tests/platform/oracle/corpus/") + file);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    std::vector<std::string> statements(1);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "/")
            statements.emplace_back();
        else
            statements.back() += line + '\n';
    }
    return statements;
}

}  // namespace

Binds unfilteredReportBinds(const QDate &base)
{
    Binds binds;
    for (const char *name :
         {"CODIGO_REPRESENTANTE", "CODIGO_EQUIPE_VENDA", "SEQUENCIAL_REGIAO_VENDA", "CATEGORIA",
          "SEQUENCIAL_CATEGORIA", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_OBJETO_CUSTO",
          "SEQUENCIAL_ROMANEIO"})
        binds[name] = 0.0;
    binds["INCLUIR_FILHOS"] = std::string("N");
    binds["DATA_FATURAMENTO_INICIO"] =
        base.addDays(-180).toString(Qt::ISODate).toStdString() + " 00:00:00";
    binds["DATA_FATURAMENTO_FIM"] = base.toString(Qt::ISODate).toStdString() + " 00:00:00";
    return binds;
}

std::string reportText(const std::string &name)
{
    const std::vector<std::string> billing = statementsOf("report_billing.sql");
    const std::vector<std::string> queries = statementsOf("report_queries.sql");
    for (std::size_t i = 0; i < kReportTextNames.size(); ++i) {
        const std::vector<std::string> &file = i < 4 ? billing : queries;
        const std::size_t index = i < 4 ? i : i - 4;
        if (name == kReportTextNames[i] && index < file.size())
            return file[index];
    }
    throw std::runtime_error("no statement " + name);
}

}  // namespace korva::erpdb::testing
