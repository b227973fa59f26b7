#pragma once
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"

namespace korva::testing {

// A small layout: a page header with a title and the page number, a 10 mm
// detail printing ITEM; 26 rows fit a page, so 80 rows give 4 pages.
struct SmallReport {
    report::Report report{QStringLiteral("ppReport1")};
    report::TablePipeline data{QStringLiteral("data"), QStringList{QStringLiteral("ITEM")}};
    int generations = 0;

    explicit SmallReport(int rows = 80)
    {
        for (int i = 1; i <= rows; ++i)
            data.addRow({QStringLiteral("Item %1").arg(i)});
        report.setPipeline(&data);
        report.beforePrint.push_back([this] { ++generations; });
        report.pageHeader.height = 10;
        auto &title = report.pageHeader.add<report::Label>(QStringLiteral("ppLabel1"));
        title.caption = QStringLiteral("Faturamento por Agente de Venda");
        title.font.size = 12;
        title.font.bold = true;
        auto &page = report.pageHeader.add<report::SystemVariable>(QStringLiteral("ppPage"));
        page.what = report::SystemValue::PageNumber;
        page.left = 170;
        report.pageFooter.height = 10;
        report.detail.height = 10;
        auto &item = report.detail.add<report::DBText>(QStringLiteral("ppDBText1"));
        item.field = QStringLiteral("ITEM");
        item.left = 10;
        item.width = 60;
    }
};

}  // namespace korva::testing
