#pragma once
// A layout shaped like the analytic billing report with a client break:
// page header with logo, groups by billing date (new page each), load list,
// agent (column heads on grey boxes) and client (break on the printed name,
// kept together), detail rows with weight and money, sums in every footer,
// the client's titles in a subreport of the client footer, a summary with a
// handler-set variable. Data are made up, deterministic.
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"

#include <map>
#include <memory>

namespace korva::report::bench {

struct BillingFixture {
    Report report{QStringLiteral("RB_Relatorio")};
    std::unique_ptr<TablePipeline> rows;
    TablePipeline company{"ppBDEPipeline5", {"RAZAO_SOCIAL"}};
    TablePipeline titles{"ppBDEPipeline3",
                         {"NUMERO_TITULO", "DATA_VENCIMENTO", "VALOR", "TOTAL_VALOR"}};
    std::map<int, std::vector<std::vector<QVariant>>> titlesByClient;

    // Rows for about `pages` pages.
    explicit BillingFixture(int pages);
};

}  // namespace korva::report::bench
