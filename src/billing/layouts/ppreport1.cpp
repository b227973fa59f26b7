// ppReport1: billing by date, load list and agent, without client break;
// the column heads stand in the page header.
#include "billing/layouts/billing_layouts.h"
#include "billing/layouts/internal/layout_parts.h"

namespace korva::billing {

using namespace parts;
using report::Alignment;

namespace {

// The column heads print on every page, so each group's rows keep them in view. ppLabel40 is left
// empty for the billing period filled at run time.
void pageHeader(report::Report &r)
{
    Band &b = r.pageHeader;
    b.height = 33.6;
    label(b, "ppLabel20", QStringLiteral("Faturamento por Agente (Pedido)"), 107.4, 9.3, 89.2,
          Font{16, true});
    logo(b, "ppImage2");
    label(b, "ppLabel72", QStringLiteral("Empresa:"), 19.5, 20.1, 14.3, kBold9);
    autoField(b, "ppDBText39", kPipelineEmpresa, "RAZAO_SOCIAL", 36.2, 20.1, kBold8);
    label(b, "ppLabel21", QStringLiteral("Período Faturamento:"), 1.9, 24.6, 32.3, kBold9);
    label(b, "ppLabel40", QString(), 36.0, 24.6, 0, kBold9);
    // Grey shading behind the column heads, drawn without an outline; the head captions and
    // ppLine13 sit over it.
    box(b, "ppShape1", 0.0, 28.6, 197.9, 4.8, QColor(0xD2, 0xD2, 0xD2), false);
    label(b, "ppLabel22", QStringLiteral("Produto"), 0.8, 28.8, 92.1, kBold8, Alignment::Center,
          true);
    label(b, "ppLabel23", QStringLiteral("Peças"), 95.8, 28.8, 13.0, kBold8, Alignment::Right,
          true);
    label(b, "ppLabel24", QStringLiteral("Peso"), 111.4, 28.8, 20.4, kBold8, Alignment::Right,
          true);
    label(b, "ppLabel27", QStringLiteral("Unit. Tabela"), 134.1, 28.8, 17.5, kBold8,
          Alignment::Right, true);
    label(b, "ppLabel25", QStringLiteral("Unitário"), 154.0, 28.8, 15.1, kBold8, Alignment::Right,
          true);
    label(b, "ppLabel26", QStringLiteral("Total"), 175.4, 28.8, 21.2, kBold8, Alignment::Right,
          true);
    line(b, "ppLine13", 0.0, 32.8, 197.9);
}

// A footer of two labelled sums (weight and value) under one line.
struct TotalsRow {
    // Element names and captions for the weight pair, then the label's place; the value fields
    // below repeat the pattern.
    const char *weightLabel, *weightCaption, *weightSum;
    double weightLabelLeft, weightLabelWidth;
    const char *valueLabel, *valueCaption, *valueSum;
    double valueLabelLeft, valueLabelWidth;
    const char *line;
    // Tops in millimetres inside the footer band. The group footers use 0.3/1.1/1.6, and the
    // summary uses 1.1/1.9/2.4.
    double lineTop, labelTop, sumTop;
    Font labelFont;
};

// The weight sum sits exactly under the detail PESO column (109.0, width 22.8). The value sum sits
// at 170.1, close to the detail total column. `resetGroup` restarts both sums at each break of
// that group; null sums the whole report.
void totals(Band &b, const TotalsRow &t, const char *resetGroup)
{
    label(b, t.weightLabel, QString::fromUtf8(t.weightCaption), t.weightLabelLeft, t.labelTop,
          t.weightLabelWidth, t.labelFont, Alignment::Right);
    // kWeight and kMoney print negatives in parentheses, since the section after the semicolon
    // formats negative values.
    sum(b, t.weightSum, "PESO", resetGroup, 109.0, t.sumTop, 22.8, Font{7}, kWeight);
    label(b, t.valueLabel, QString::fromUtf8(t.valueCaption), t.valueLabelLeft, t.labelTop,
          t.valueLabelWidth, t.labelFont, Alignment::Right);
    sum(b, t.valueSum, "TOTAL_VENDA_ITEM", resetGroup, 170.1, t.sumTop, 26.5, Font{7}, kMoney);
    line(b, t.line, 108.7, t.lineTop, 89.2);
}

}  // namespace

std::unique_ptr<report::Report> createPpReport1(report::Pipeline &relatorio,
                                                report::Pipeline &empresa)
{
    // The user label sits at 83.1 mm; "Emissão:" at 139.4 mm and its date at 155.0 mm, both 0.5 mm
    // down the footer band.
    auto report = newLayout("ppReport1", relatorio, empresa,
                            {{"ppLine6", "ppLabel28", "ppSystemVariable4", "ppNomeUsuario1",
                              "ppLabel29", "ppSystemVariable5", "ppLabel30", "ppSystemVariable6"},
                             83.1,
                             139.4,
                             155.0,
                             0.5});
    report::Report &r = *report;
    pageHeader(r);

    // Each billing date starts a new page. Within it, the load-list and agent groups add headers
    // and totals at each change of ROMANEIO and CODIGO_REPRESENTANTE.
    report::Group &date = group(r, "ppGroup4", "DATA_FATURAMENTO", true);
    report::Group &load = group(r, "ppGroup6", "ROMANEIO");
    report::Group &agent = group(r, "ppGroup7", "CODIGO_REPRESENTANTE");

    Band &dh = date.header;
    dh.height = 5.6;
    label(dh, "ppLabel35", QStringLiteral("Data Faturamento:"), 1.9, 1.1, 31.2, kBold10);
    // Prints only the date, in the session's short format, even if DATA_FATURAMENTO carries a
    // time.
    field(dh, "ppDBText21", "DATA_FATURAMENTO", 34.1, 1.1, 17.2, kBold10, Alignment::Left,
          dateFormat());

    Band &lh = load.header;
    lh.height = 5.0;
    label(lh, "ppLabel33", QStringLiteral("Romaneio:"), 1.9, 0.8, 18.3, kBold10);
    field(lh, "ppDBText23", "ROMANEIO", 20.9, 0.8, 18.3, kBold10, Alignment::Center);
    label(lh, "ppLabel34", QStringLiteral("-"), 40.5, 0.8, 1.1, kBold10);
    field(lh, "ppDBText24", "PLACA_VEICULO", 43.1, 0.8, 30.4, kBold10);
    label(lh, "ppLabel74", QStringLiteral("Transportadora:"), 74.9, 1.1, 23.5, kBold8);
    field(lh, "ppDBText41", "TRANSPORTADORA", 99.7, 1.1, 94.7, kBold8);

    Band &ah = agent.header;
    ah.height = 5.8;
    label(ah, "ppLabel39", QStringLiteral("Agente:"), 2.4, 0.8, 13.0, kBold10);
    field(ah, "ppDBText9", "NOME_FANTASIA", 16.9, 0.5, 88.9, kBold10);

    Band &d = r.detail;
    d.height = 2.9;
    field(d, "ppDBText16", "DESCRICAO_FATURAMENTO", 0.3, 0.0, 92.3, Font{7});
    // kMinusMoney prints a negative quantity with a leading minus and two decimals, not in
    // parentheses as the weight and money columns do.
    field(d, "ppDBText15", "QUANTIDADE", 95.0, 0.0, 13.8, Font{7}, Alignment::Right, kMinusMoney);
    field(d, "ppDBText17", "PESO", 109.0, 0.0, 22.8, Font{7}, Alignment::Right, kWeight);
    field(d, "ppDBText20", "VALOR_UNITARIO_TABELA", 135.7, 0.0, 15.9, Font{7}, Alignment::Right,
          kMoney);
    field(d, "ppDBText18", "VALOR_UNITARIO", 153.7, 0.0, 15.3, Font{7}, Alignment::Right, kMoney);
    field(d, "ppDBText19", "TOTAL_VENDA_ITEM", 170.4, 0.0, 26.2, Font{7}, Alignment::Right, kMoney);

    agent.footer.height = 5.8;
    // "ppGroup7" is the agent group's name, so these sums restart for each agent; the load-list
    // and date footers below pass their own group names in the same way.
    totals(agent.footer,
           {"ppLabel41", "TOTAL PESO AGENTE", "ppDBCalc10", 79.4, 28.6, "ppLabel42",
            "TOTAL AGENTE R$", "ppDBCalc6", 144.2, 24.9, "ppLine17", 0.3, 1.1, 1.6, Font{8}},
           "ppGroup7");
    load.footer.height = 5.3;
    totals(load.footer,
           {"ppLabel43", "TOTAL PESO ROMANEIO", "ppDBCalc11", 75.9, 32.0, "ppLabel44",
            "TOTAL ROMANEIO R$", "ppDBCalc12", 140.8, 28.3, "ppLine15", 0.3, 1.1, 1.6, Font{8}},
           "ppGroup6");
    date.footer.height = 5.8;
    totals(date.footer,
           {"ppLabel45", "TOTAL PESO DATA", "ppDBCalc13", 82.5, 25.4, "ppLabel46", "TOTAL DATA R$",
            "ppDBCalc14", 147.4, 21.7, "ppLine14", 0.3, 1.1, 1.6, Font{8}},
           "ppGroup4");
    r.summary.height = 5.8;
    // The grand totals use no reset group and a bold font, and their line, labels and sums sit
    // lower in the band than in the group footers.
    totals(r.summary,
           {"ppLabel31", "TOTAL PESO GERAL", "ppDBCalc4", 79.6, 28.3, "ppLabel32", "TOTAL GERAL R$",
            "ppDBCalc7", 144.7, 24.3, "ppLine16", 1.1, 1.9, 2.4, kBold8},
           nullptr);
    return report;
}

}  // namespace korva::billing
