/*
 * Shows the accounting-posting inconsistency records in a grid with a count footer and prints the
 * same rows as a report list. The constructor builds the grid on Q_Inconsistencia, lays out the
 * report in buildReport on a QueryPipeline over that same query, runs FormCreate to compute the
 * company and period lines, and only then opens the query. Those two strings are copied into the
 * report's header labels by the beforePrint callback, so the printed header shows the values
 * FormCreate computed. Printing sends the report straight to the printer.
 */
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"

#include "forms/query_pipeline.h"

#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_footer.h"
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"
#include "platform/report/viewer/report_output.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"
#include "session/session_queries.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace korva::forms {

namespace {

// Caption of the row-count summary under the first grid column; footerTotal returns it joined to
// the count.
const char *const kFooterPrefix = "Total:";

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(new data::TQuery(this))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // The query reads descricao_erro twice: cut to 250 characters as DESCRICAO for the grid
    // column, and whole, under its own name, for the printed memo.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*,"),
                              QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral("order by i.data,"),
                              QStringLiteral("         i.especie"), QStringLiteral(" ")});

    ToolButton1 = addDivider(ToolBar1, "ToolButton1", 8);
    B_Imprime = addToolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));

    cxGrid1DBTableView1 = new grid::DataGrid(ClientArea);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76, {}},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 74, {}},
        {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69, {}},
        {QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 126, {}},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146, {}},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 0, {}},
    });
    cxGrid1DBTableView1->setQuery(Q_Inconsistencia);
    // Sums column 0 (CODIGO_EMPRESA) as a row count, which is the value footerTotal returns.
    cxGrid1Footer = new grid::GridFooter(cxGrid1DBTableView1, ClientArea);
    cxGrid1Footer->setCountSummary(0, QString::fromLatin1(kFooterPrefix));

    auto *layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(cxGrid1Footer);

    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this] { B_ImprimeClick(); }));

    // The report must exist before FormCreate and before the query opens, because its pipeline
    // reads Q_Inconsistencia.
    buildReport();
    FormCreate();
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    // The current company code arrives as text and is converted to a number for the company-name
    // lookup.
    sEmpresaContabil = session::RazaoSocialEmpresa(session::EmpresaAtual().toDouble());
    // Both ends come from the server's current date, so the period line shows the same formatted
    // date on each side of " a ".
    const QString from = ui::formatSettings().formatDate(session::DataServidor().date());
    const QString to = ui::formatSettings().formatDate(session::DataServidor().date());
    sPeriodoContabil = from + QStringLiteral(" a ") + to;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::reopen()
{
    // Closing before opening runs the SQL again, so the grid and the report pipeline see fresh
    // rows.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
}

int TF_ProcessarContabilizacaoInconsistencia::rowCount() const
{
    // Returns 0 when the query is not open, so no count is read from a closed query.
    return Q_Inconsistencia->active() ? Q_Inconsistencia->recordCount() : 0;
}

QString TF_ProcessarContabilizacaoInconsistencia::footerTotal() const
{
    return cxGrid1Footer->text(0);
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    using namespace report;
    // The pipeline reads Q_Inconsistencia, so the printed list follows whatever rows the grid
    // shows.
    Q_Relatorio = std::make_unique<QueryPipeline>(QStringLiteral("Q_Relatorio"), Q_Inconsistencia);
    Relatorio = std::make_unique<Report>(QStringLiteral("Relatorio"));
    Report &r = *Relatorio;
    r.page.paperWidth = 210.079;
    r.page.paperHeight = 296.863;
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = 6.35;
    r.page.marginBottom = 19.05;
    r.documentName = QStringLiteral("Relação Inconsistências Contabilização");
    r.setPipeline(Q_Relatorio.get());
    // Runs RelatorioBeforePrint before each print, filling the header labels with the current
    // strings.
    r.beforePrint.push_back([this] { RelatorioBeforePrint(); });

    auto label = [](Band &band, const char *name, const QString &caption, double left, double top,
                    double size, bool bold = false, bool italic = false) -> Label & {
        Label &l = band.add<Label>(QString::fromLatin1(name));
        l.caption = caption;
        l.left = left;
        l.top = top;
        l.font.size = size;
        l.font.bold = bold;
        l.font.italic = italic;
        return l;
    };
    // Lines are set by position and width only.
    auto line = [](Band &band, const char *name, double left, double top, double width) {
        Line &l = band.add<Line>(QString::fromLatin1(name));
        l.left = left;
        l.top = top;
        l.width = width;
    };

    Band &header = r.pageHeader;
    header.height = 38.1;
    Label &title =
        label(header, "ppLabel1", QStringLiteral("Relação Inconsistências Contabilização"), 99.748,
              11.377, 14, true);
    // Auto-size is off so the fixed width and right alignment pin the title's right edge at 99.748
    // + 97.102 = 196.85.
    title.autoSize = false;
    title.width = 97.102;
    title.alignment = Alignment::Right;
    line(header, "ppLine1", 0.265, 18.256, 202.142);
    label(header, "ppLabel2", QStringLiteral("Empresa:"), 0.794, 20.638, 9, false, true);
    Label &empresa =
        label(header, "pplbEmpresa", QStringLiteral("-"), 15.610, 20.638, 9, false, true);
    empresa.autoSize = false;
    empresa.width = 113.242;
    label(header, "ppLabel3", QStringLiteral("Período:"), 2.117, 25.400, 9, false, true);
    Label &periodo =
        label(header, "pplbPeriodo", QStringLiteral("-"), 15.610, 25.400, 9, false, true);
    periodo.autoSize = false;
    periodo.width = 67.733;
    line(header, "ppLine2", 0, 32.808, 202.142);
    line(header, "ppLine3", 0, 37.306, 202.142);
    const std::pair<const char *, double> headings[] = {
        {"Empresa", 0.794},  {"Data", 13.229},      {"Chave", 40.217},
        {"Espécie", 49.477}, {"Documento", 86.519}, {"Descrição", 107.950}};
    // Six headings get the names ppLabel4 to ppLabel9, following ppLabel1 to ppLabel3 above.
    int n = 4;
    for (const auto &[text, left] : headings) {
        const QByteArray name = "ppLabel" + QByteArray::number(n++);
        label(header, name.constData(), QString::fromUtf8(text), left, 33.338, 8);
    }

    Band &detail = r.detail;
    detail.height = 3.704;
    // Each detail field prints in size 8; the codes (company and key) are right-aligned, the texts
    // left-aligned.
    auto field = [&detail](const char *name, const char *fieldName, double left, double width,
                           bool right) {
        DBText &t = detail.add<DBText>(QString::fromLatin1(name));
        t.field = QString::fromLatin1(fieldName);
        t.left = left;
        t.width = width;
        t.font.size = 8;
        t.alignment = right ? Alignment::Right : Alignment::Left;
    };
    field("ppDBText5", "CODIGO_EMPRESA", 0.529, 11.113, true);
    field("ppDBText4", "DATA", 13.229, 16.933, false);
    field("ppDBText8", "CHAVE", 30.956, 17.463, true);
    field("ppDBText6", "ESPECIE", 49.213, 35.983, false);
    field("ppDBText12", "DOCUMENTO", 86.519, 20.638, false);
    Memo &memo = detail.add<Memo>(QStringLiteral("ppDBMemo1"));
    memo.field = QStringLiteral("DESCRICAO_ERRO");
    memo.left = 107.950;
    memo.width = 85.461;
    memo.font.size = 8;

    Band &footer = r.pageFooter;
    footer.height = 5.027;
    line(footer, "ppLine6", 0, 0, 202.142);
    label(footer, "ppLabel28", QStringLiteral("Korva ERP — Faturamento"), 0, 0.529, 9);
    label(footer, "ppLabel29", QStringLiteral("Emissão:"), 138.377, 0.529, 9);
    SystemVariable &date = footer.add<SystemVariable>(QStringLiteral("ppSystemVariable5"));
    date.what = SystemValue::PrintDate;
    date.left = 153.723;
    date.top = 0.529;
    date.font.size = 9;
    label(footer, "ppLabel30", QStringLiteral("Pag.:"), 178.859, 0.529, 9);
    SystemVariable &page = footer.add<SystemVariable>(QStringLiteral("ppSystemVariable6"));
    page.what = SystemValue::PageNumber;
    page.left = 194.998;
    page.top = 0.529;
    page.font.size = 9;
    page.alignment = Alignment::Right;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Finds the labels by the names given in buildReport and copies in the strings from
    // FormCreate.
    Relatorio->find<report::Label>(QStringLiteral("pplbEmpresa"))->caption = sEmpresaContabil;
    Relatorio->find<report::Label>(QStringLiteral("pplbPeriodo"))->caption = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The device is set to the printer before each print, so output goes to the printer and not to
    // a screen preview.
    Relatorio->deviceType = report::kDevicePrinter;
    report::print(*Relatorio);
}

}  // namespace korva::forms
