// ppReport2: the synthetic layout, receivable titles of the period by
// collection kind and bank.
#include "billing/layouts/billing_layouts.h"
#include "billing/layouts/internal/layout_parts.h"

namespace korva::billing {

using namespace parts;
using report::Alignment;

namespace {

// A box 0.265 mm high with the default outline, used as a rule.
void rule(Band &b, const char *name, double left, double top, double width)
{
    // A white box only 0.265 mm high with the default black outline prints as a thin bar, which
    // serves as a rule.
    box(b, name, left, top, width, 0.265, Qt::white, true);
}

void pageHeader(report::Report &r)
{
    Band &b = r.pageHeader;
    b.height = 41.0;
    label(b, "ppLabel54", QStringLiteral("Faturamento por Agente (Pedido) - Sintético"), 90.2, 12.2,
          106.9, Font{14, true});
    logo(b, "ppImage3");
    rule(b, "ppShape10", 0.5, 18.5, 197.1);
    label(b, "ppLabel71", QStringLiteral("Empresa:"), 18.0, 22.0, 13.8, kBold8);
    autoField(b, "ppDBText38", kPipelineEmpresa, "RAZAO_SOCIAL", 34.7, 22.0, kBold8);
    label(b, "ppLabel55", QStringLiteral("Período Faturamento:"), 1.3, 26.7, 31.5, kBold8);
    // The period is the statement's last two columns, the binds themselves.
    field(b, "ppDBText35", ":1", 34.9, 26.7, 15.6, kBold8, Alignment::Left, dateFormat());
    label(b, "ppLabel60", QStringLiteral("a"), 51.9, 26.7, 1.6, kBold8);
    field(b, "ppDBText36", ":2", 55.6, 26.7, 17.2, kBold8, Alignment::Left, dateFormat());
    rule(b, "ppShape6", 0.5, 31.5, 197.1);
    struct Head {
        const char *name;
        const char *caption;
        double left;
    };
    // Width 0 with fixedWidth off leaves each head auto-sized to its caption, so only its left
    // edge is given.
    static const Head heads[] = {
        {"ppLabel57", "Dt. Faturamento", 1.1}, {"ppLabel58", "Código", 25.7},
        {"ppLabel59", "Cliente", 39.4},        {"ppLabel64", "Núm. Título", 121.7},
        {"ppLabel65", "Dt. Emissão", 139.4},   {"ppLabel66", "Dt. Vencto ", 157.7},
        {"ppLabel67", "Vlr Total", 183.9},
    };
    for (const Head &h : heads)
        label(b, h.name, QString::fromUtf8(h.caption), h.left, 33.1, 0, kBold8);
    // Kept apart from the loop because it is right-aligned and given a width, over the
    // right-aligned ROMANEIO column.
    label(b, "ppLabel63", QStringLiteral("Romaneio"), 105.3, 33.1, 14.6, kBold8, Alignment::Right);
    line(b, "ppLine22", 0.0, 37.3, 197.6);
}

// "Total por ..." with its rule and sum.
void total(Band &b, const char *labelName, const char *caption, double labelLeft, double labelWidth,
           const char *ruleName, const char *sumName, const char *resetGroup, double sumLeft,
           double sumTop)
{
    // The label is right-aligned, ending beside the rule. The rule spans 171.7–196.0 mm over the
    // sum, whose rows restart at each break of `resetGroup`.
    label(b, labelName, QString::fromUtf8(caption), labelLeft, 1.3, labelWidth, kBold8,
          Alignment::Right);
    rule(b, ruleName, 171.7, 0.3, 24.3);
    sum(b, sumName, "VALOR", resetGroup, sumLeft, sumTop, 22.2, kBold8, kMinusMoney);
}

}  // namespace

std::unique_ptr<report::Report> createPpReport2(report::Pipeline &titulo, report::Pipeline &empresa)
{
    // The user label sits at 84.4 mm; "Emissão:" at 132.5 mm and its date at 148.2 mm, both 0.5 mm
    // down the footer band.
    auto report = newLayout("ppReport2", titulo, empresa,
                            {{"ppLine23", "ppLabel68", "ppSystemVariable7", "ppNomeUsuario2",
                              "ppLabel75", "ppSystemVariable8", "ppLabel76", "ppSystemVariable9"},
                             84.4,
                             132.5,
                             148.2,
                             0.5});
    report::Report &r = *report;
    pageHeader(r);

    // Titles are grouped by collection kind, then by bank; neither group starts a new page.
    report::Group &kind = group(r, "ppGroup2", "ESPECIE_COBRANCA");
    report::Group &bank = group(r, "ppGroup9", "BANCO");

    Band &kh = kind.header;
    kh.height = 4.2;
    label(kh, "ppLabel62", QStringLiteral("Espécie:"), 3.2, 0.5, 12.2, kBold8);
    field(kh, "ppDBText28", "ESPECIE_COBRANCA", 16.9, 0.5, 40.2, kBold8);

    Band &bh = bank.header;
    bh.height = 4.5;
    label(bh, "ppLabel69", QStringLiteral("Banco:"), 5.8, 0.5, 9.5, kBold8);
    field(bh, "ppDBText32", "BANCO", 16.9, 0.8, 38.6, kBold8);

    Band &d = r.detail;
    d.height = 3.7;
    field(d, "ppDBText33", "DATA_FATURAMENTO", 1.1, 0.0, 13.8, Font{7}, Alignment::Left,
          dateFormat());
    field(d, "ppDBText11", "CODIGO_CLIENTE", 25.7, 0.0, 12.4, Font{7}, Alignment::Right);
    field(d, "ppDBText12", "RAZAO_SOCIAL_CLIENTE", 39.4, 0.0, 61.9, Font{7});
    field(d, "ppDBText27", "ROMANEIO", 102.7, 0.0, 17.2, Font{7}, Alignment::Right);
    field(d, "ppDBText22", "NUMERO_TITULO", 120.9, 0.0, 17.2, Font{7}, Alignment::Right);
    field(d, "ppDBText34", "EMISSAO", 139.4, 0.0, 17.2, Font{7}, Alignment::Left, dateFormat());
    field(d, "ppDBText25", "VENCIMENTO", 157.7, 0.0, 17.2, Font{7}, Alignment::Left, dateFormat());
    // VALOR prints with a minus sign for negatives; the group and grand sums below use the same
    // format.
    field(d, "ppDBText26", "VALOR", 176.2, 0.0, 19.8, Font{7}, Alignment::Right, kMinusMoney);

    bank.footer.height = 5.6;
    // The bank footer's sum sits 1.6 mm down and the kind footer's 1.3 mm; both totals are
    // right-aligned at 173.8 mm.
    total(bank.footer, "ppLabel70", "Total por Banco", 148.2, 22.5, "ppShape8", "ppDBCalc19",
          "ppGroup9", 173.8, 1.6);
    kind.footer.height = 5.6;
    total(kind.footer, "ppLabel56", "Total por Espécie", 145.5, 25.1, "ppShape9", "ppDBCalc20",
          "ppGroup2", 173.8, 1.3);

    Band &s = r.summary;
    s.height = 5.3;
    label(s, "ppLabel85", QStringLiteral("Total Geral"), 155.0, 1.1, 15.6, kBold8,
          Alignment::Right);
    rule(s, "ppShape11", 171.7, 0.3, 24.3);
    // The null reset group makes this the sum of VALOR over every title of the report.
    sum(s, "ppDBCalc21", "VALOR", nullptr, 173.6, 1.1, 22.2, kBold8, kMinusMoney);
    return report;
}

}  // namespace korva::billing
