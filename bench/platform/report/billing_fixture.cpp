/*
 * Builds a fixed report for the report engine's benchmarks. The constructor first generates
 * deterministic detail rows into a table pipeline, together with a per-client list of titles. It
 * then lays out the page bands, four groups, the detail band, the group footers with sums, a
 * titles subreport and a summary, using small helpers that add and position elements. Two handlers
 * link data and layout at print time: the client header refills the titles pipeline read by the
 * subreport and adds to a running total that the report reset starts at zero. The handler captures
 * this, so a fixture has to stay where it was constructed.
 */
#include "billing_fixture.h"

#include <QColor>
#include <QDate>
#include <QPainter>

namespace korva::report::bench {

namespace {

// Shared placement for every text-like element. Each one gets a fixed height of 3.5 whatever its
// font size. The returned reference lets callers set further properties.
template <class T>
T &at(Band &band, const QString &name, double left, double top, double width, double size,
      bool bold = false, Alignment align = Alignment::Left)
{
    T &e = band.add<T>(name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = 3.5;
    e.font.size = size;
    e.font.bold = bold;
    e.alignment = align;
    return e;
}

// Adds a fixed-caption label.
Label &text(Band &band, const QString &name, const QString &caption, double left, double top,
            double width, double size, bool bold = false, Alignment align = Alignment::Left)
{
    Label &l = at<Label>(band, name, left, top, width, size, bold, align);
    l.caption = caption;
    return l;
}

// Adds a field-bound text. An empty format is passed through as is, which the detail band uses for
// its product description.
DBText &data(Band &band, const QString &name, const QString &field, double left, double top,
             double width, double size, bool bold = false, Alignment align = Alignment::Left,
             const QString &format = {})
{
    DBText &t = at<DBText>(band, name, left, top, width, size, bold, align);
    t.field = field;
    t.displayFormat = format;
    return t;
}

// Every sum is printed at size 7, bold and right-aligned. The resetGroup argument names the group
// it belongs to, and the summary passes an empty name.
DBCalc &total(Band &band, const QString &name, const QString &field, const QString &group,
              double left, double top, double width, const QString &format)
{
    DBCalc &c = at<DBCalc>(band, name, left, top, width, 7, true, Alignment::Right);
    c.field = field;
    c.resetGroup = group;
    c.displayFormat = format;
    return c;
}

// Lines only get a position and width, with no height or font.
Line &rule(Band &band, const QString &name, double left, double top, double width)
{
    Line &l = band.add<Line>(name);
    l.left = left;
    l.top = top;
    l.width = width;
    return l;
}

// Builds a 240 by 80 blue image with a centred white "LOGO" in memory, so the header image needs
// no file.
QImage logo()
{
    QImage img(240, 80, QImage::Format_RGB32);
    img.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&img);
    p.setPen(Qt::white);
    QFont f("Arial");
    f.setPixelSize(36);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, "LOGO");
    return img;
}

// Display formats with two sections split by ";", the second used for negative values.
const QString kWeight = QStringLiteral("#,0.000;(#,0.000)");
const QString kMoney = QStringLiteral("#,0.00;(#,0.00)");

}  // namespace

BillingFixture::BillingFixture(int pages)
{
    // The column order here fixes the order of the values in each addRow below.
    rows = std::make_unique<TablePipeline>(
        "ppBDEPipeline1",
        QStringList{"DATA_FATURAMENTO", "ROMANEIO", "PLACA_VEICULO", "TRANSPORTADORA",
                    "CODIGO_REPRESENTANTE", "NOME_FANTASIA", "CODIGO_CLIENTE",
                    "RAZAO_SOCIAL_CLIENTE", "DESCRICAO_FATURAMENTO", "QUANTIDADE", "PESO",
                    "VALOR_UNITARIO_TABELA", "VALOR_UNITARIO", "TOTAL_VENDA_ITEM"});
    // About 25 detail rows a page once the group bands are counted.
    const int totalRows = pages * 25;
    const QDate start(2024, 3, 1);
    const char *products[] = {"PICANHA BOVINA RESFRIADA KG", "ALCATRA COM MAMINHA CONGELADA",
                              "COSTELA SUINA TEMPERADA",     "FRANGO INTEIRO CONGELADO",
                              "LINGUICA TOSCANA 5KG",        "CONTRA FILE BOVINO PECA",
                              "FRALDINHA RESFRIADA"};
    int row = 0;
    int loadList = 5000;
    // Rows are nested as day, then three load lists, three agents and four clients, each with 3 to
    // 8 items. Every loop also stops once row reaches totalRows, so the last client may get fewer
    // items. The load-list number keeps rising across days, starting at 5000.
    for (int day = 0; row < totalRows; ++day) {
        const QDate date = start.addDays(day);
        for (int l = 0; l < 3 && row < totalRows; ++l, ++loadList) {
            for (int agent = 1; agent <= 3 && row < totalRows; ++agent) {
                for (int client = 0; client < 4 && row < totalRows; ++client) {
                    // Worked example: load list 5000, agent 1, client 0 gives (35000 + 13 + 0) %
                    // 997 = 118, so that client gets 3 + 118 % 6 = 7 items.
                    const int clientCode = (loadList * 7 + agent * 13 + client) % 997;
                    const int items = 3 + (clientCode % 6);
                    for (int i = 0; i < items && row < totalRows; ++i, ++row) {
                        const double qty = 1 + (row % 40);
                        // Every 53rd row has a negative weight, row 0 included, which exercises
                        // the parenthesised negative formats.
                        const double weight =
                            qty * (8.5 + (row % 7) * 1.25) * ((row % 53 == 0) ? -1 : 1);
                        // The unit price ranges over 12.9 plus 0 to 10 steps of 3.1, and the table
                        // price is 5% above it.
                        const double unit = 12.9 + (row % 11) * 3.1;
                        rows->addRow(
                            {date, loadList, QString("ABC%1").arg(1000 + loadList % 9000),
                             QString("TRANSPORTES RAPIDO %1 LTDA").arg(loadList % 17), agent,
                             QString("AGENTE %1 REPRESENTACOES").arg(agent), clientCode,
                             QString("CLIENTE %1 COMERCIO DE ALIMENTOS LTDA").arg(clientCode),
                             QString::fromLatin1(products[row % 7]), qty, weight, unit * 1.05, unit,
                             weight * unit});
                    }
                    // Titles are made only the first time a client code appears. There are
                    // clientCode % 3 of them, so 0 to 2. The entry is still created when the count
                    // is zero, and the fourth column is left at 0.0.
                    if (!titlesByClient.count(clientCode)) {
                        auto &t = titlesByClient[clientCode];
                        for (int k = 0; k < clientCode % 3; ++k)
                            t.push_back({QString::number(70000 + clientCode * 3 + k),
                                         date.addDays(28 + 7 * k), 150.0 + clientCode * 2.5 + k,
                                         0.0});
                    }
                }
            }
        }
    }
    // A single company row feeds the header text bound to ppBDEPipeline5, the name this pipeline
    // carries.
    company.addRow({"FRIGORIFICO EXEMPLO INDUSTRIA E COMERCIO S.A."});

    Report &r = report;
    r.page.marginBottom = 12.192;
    // The generated rows are the main data source, and the company table is registered as an extra
    // pipeline.
    r.setPipeline(rows.get());
    r.addPipeline(&company);

    // page header
    Band &ph = r.pageHeader;
    ph.height = 29.4;
    Image &image = ph.add<Image>("ppImage1");
    image.left = 1.1;
    image.top = 0.5;
    image.width = 47.9;
    image.height = 16.1;
    image.picture = logo();
    text(ph, "ppLabel1", "Faturamento por Agente (Pedido)", 115.9, 12.2, 81.2, 14, true);
    text(ph, "ppLabel61", "Empresa:", 18.0, 19.6, 13.8, 8, true);
    DBText &companyName = data(ph, "ppDBText37", "RAZAO_SOCIAL", 34.7, 19.6, 60, 8, true);
    // Pointing this text at the company pipeline by name makes it read RAZAO_SOCIAL from there
    // instead of from the main rows.
    companyName.pipeline = "ppBDEPipeline5";
    companyName.autoSize = true;
    text(ph, "ppLabel6", "Período Faturamento:", 1.3, 24.1, 31.5, 8, true);
    text(ph, "ppLabel47", "01/03/2024 a 31/03/2024", 34.7, 24.1, 40, 8, true);
    rule(ph, "ppLine11", 0, 28.6, 197.6);

    // page footer
    Band &pf = r.pageFooter;
    pf.height = 4.2;
    rule(pf, "ppLine6", 0, 0, 196.8);
    text(pf, "ppLabel28", "Korva Sistemas", 0, 0.5, 49.6, 9).font.family = "Verdana";
    auto &date1 = at<SystemVariable>(pf, "ppSystemVariable1", 60.1, 0.5, 20, 9);
    date1.font.family = "Verdana";
    text(pf, "ppNomeUsuario", "Usuário: KORVA", 85.7, 0.5, 30, 9);
    text(pf, "ppLabel29", "Emissão:", 132.8, 0.0, 15, 10);
    at<SystemVariable>(pf, "ppSystemVariable2", 148.2, 0.0, 20, 10);
    text(pf, "ppLabel30", "Pag.:", 176.5, 0.0, 9, 10);
    auto &pageNo =
        at<SystemVariable>(pf, "ppSystemVariable3", 186.0, 0.0, 8.2, 10, false, Alignment::Right);
    pageNo.what = SystemValue::PageNumber;

    // groups
    Group &gDate = r.addGroup("ppGroup5");
    gDate.breakField = "DATA_FATURAMENTO";
    gDate.newPage = true;
    gDate.header.height = 4.2;
    text(gDate.header, "ppLabel7", "Data Faturamento:", 1.3, 0.3, 26.2, 8, true);
    data(gDate.header, "ppDBText2", "DATA_FATURAMENTO", 29.1, 0.3, 17.2, 8, true);

    Group &gLoad = r.addGroup("ppGroup8");
    gLoad.breakField = "ROMANEIO";
    gLoad.header.height = 4.8;
    text(gLoad.header, "ppLabel8", "Romaneio:", 1.3, 0.3, 15.3, 8, true);
    data(gLoad.header, "ppDBText7", "ROMANEIO", 17.7, 0.3, 18.3, 8, true, Alignment::Center);
    text(gLoad.header, "ppLabel48", "-", 36.8, 0.3, 1.1, 8, true, Alignment::Center);
    data(gLoad.header, "ppDBText10", "PLACA_VEICULO", 38.6, 0.3, 17.2, 8, true, Alignment::Center);
    text(gLoad.header, "ppLabel73", "Transportadora:", 60.6, 0.3, 23.5, 8, true);
    data(gLoad.header, "ppDBText40", "TRANSPORTADORA", 85.5, 0.3, 99.5, 8, true);

    Group &gAgent = r.addGroup("ppGroup1");
    gAgent.breakField = "CODIGO_REPRESENTANTE";
    gAgent.header.height = 9.3;
    text(gAgent.header, "ppLabel10", "Agente:", 1.6, 0.0, 11.4, 8, true);
    data(gAgent.header, "ppDBText1", "NOME_FANTASIA", 13.8, 0.0, 123.8, 9);
    struct Head {
        const char *caption;
        double boxLeft, boxWidth, left, width;
        Alignment align;
    };
    const Head heads[] = {{"Produto", 11.6, 93.1, 12.2, 90.2, Alignment::Left},
                          {"Peças", 105.0, 14.0, 105.6, 13.0, Alignment::Center},
                          {"Peso", 119.3, 21.4, 119.9, 20.4, Alignment::Center},
                          {"Unit. Tabela", 141.0, 19.1, 141.8, 17.5, Alignment::Center},
                          {"Unitário", 160.3, 16.9, 161.1, 15.1, Alignment::Center},
                          {"Total", 177.3, 19.3, 178.1, 18.5, Alignment::Right}};
    // The counter advances twice per head, so boxes and labels take alternating numbers:
    // ppShape100, ppLabel101, ppShape102 and so on up to ppLabel111.
    int n = 100;
    for (const Head &h : heads) {
        // Each grey box is a little wider than its caption and starts slightly to its left, so the
        // caption sits inside the shading.
        Shape &box = gAgent.header.add<Shape>(QString("ppShape%1").arg(n++));
        box.left = h.boxLeft;
        box.top = 4.5;
        box.width = h.boxWidth;
        box.height = 3.7;
        box.fill = QColor(0xE9, 0xE9, 0xE9);
        box.border = false;
        Label &l = text(gAgent.header, QString("ppLabel%1").arg(n++), QString::fromUtf8(h.caption),
                        h.left, 4.5, h.width, 8, true, h.align);
        l.autoSize = false;
    }
    rule(gAgent.header, "ppLine8", 0, 8.7, 198.4);

    Group &gClient = r.addGroup("ppGroup3");
    // The break refers to the ppDBText14 element added to this header just below.
    gClient.breakElement = "ppDBText14";
    gClient.breakField = "RAZAO_SOCIAL_CLIENTE";
    gClient.keepTogether = true;
    gClient.header.height = 6.9;
    text(gClient.header, "ppLabel9", "Cliente:", 0.8, 1.9, 11.1, 8, true);
    data(gClient.header, "ppDBText14", "RAZAO_SOCIAL_CLIENTE", 12.4, 1.9, 124.9, 8);
    rule(gClient.header, "ppLine7", 0, 5.8, 197.6);

    // detail
    Band &d = r.detail;
    d.height = 3.4;
    data(d, "ppDBText3", "DESCRICAO_FATURAMENTO", 10.3, 0.3, 92.6, 7);
    data(d, "ppDBText4", "QUANTIDADE", 103.2, 0.3, 14.3, 7, false, Alignment::Right,
         "#,0.00;-#,0.00");
    data(d, "ppDBText5", "PESO", 118.0, 0.3, 21.4, 7, false, Alignment::Right, "0.000");
    data(d, "ppDBText13", "VALOR_UNITARIO_TABELA", 139.7, 0.3, 19.1, 7, false, Alignment::Right,
         kMoney);
    data(d, "ppDBText6", "VALOR_UNITARIO", 160.1, 0.3, 15.9, 7, false, Alignment::Right, kMoney);
    data(d, "ppDBText8", "TOTAL_VENDA_ITEM", 176.7, 0.3, 19.8, 7, false, Alignment::Right, kMoney);

    // client footer with the titles subreport
    Band &cf = gClient.footer;
    cf.height = 11.1;
    text(cf, "ppLabel18", "Total Peso Cliente", 95.5, 1.1, 21.7, 7, true, Alignment::Right);
    total(cf, "ppDBCalc2", "PESO", "ppGroup3", 117.5, 1.1, 22.0, kWeight);
    text(cf, "ppLabel19", "R$ Total", 166.4, 1.1, 9.8, 7, true, Alignment::Right);
    total(cf, "ppDBCalc5", "TOTAL_VENDA_ITEM", "ppGroup3", 177.0, 1.1, 19.6, kMoney);
    rule(cf, "ppLine2", 118.8, 0.3, 20.6);
    rule(cf, "ppLine5", 177.0, 0.3, 20.6);
    // The subreport lives in the client footer and reads the titles pipeline, which the client
    // header handler refills.
    SubReport &sub = cf.addSubReport("ppSubReport1");
    sub.left = 0;
    sub.top = 4.8;
    sub.width = 197.3;
    sub.height = 5;
    Report &child = sub.report();
    child.setPipeline(&titles);
    child.title.height = 3.7;
    text(child.title, "ppLabel36", "Título", 2.1, 0, 6.9, 7, true);
    text(child.title, "ppLabel37", "Vencimento", 29.9, 0, 14.0, 7, true);
    text(child.title, "ppLabel38", "Valor", 66.1, 0, 6.3, 7, true);
    rule(child.title, "ppLine12", 0.3, 3.2, 80.2);
    child.detail.height = 4.0;
    Shape &shade = child.detail.add<Shape>("ppShape26");
    shade.width = 80.7;
    shade.height = 4.0;
    shade.border = false;
    data(child.detail, "ppDBText29", "NUMERO_TITULO", 2.1, 0.5, 17.2, 7);
    data(child.detail, "ppDBText30", "DATA_VENCIMENTO", 29.9, 0.5, 17.2, 7);
    data(child.detail, "ppDBText31", "VALOR", 55.3, 0.5, 17.2, 7, false, Alignment::Right, kMoney);
    // Each detail print flips the shade between white and light grey, giving alternating row
    // backgrounds. A fill that starts as anything other than white turns white on the first row.
    child.detail.beforePrint.push_back([&shade] {
        shade.fill = shade.fill == QColor(Qt::white) ? QColor(0xEB, 0xEB, 0xEB) : QColor(Qt::white);
    });

    Band &af = gAgent.footer;
    af.height = 5.3;
    text(af, "ppTotalAgente", "Total Peso Agente", 93.9, 0.3, 23.3, 8, false, Alignment::Right);
    total(af, "ppDBCalc1", "PESO", "ppGroup1", 118.3, 0.5, 21.2, kWeight);
    text(af, "ppLabel49", "R$ Total", 167.0, 0.5, 9.3, 7, false, Alignment::Right);
    total(af, "ppDBCalc3", "TOTAL_VENDA_ITEM", "ppGroup1", 176.7, 0.5, 19.8, kMoney);

    Band &lf = gLoad.footer;
    lf.height = 4.8;
    text(lf, "ppLabel50", "Total Peso Romaneio", 90.8, 0.8, 26.5, 8, false, Alignment::Right);
    total(lf, "ppDBCalc15", "PESO", "ppGroup8", 118.3, 1.3, 21.2, kWeight);
    text(lf, "ppLabel51", "R$ Total", 167.0, 1.1, 9.3, 7, false, Alignment::Right);
    total(lf, "ppDBCalc16", "TOTAL_VENDA_ITEM", "ppGroup8", 176.7, 1.1, 19.8, kMoney);

    Band &df = gDate.footer;
    df.height = 5.3;
    text(df, "ppLabel52", "Total Peso Data", 97.4, 0.8, 19.8, 8, false, Alignment::Right);
    total(df, "ppDBCalc17", "PESO", "ppGroup5", 118.3, 1.1, 21.2, kWeight);
    text(df, "ppLabel53", "R$ Total", 167.0, 1.1, 9.3, 7, false, Alignment::Right);
    total(df, "ppDBCalc18", "TOTAL_VENDA_ITEM", "ppGroup5", 176.7, 1.1, 19.8, kMoney);

    Band &s = r.summary;
    s.height = 4.8;
    text(s, "ppLabel77", "TOTAL TÍTULOS", 26.5, 0.5, 23.8, 9, true);
    Variable &titlesTotal =
        at<Variable>(s, "ppVariable1", 60.1, 0.8, 12.2, 8, false, Alignment::Right);
    titlesTotal.displayFormat = "#,0.00;-#,0.00";
    text(s, "ppLabel16", "TOTAL PESO GERAL", 87.0, 0.5, 30.2, 9, true, Alignment::Right);
    // No group name here, unlike the sums in the group footers.
    total(s, "ppDBCalc8", "PESO", "", 117.7, 0.5, 21.7, kWeight);
    text(s, "ppLabel17", "R$ TOTAL", 161.4, 0.8, 14.8, 9, true, Alignment::Right);
    total(s, "ppDBCalc9", "TOTAL_VENDA_ITEM", "", 176.7, 0.8, 19.8, kMoney);

    // handlers: the titles of the client, and their running total
    r.beforePrint.push_back([&titlesTotal] { titlesTotal.value = 0.0; });
    // Before each client header the titles pipeline is cleared and refilled from the map, using
    // the client code of the current row. Their VALOR column, index 2, is added to the summary
    // variable.
    gClient.header.beforePrint.push_back([this, &titlesTotal] {
        titles.clear();
        double sum = 0;
        for (const auto &t : titlesByClient[rows->value("CODIGO_CLIENTE").toInt()]) {
            titles.addRow(t);
            sum += t[2].toDouble();
        }
        titlesTotal.value = titlesTotal.value.toDouble() + sum;
    });
}

}  // namespace korva::report::bench
