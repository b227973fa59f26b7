// RB_Relatorio: billing by date, load list, agent and client, with the
// client's receivable titles under each client.
#include "billing/layouts/billing_layouts.h"
#include "billing/layouts/internal/layout_parts.h"

namespace korva::billing {

using namespace parts;
using report::Alignment;

namespace {

// Builds the page header, 29.4 tall. ppLabel47 is created with an empty caption and zero width;
// the run writes the period text into it by that name before opening, so the name must stay as it
// is.
void pageHeader(report::Report &r)
{
    Band &b = r.pageHeader;
    b.height = 29.4;
    label(b, "ppLabel1", QStringLiteral("Faturamento por Agente (Pedido)"), 115.9, 12.2, 81.2,
          Font{14, true});
    logo(b, "ppImage1");
    label(b, "ppLabel61", QStringLiteral("Empresa:"), 18.0, 19.6, 13.8, kBold8);
    autoField(b, "ppDBText37", kPipelineEmpresa, "RAZAO_SOCIAL", 34.7, 19.6, kBold8);
    label(b, "ppLabel6", QStringLiteral("Período Faturamento:"), 1.3, 24.1, 31.5, kBold8);
    label(b, "ppLabel47", QString(), 34.7, 24.1, 0, kBold8);
    line(b, "ppLine11", 0.0, 28.6, 197.6);
}

// The column heads of the agent header: captions on grey boxes.
void columnHeads(Band &b)
{
    // Each column has a grey box and a caption set slightly inside it. For example, "Produto" has
    // its box at 11.6, width 93.1, and its caption at 12.2, width 90.2. That leaves 0.6 on the
    // left and ends at 102.4, inside the box's right edge of 104.7.
    struct Head {
        const char *box;
        const char *caption;
        const char *text;
        double boxLeft, boxWidth, left, width;
        Alignment align;
    };
    static const Head heads[] = {
        {"ppShape2", "ppLabel2", "Produto", 11.6, 93.1, 12.2, 90.2, Alignment::Left},
        {"ppShape3", "ppLabel3", "Peças", 105.0, 14.0, 105.6, 13.0, Alignment::Center},
        {"ppShape4", "ppLabel4", "Peso", 119.3, 21.4, 119.9, 20.4, Alignment::Center},
        {"ppShape5", "ppLabel5", "Unit. Tabela", 141.0, 19.1, 141.8, 17.5, Alignment::Center},
        {"ppShape7", "ppLabel11", "Unitário", 160.3, 16.9, 161.1, 15.1, Alignment::Center},
        {"ppShape12", "ppLabel12", "Total", 177.3, 19.3, 178.1, 18.5, Alignment::Right},
    };
    // Every box sits at top 4.5 with height 3.7, so it ends at 8.2, just above ppLine8, which the
    // agent header draws at 8.7.
    for (const Head &h : heads) {
        box(b, h.box, h.boxLeft, 4.5, h.boxWidth, 3.7, QColor(0xE9, 0xE9, 0xE9), false);
        label(b, h.caption, QString::fromUtf8(h.text), h.left, 4.5, h.width, kBold8, h.align, true);
    }
}

// The weight and value totals of the agent, load-list and date footers.
struct GroupTotals {
    const char *weightLabel, *weightCaption;
    double labelLeft, labelTop, labelWidth;
    const char *weightSum;
    double weightTop;
    const char *valueLabel;
    double valueLabelTop;
    const char *valueSum;
    double valueTop;
    const char *weightLine, *valueLine;
    double lineTop;
};

// Both sums reset when `resetGroup` breaks, so each footer totals PESO and TOTAL_VENDA_ITEM of its
// own group only. The weight sum at 118.3, width 21.2, falls under the Peso column of the detail.
// Both lines sit at lineTop and span their sum's column.
void groupTotals(Band &b, double height, const char *resetGroup, const GroupTotals &t)
{
    b.height = height;
    label(b, t.weightLabel, QString::fromUtf8(t.weightCaption), t.labelLeft, t.labelTop,
          t.labelWidth, Font{8}, Alignment::Right);
    sum(b, t.weightSum, "PESO", resetGroup, 118.3, t.weightTop, 21.2, Font{7}, kWeight);
    label(b, t.valueLabel, QStringLiteral("R$ Total"), 167.0, t.valueLabelTop, 9.3, Font{7},
          Alignment::Right);
    sum(b, t.valueSum, "TOTAL_VENDA_ITEM", resetGroup, 176.7, t.valueTop, 19.8, Font{7}, kMoney);
    line(b, t.weightLine, 118.3, t.lineTop, 21.2);
    line(b, t.valueLine, 176.7, t.lineTop, 20.9);
}

// Adds a child report in the client footer that prints the titles from the vencimentos pipeline
// under each client. Its top of 4.8 plus its height of 6.3 equals the footer's 11.1, so it sits
// below the client totals.
void titlesSubReport(Band &clientFooter, report::Pipeline &vencimentos)
{
    report::SubReport &sub = clientFooter.addSubReport(QStringLiteral("ppSubReport1"));
    sub.left = 0.0;
    sub.top = 4.8;
    sub.width = 197.3;
    sub.height = 6.3;  // the rest of the footer's design height
    report::Report &child = sub.report();
    child.name = QStringLiteral("ppChildReport1");
    pageSetup(child);
    child.setPipeline(&vencimentos);

    // The title row is 3.7 tall, with its rule at 3.2 across 80.2. This matches the 80.7 width of
    // the detail's white box.
    Band &title = child.title;
    title.height = 3.7;
    label(title, "ppLabel36", QStringLiteral("Título"), 2.1, 0.0, 6.9, kBold7);
    label(title, "ppLabel37", QStringLiteral("Vencimento"), 29.9, 0.0, 14.0, kBold7);
    label(title, "ppLabel38", QStringLiteral("Valor"), 66.1, 0.0, 6.3, kBold7);
    line(title, "ppLine12", 0.3, 3.2, 80.2);

    Band &d = child.detail;
    d.height = 4.0;
    box(d, "ppShape26", 0.0, 0.0, 80.7, 4.0, Qt::white, false);
    field(d, "ppDBText29", "NUMERO_TITULO", 2.1, 0.5, 17.2, Font{7});
    field(d, "ppDBText30", "DATA_VENCIMENTO", 29.9, 0.5, 17.2, Font{7}, Alignment::Left,
          dateFormat());
    field(d, "ppDBText31", "VALOR", 55.3, 0.5, 17.2, Font{7}, Alignment::Right, kMoney);

    // A zero height keeps the child from printing a summary band after its titles.
    child.summary.height = 0;
}

}  // namespace

// `relatorio` feeds the detail rows and group breaks, `vencimentos` feeds the titles sub-report,
// and `empresa` feeds the company name in the header.
std::unique_ptr<report::Report> createRB_Relatorio(report::Pipeline &relatorio,
                                                   report::Pipeline &vencimentos,
                                                   report::Pipeline &empresa)
{
    auto report = newLayout("RB_Relatorio", relatorio, empresa,
                            {{"ppLine1", "ppLabel13", "ppSystemVariable1", "ppNomeUsuario",
                              "ppLabel14", "ppSystemVariable2", "ppLabel15", "ppSystemVariable3"},
                             85.7,
                             132.5,
                             148.2,
                             0.0});
    report::Report &r = *report;
    pageHeader(r);

    // Four groups are added from date down to client. Each of the first three breaks on a field of
    // the billing rows.
    report::Group &date = group(r, "ppGroup5", "DATA_FATURAMENTO", true);
    report::Group &load = group(r, "ppGroup8", "ROMANEIO");
    report::Group &agent = group(r, "ppGroup1", "CODIGO_REPRESENTANTE");
    // The client group breaks on the printed element ppDBText14, not on a field name. That element
    // is created in the client header below, and the two names must match.
    report::Group &client = r.addGroup(QStringLiteral("ppGroup3"));
    client.breakElement = QStringLiteral("ppDBText14");
    client.keepTogether = true;

    Band &dh = date.header;
    dh.height = 4.2;
    label(dh, "ppLabel7", QStringLiteral("Data Faturamento:"), 1.3, 0.3, 26.2, kBold8);
    field(dh, "ppDBText2", "DATA_FATURAMENTO", 29.1, 0.3, 17.2, kBold8, Alignment::Left,
          dateFormat());

    Band &lh = load.header;
    lh.height = 4.8;
    label(lh, "ppLabel8", QStringLiteral("Romaneio:"), 1.3, 0.3, 15.3, kBold8);
    field(lh, "ppDBText7", "ROMANEIO", 17.7, 0.3, 18.3, kBold8, Alignment::Center);
    label(lh, "ppLabel48", QStringLiteral("-"), 36.8, 0.3, 1.1, kBold8, Alignment::Center);
    field(lh, "ppDBText10", "PLACA_VEICULO", 38.6, 0.3, 17.2, kBold8, Alignment::Center);
    label(lh, "ppLabel73", QStringLiteral("Transportadora:"), 60.6, 0.3, 23.5, kBold8);
    field(lh, "ppDBText40", "TRANSPORTADORA", 85.5, 0.3, 99.5, kBold8);

    Band &ah = agent.header;
    ah.height = 9.3;
    label(ah, "ppLabel10", QStringLiteral("Agente:"), 1.6, 0.0, 11.4, kBold8);
    field(ah, "ppDBText1", "NOME_FANTASIA", 13.8, 0.0, 123.8, Font{9});
    columnHeads(ah);
    line(ah, "ppLine8", 0.0, 8.7, 198.4);

    Band &ch = client.header;
    ch.height = 6.9;
    label(ch, "ppLabel9", QStringLiteral("Cliente:"), 0.8, 1.9, 11.1, kBold8);
    field(ch, "ppDBText14", "RAZAO_SOCIAL_CLIENTE", 12.4, 1.9, 124.9, Font{8});
    line(ch, "ppLine7", 0.0, 5.8, 197.6);

    // The detail fields line up under the agent header's column heads. For example, PESO at 118.0,
    // width 21.4, sits under the Peso box at 119.3, width 21.4.
    Band &d = r.detail;
    d.height = 3.4;
    field(d, "ppDBText3", "DESCRICAO_FATURAMENTO", 10.3, 0.3, 92.6, Font{7});
    field(d, "ppDBText4", "QUANTIDADE", 103.2, 0.3, 14.3, Font{7}, Alignment::Right, kMinusMoney);
    field(d, "ppDBText5", "PESO", 118.0, 0.3, 21.4, Font{7}, Alignment::Right, kWeightPlain);
    field(d, "ppDBText13", "VALOR_UNITARIO_TABELA", 139.7, 0.3, 19.1, Font{7}, Alignment::Right,
          kMoney);
    field(d, "ppDBText6", "VALOR_UNITARIO", 160.1, 0.3, 15.9, Font{7}, Alignment::Right, kMoney);
    field(d, "ppDBText8", "TOTAL_VENDA_ITEM", 176.7, 0.3, 19.8, Font{7}, Alignment::Right, kMoney);

    // The client totals reset on ppGroup3. Their rules at 0.3 sit above the sums at 1.1, and the
    // titles sub-report fills the footer from 4.8 down.
    Band &cf = client.footer;
    cf.height = 11.1;
    label(cf, "ppLabel18", QStringLiteral("Total Peso Cliente"), 95.5, 1.1, 21.7, kBold7,
          Alignment::Right);
    sum(cf, "ppDBCalc2", "PESO", "ppGroup3", 117.5, 1.1, 22.0, kBold7, kWeight);
    label(cf, "ppLabel19", QStringLiteral("R$ Total"), 166.4, 1.1, 9.8, kBold7, Alignment::Right);
    sum(cf, "ppDBCalc5", "TOTAL_VENDA_ITEM", "ppGroup3", 177.0, 1.1, 19.6, kBold7, kMoney);
    line(cf, "ppLine2", 118.8, 0.3, 20.6);
    line(cf, "ppLine5", 177.0, 0.3, 20.6);
    titlesSubReport(cf, vencimentos);

    // The agent, load-list and date footers each pass their own group's name, so their sums
    // restart at every break of that group.
    groupTotals(agent.footer, 5.3, "ppGroup1",
                {"ppTotalAgente", "Total Peso Agente", 93.9, 0.3, 23.3, "ppDBCalc1", 0.5,
                 "ppLabel49", 0.5, "ppDBCalc3", 0.5, "ppLine9", "ppLine10", 0.0});
    groupTotals(load.footer, 4.8, "ppGroup8",
                {"ppLabel50", "Total Peso Romaneio", 90.8, 0.8, 26.5, "ppDBCalc15", 1.3,
                 "ppLabel51", 1.1, "ppDBCalc16", 1.1, "ppLine18", "ppLine19", 0.3});
    groupTotals(date.footer, 5.3, "ppGroup5",
                {"ppLabel52", "Total Peso Data", 97.4, 0.8, 19.8, "ppDBCalc17", 1.1, "ppLabel53",
                 1.1, "ppDBCalc18", 1.1, "ppLine20", "ppLine21", 0.5});

    // The summary sums pass no reset group, so they total PESO and TOTAL_VENDA_ITEM over the whole
    // report.
    Band &s = r.summary;
    s.height = 4.8;
    label(s, "ppLabel77", QStringLiteral("TOTAL TÍTULOS"), 26.5, 0.5, 23.8, kBold9);
    // The figure keeps its right edge (72.3) and reaches left to the end of
    // the caption's box, so totals up to tens of millions print at full size.
    auto &titles = s.add<report::Variable>(QStringLiteral("ppVariable1"));
    titles.left = 50.8;
    titles.top = 0.8;
    titles.width = 21.5;
    titles.height = 3.4;
    titles.font.size = 8;
    titles.alignment = Alignment::Right;
    titles.displayFormat = kMinusMoney;
    // The variable starts at 0 each time the layout is built. This function itself never changes
    // it.
    titles.value = 0.0;
    label(s, "ppLabel16", QStringLiteral("TOTAL PESO GERAL"), 87.0, 0.5, 30.2, kBold9,
          Alignment::Right);
    sum(s, "ppDBCalc8", "PESO", nullptr, 117.7, 0.5, 21.7, Font{8}, kWeight);
    label(s, "ppLabel17", QStringLiteral("R$ TOTAL"), 161.4, 0.8, 14.8, kBold9, Alignment::Right);
    sum(s, "ppDBCalc9", "TOTAL_VENDA_ITEM", nullptr, 176.7, 0.8, 19.8, Font{8}, kMoney);
    line(s, "ppLine3", 117.7, 0.0, 21.7);
    line(s, "ppLine4", 177.0, 0.3, 20.6);
    return report;
}

}  // namespace korva::billing
