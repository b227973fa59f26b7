// The three layouts generated from the report's statements on the demo and
// on the edge-case orders, written to PDF and read back with pdftotext:
// totals against the base tables, group breaks, signs, an empty result and
// a long company name. Set KORVA_GRAB_DIR to keep the PDFs and page images.
#include "base_totals.h"
#include "../../support/pdf_words.h"
#include "report_fixture.h"

#include "forms/query_pipeline.h"
#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "billing/layouts/billing_layouts.h"

#include <QDir>
#include <QFont>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>

namespace korva::billing::testing {
namespace {

using report::Report;

// The last word `text` of the PDF (the summary stands on the last page).
PdfWord lastWord(const std::vector<PdfWord> &words, const QString &text)
{
    // Scans backwards so the match is the last occurrence; when none exists it records a non-fatal
    // failure and returns a default word, so the caller's later checks fail instead of stopping
    // the run.
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        if (it->text == text)
            return *it;
    ADD_FAILURE() << "no word " << text.toStdString();
    return {};
}

// Where the words of `phrase` follow one another, by the index of its first word.
std::vector<size_t> phrases(const std::vector<PdfWord> &words, const QString &phrase)
{
    // Splits on single spaces and slides a window over the words, e.g. 'Total Peso Cliente'
    // matches at i when words i, i+1 and i+2 read those three; indices come out ascending, which
    // the callers' binary and reverse searches need.
    const QStringList parts = phrase.split(QLatin1Char(' '));
    std::vector<size_t> at;
    // The bound keeps the window inside the words; a phrase longer than the text yields no match.
    for (size_t i = 0; i + parts.size() <= words.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; k < parts.size() && match; ++k)
            match = words[i + static_cast<size_t>(k)].text == parts[k];
        if (match)
            at.push_back(i);
    }
    return at;
}

int count(const std::vector<PdfWord> &words, const QString &phrase)
{
    return static_cast<int>(phrases(words, phrase).size());
}

// Feeds the three billing layouts: relatorio backs both billing pipelines, vencimentos the titles
// of each client, titulo the titles layout and empresa the company header of all three.
class Layouts : public ReportTest {
protected:
    void SetUp() override
    {
        // Runs first so the connection behind "Data_Base" exists before the queries are pointed at
        // it.
        ReportTest::SetUp();
        for (data::TQuery *q : {&relatorio, &vencimentos, &titulo, &empresa})
            q->setDatabaseName(QStringLiteral("Data_Base"));
        // Only these two texts are fixed here; vencimentos gets its filters when a report starts
        // printing, and empresa is opened by selectCompany.
        vencimentos.setSqlText(statementText(Statement::Vencimentos));
        empresa.setSqlText(statementText(Statement::Empresa));
    }

    void openBilling(Statement statement, const ReportFilters &f)
    {
        // Kept so the titles of each client can be bound to the same filters when the report runs.
        filters = f;
        // Closed before its text changes, since a test may reopen it with other filters, as the
        // date test does for both layouts.
        relatorio.close();
        relatorio.setSqlText(statementText(statement));
        bindFilters(relatorio, f);
        relatorio.open();
    }
    void openTitles(const ReportFilters &f)
    {
        filters = f;
        titulo.setSqlText(statementText(Statement::Titulo));
        bindFilters(titulo, f);
        titulo.open();
    }
    // The company list standing on the selected company, as the combo leaves it.
    void selectCompany(double code)
    {
        // Leaves the cursor on the matching row, which the pipeline then reads for the header;
        // codes compare as doubles, and the tests pass 0 on the demo and 1 on the edge fixture.
        empresa.open();
        for (empresa.first(); !empresa.eof(); empresa.next())
            if (empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == code)
                return;
        // FAIL ends the test here with the cursor past the last row.
        FAIL() << "no company " << code;
    }

    // What the run does before each client header: the client's titles on
    // the load list, added to the "TOTAL TÍTULOS" figure.
    void addTitlesOfEachClient(Report &r)
    {
        // The variable keeps its earlier value and grows by each group header's addition, so the
        // total is the sum over client groups, a client met again in a later group counting again.
        auto *total = r.find<report::Variable>(QStringLiteral("ppVariable1"));
        // Binding waits until printing starts so it uses whichever filters the last open call
        // stored.
        r.beforePrint.push_back([this] { bindFilters(vencimentos, filters); });
        r.group(QStringLiteral("ppGroup3"))->header.beforePrint.push_back([this, total] {
            // Reads vencimentos against relatorio's row at the moment this header prints.
            total->value = total->value.toDouble() + openClientTitles(vencimentos, relatorio);
        });
    }

    // Generates the layout, writes its PDF and returns the file.
    QString print(Report &r, const QString &name)
    {
        // Kept in a member so the document outlives this call.
        document = report::generate(r);
        const QString grab = qEnvironmentVariable("KORVA_GRAB_DIR");
        // Without KORVA_GRAB_DIR the PDF goes to the fixture's temporary directory; the same name
        // used twice in one test overwrites the earlier file.
        const QString file = QDir(grab.isEmpty() ? dir.path() : grab).filePath(name + ".pdf");
        report::writePdf(*document, file);
        if (!grab.isEmpty()) {
            // At most the first four pages are saved as images, numbered from 1.
            for (int p = 0; p < std::min(document->pageCount(), 4); ++p)
                report::renderPage(document->page(p), 110)
                    .save(QDir(grab).filePath(QStringLiteral("%1-%2.png").arg(name).arg(p + 1)));
        }
        return file;
    }

    // Runs of equal values of the open billing query, one per group that
    // the layout opens: a change of any of `keys` (outermost first) or of
    // an outer key starts a new group.
    int groupCount(const QStringList &keys)
    {
        // The first row always counts, since the empty list differs from any row's keys; with no
        // rows the result is 0. Keys D1, D1, D2, D1 give 3, a date that comes back opening a new
        // group.
        int groups = 0;
        QVariantList previous;
        for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
            QVariantList current;
            for (const QString &k : keys)
                current << relatorio.fieldByName(k).value();
            groups += current != previous;
            previous = current;
        }
        return groups;
    }

    // Every date group, also a date that comes back after another (the rows
    // follow the load lists), ends with its footer and the next one starts
    // on a new page.
    void expectEachDateOnItsOwnPages(const std::vector<PdfWord> &words, const QString &footer)
    {
        const int dateGroups = groupCount({"DATA_FATURAMENTO"});
        QSet<QDateTime> dates;
        for (relatorio.first(); !relatorio.eof(); relatorio.next())
            dates.insert(relatorio.fieldByName("DATA_FATURAMENTO").asDateTime());
        EXPECT_GT(dateGroups, dates.size()) << "the demo has no date that comes back";
        const std::vector<size_t> footers = phrases(words, footer);
        const std::vector<size_t> headers = phrases(words, QStringLiteral("Data Faturamento:"));
        ASSERT_EQ(static_cast<int>(footers.size()), dateGroups);
        for (size_t k = 0; k + 1 < footers.size(); ++k) {
            auto next = std::upper_bound(headers.begin(), headers.end(), footers[k]);
            ASSERT_NE(next, headers.end());
            EXPECT_GT(words[*next].page, words[footers[k]].page);
        }
    }

    // Declared before the pipelines, which take their addresses when the fixture is constructed.
    data::TQuery relatorio, vencimentos, titulo, empresa;
    // Both billing layouts read relatorio, through pipelines of different names.
    forms::QueryPipeline pipeline1{QStringLiteral("ppBDEPipeline1"), &relatorio};
    forms::QueryPipeline pipeline2{QStringLiteral("ppBDEPipeline2"), &relatorio};
    forms::QueryPipeline pipeline3{QStringLiteral("ppBDEPipeline3"), &vencimentos};
    forms::QueryPipeline pipeline4{QStringLiteral("ppBDEPipeline4"), &titulo};
    forms::QueryPipeline pipeline5{QStringLiteral("ppBDEPipeline5"), &empresa};
    ReportFilters filters;
    std::shared_ptr<report::Document> document;
    QTemporaryDir dir;
};

// The layouts' figures, on the data of either backend.
using LayoutTotals = OnEitherBackend<Layouts>;

// Runs every LayoutTotals test once per backend in kBothBackends, each instance named by its
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, LayoutTotals, ::testing::ValuesIn(erpdb::testing::kBothBackends),
                         erpdb::testing::ByBackend());

TEST_F(Layouts, NamesTheRunLooksUp)
{
    const auto rb = createRB_Relatorio(pipeline1, pipeline3, pipeline5);
    const auto r1 = createPpReport1(pipeline2, pipeline5);
    const auto r2 = createPpReport2(pipeline4, pipeline5);
    EXPECT_NE(rb->find<report::Label>(QStringLiteral("ppLabel47")), nullptr);
    EXPECT_NE(rb->find<report::Variable>(QStringLiteral("ppVariable1")), nullptr);
    EXPECT_NE(rb->find<report::Shape>(QStringLiteral("ppShape26")), nullptr);
    EXPECT_NE(rb->find<report::Image>(QStringLiteral("ppImage1")), nullptr);
    EXPECT_NE(rb->find<report::Label>(QStringLiteral("ppNomeUsuario")), nullptr);
    EXPECT_NE(rb->group(QStringLiteral("ppGroup3")), nullptr);
    EXPECT_NE(r1->find<report::Label>(QStringLiteral("ppLabel40")), nullptr);
    EXPECT_NE(r1->find<report::Image>(QStringLiteral("ppImage2")), nullptr);
    EXPECT_NE(r1->find<report::Label>(QStringLiteral("ppNomeUsuario1")), nullptr);
    EXPECT_NE(r2->find<report::Image>(QStringLiteral("ppImage3")), nullptr);
    EXPECT_NE(r2->find<report::Label>(QStringLiteral("ppNomeUsuario2")), nullptr);
    // The three layouts live in one form: no name is used twice.
    QSet<QString> names;
    int elements = 0;
    for (const Report *r :
         {rb.get(), &rb->find<report::SubReport>("ppSubReport1")->report(), r1.get(), r2.get()})
        for (report::Band *band : r->bands())
            for (const auto &e : band->elements) {
                names.insert(e->name);
                ++elements;
            }
    EXPECT_EQ(names.size(), elements);
}

TEST_P(LayoutTotals, RB_RelatorioPrintsTheBaseTablesTotalsAndBreaksByClient)
{
    const ReportFilters period = demoPeriod();
    openBilling(Statement::RelatorioComQuebra, period);
    selectCompany(0);
    auto r = createRB_Relatorio(pipeline1, pipeline3, pipeline5);
    addTitlesOfEachClient(*r);
    const auto words = pdfWords(print(*r, QStringLiteral("RB_Relatorio")));

    // The expected figures come from the base tables of the demo file, independent of the
    // statement under test.
    const BillingTotals expected = billingTotals(demoFilePath(), period.inicio, period.fim);
    const PdfWord total = lastWord(words, QStringLiteral("GERAL"));
    // Tolerances are half a unit of the last printed digit: three decimals for weight, two for
    // value.
    EXPECT_NEAR(printedNumber(textBeside(words, total, 117, 140)), expected.weight, 0.0005);
    EXPECT_NEAR(printedNumber(textBeside(words, total, 176, 197)), expected.value, 0.005);

    // Titles: each client group adds its client's titles on its load list.
    double titles = 0;
    QVariantList previous;
    // Rebuilds the client groups the layout opens, keyed outermost to innermost, and adds the
    // client's titles on that load list once per group.
    for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
        const QVariantList key = {relatorio.fieldByName("DATA_FATURAMENTO").value(),
                                  relatorio.fieldByName("ROMANEIO").value(),
                                  relatorio.fieldByName("CODIGO_REPRESENTANTE").value(),
                                  relatorio.fieldByName("RAZAO_SOCIAL_CLIENTE").value()};
        if (key != previous)
            titles += clientTitles(demoFilePath(), period.inicio, period.fim, key[1].toLongLong(),
                                   relatorio.fieldByName("CODIGO_CLIENTE").asInteger());
        previous = key;
    }
    // Zero titles would let the next two checks pass without testing anything.
    EXPECT_GT(titles, 0);
    // Checked both in the variable after the run and on the printed summary line.
    EXPECT_NEAR(r->find<report::Variable>(QStringLiteral("ppVariable1"))->value.toDouble(), titles,
                0.005);
    EXPECT_NEAR(
        printedNumber(textBeside(words, lastWord(words, QStringLiteral("TÍTULOS")), 50, 80)),
        titles, 0.005);

    // One footer per group; the client group follows the printed client text.
    EXPECT_EQ(count(words, QStringLiteral("Total Peso Cliente")),
              groupCount({"DATA_FATURAMENTO", "ROMANEIO", "CODIGO_REPRESENTANTE",
                          "RAZAO_SOCIAL_CLIENTE"}));
    EXPECT_EQ(count(words, QStringLiteral("Total Peso Agente")),
              groupCount({"DATA_FATURAMENTO", "ROMANEIO", "CODIGO_REPRESENTANTE"}));
    EXPECT_EQ(count(words, QStringLiteral("Total Peso Romaneio")),
              groupCount({"DATA_FATURAMENTO", "ROMANEIO"}));
    EXPECT_EQ(count(words, QStringLiteral("Total Peso Data")), groupCount({"DATA_FATURAMENTO"}));
}

TEST_P(LayoutTotals, PpReport1PrintsTheBaseTablesTotalsAndBreaksByAgent)
{
    const ReportFilters period = demoPeriod();
    openBilling(Statement::RelatorioSemQuebra, period);
    selectCompany(0);
    auto r = createPpReport1(pipeline2, pipeline5);
    const auto words = pdfWords(print(*r, QStringLiteral("ppReport1")));

    // Same base totals as RB_Relatorio, read beside the last "R$" of the summary.
    const BillingTotals expected = billingTotals(demoFilePath(), period.inicio, period.fim);
    const PdfWord total = lastWord(words, QStringLiteral("R$"));
    EXPECT_NEAR(printedNumber(textBeside(words, total, 108, 132)), expected.weight, 0.0005);
    EXPECT_NEAR(printedNumber(textBeside(words, total, 169, 197)), expected.value, 0.005);
    EXPECT_EQ(count(words, QStringLiteral("TOTAL PESO AGENTE")),
              groupCount({"DATA_FATURAMENTO", "ROMANEIO", "CODIGO_REPRESENTANTE"}));
    EXPECT_EQ(count(words, QStringLiteral("TOTAL PESO ROMANEIO")),
              groupCount({"DATA_FATURAMENTO", "ROMANEIO"}));
    EXPECT_EQ(count(words, QStringLiteral("TOTAL PESO DATA")), groupCount({"DATA_FATURAMENTO"}));
}

TEST_P(LayoutTotals, PpReport2PrintsTheTitlesTotalAndThePeriodColumns)
{
    const ReportFilters period = demoPeriod();
    openTitles(period);
    selectCompany(0);
    auto r = createPpReport2(pipeline4, pipeline5);
    const auto words = pdfWords(print(*r, QStringLiteral("ppReport2")));

    const PdfWord total = lastWord(words, QStringLiteral("Geral"));
    EXPECT_NEAR(printedNumber(textBeside(words, total, 170, 197)),
                titlesTotal(demoFilePath(), period.inicio, period.fim), 0.005);
    const PdfWord periodLabel = lastWord(words, QStringLiteral("Faturamento:"));
    EXPECT_EQ(textBeside(words, periodLabel, 34, 80),
              period.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                  + period.fim.toString(QStringLiteral("dd/MM/yyyy")));
    QSet<QString> kinds;
    for (titulo.first(); !titulo.eof(); titulo.next())
        kinds.insert(titulo.fieldByName("ESPECIE_COBRANCA").asString());
    EXPECT_EQ(count(words, QStringLiteral("Total por Espécie")), kinds.size());
}

// The hand-made orders of March 2024 (the failing order lies in April).
class EdgeLayouts : public Layouts {
protected:
    // Every EdgeLayouts test reads the hand-made file instead of the demo.
    QString databaseFile() const override { return edgeFixtureFile(); }
    static ReportFilters march()
    {
        ReportFilters f;
        f.inicio = QDate(2024, 3, 1);
        f.fim = QDate(2024, 3, 31);
        return f;
    }
};

// Load list 9 is billed on the day of load list 7 with load list 8 of the
// next day between them: the date group opens three times, each on a page
// of its own.
TEST_F(EdgeLayouts, ADateThatComesBackStartsANewPageAgain)
{
    for (bool clientBreak : {true, false}) {
        SCOPED_TRACE(clientBreak ? "RB_Relatorio" : "ppReport1");
        // Company 1 is the fixture's only company.
        openBilling(billingStatement(clientBreak, true), march());
        selectCompany(1);
        auto r = clientBreak ? createRB_Relatorio(pipeline1, pipeline3, pipeline5)
                             : createPpReport1(pipeline2, pipeline5);
        const auto words = pdfWords(print(*r, QStringLiteral("dates")));
        const std::vector<size_t> footers =
            phrases(words, clientBreak ? QStringLiteral("Total Peso Data")
                                       : QStringLiteral("TOTAL PESO DATA"));
        const std::vector<size_t> headers = phrases(words, QStringLiteral("Data Faturamento:"));
        ASSERT_EQ(footers.size(), 3u);
        std::vector<int> pages;
        for (size_t footer : footers) {
            // The nearest date header before this footer opens its group; headers are ascending,
            // so the reverse search finds the closest one.
            auto header = std::find_if(headers.rbegin(), headers.rend(),
                                       [&](size_t h) { return h < footer; });
            ASSERT_NE(header, headers.rend());
            pages.push_back(words[*header].page);
            // The date is two words after the header's first word; the middle group is load list
            // 8's next day, the other two share load list 7's day.
            EXPECT_EQ(words[*header + 2].text, pages.size() == 2 ? "06/03/2024" : "05/03/2024");
        }
        // Each group starts on its own page, one to three.
        EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    }
}

TEST_F(EdgeLayouts, NegativeWeightHasAMinusInTheDetailAndParenthesesInTheSums)
{
    ReportFilters f = march();
    f.cliente = 108;
    openBilling(Statement::RelatorioComQuebra, f);
    selectCompany(1);
    auto r = createRB_Relatorio(pipeline1, pipeline3, pipeline5);
    const auto words = pdfWords(print(*r, QStringLiteral("negative")));
    // Brazilian format: the detail line shows three decimals after a comma and a minus sign.
    EXPECT_EQ(count(words, QStringLiteral("-12,500")), 1);
    // client, agent, load list, date and report
    EXPECT_EQ(count(words, QStringLiteral("(12,500)")), 5);
}

// "TOTAL TÍTULOS" holds totals of seven digits at its design size, its
// right edge where the layout puts it.
TEST_F(EdgeLayouts, TitlesTotalOfSevenDigitsPrintsWholeAtItsPlace)
{
    // Width of a text at the layout's 8-unit font, summed from design advances and converted as
    // points to millimetres: an advance sum of 36 gives 36 × 25.4 / 72 = 12.7.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(8);
    const QRawFont arial8 = QRawFont::fromFont(font);
    auto widthMm = [&](const QString &text) {
        double points = 0;
        for (const QPointF &a : arial8.advancesForGlyphIndexes(arial8.glyphIndexesForString(text),
                                                               QRawFont::UseDesignMetrics))
            points += a.x();
        return points * 25.4 / 72;
    };
    selectCompany(1);
    openBilling(Statement::RelatorioComQuebra, march());
    // The smallest seven-digit value, the largest, and its negative with a minus sign.
    for (const auto &[value, printed] :
         {std::pair{1000000.0, "1.000.000,00"}, std::pair{9999999.99, "9.999.999,99"},
          std::pair{-9999999.99, "-9.999.999,99"}}) {
        SCOPED_TRACE(printed);
        auto r = createRB_Relatorio(pipeline1, pipeline3, pipeline5);
        auto *total = r->find<report::Variable>(QStringLiteral("ppVariable1"));
        // Set just before the summary prints, replacing any value the run accumulated.
        r->summary.beforePrint.push_back([total, v = value] { total->value = v; });
        const auto words = pdfWords(print(*r, QStringLiteral("titles-total")));
        const PdfWord label = lastWord(words, QStringLiteral("TÍTULOS"));
        // First word right of the label on the same line, tops within 1.5 of each other.
        auto word = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
            return w.page == label.page && std::abs(w.top - label.top) < 1.5
                   && w.left > label.right;
        });
        ASSERT_NE(word, words.end());
        EXPECT_EQ(word->text, printed);
        // The right edge stays where the variable's box ends, and the width equals the natural
        // text width, so the number is neither clipped nor squeezed.
        EXPECT_NEAR(word->right, total->left + total->width, 0.3);
        EXPECT_NEAR(word->right - word->left, widthMm(printed), 0.3);
    }
}

TEST_F(EdgeLayouts, EmptyResultGivesOneBlankPage)
{
    ReportFilters f = march();
    // Start after end, so the period selects no rows.
    std::swap(f.inicio, f.fim);
    selectCompany(1);
    openBilling(Statement::RelatorioComQuebra, f);
    openTitles(f);
    const auto reports = {createRB_Relatorio(pipeline1, pipeline3, pipeline5),
                          createPpReport1(pipeline2, pipeline5),
                          createPpReport2(pipeline4, pipeline5)};
    for (const auto &r : reports) {
        SCOPED_TRACE(r->name.toStdString());
        const QString file = print(*r, QStringLiteral("empty"));
        EXPECT_EQ(pdfPageCount(file), 1);
        EXPECT_TRUE(pdfWords(file).empty());
    }
}

TEST_F(EdgeLayouts, LongCompanyNameGrowsItsField)
{
    selectCompany(1);
    const QString name = empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    // Guards that the fixture's name is long enough to make the field grow.
    ASSERT_GT(name.size(), 90);
    openBilling(Statement::RelatorioComQuebra, march());
    openTitles(march());
    const auto reports = {createRB_Relatorio(pipeline1, pipeline3, pipeline5),
                          createPpReport1(pipeline2, pipeline5),
                          createPpReport2(pipeline4, pipeline5)};
    for (const auto &r : reports) {
        SCOPED_TRACE(r->name.toStdString());
        const auto words = pdfWords(print(*r, r->name + QStringLiteral("-company")));
        const PdfWord label = lastWord(words, QStringLiteral("Empresa:"));
        // The whole name reads back beside the label, unbroken.
        EXPECT_EQ(textBeside(words, label, 30, 210), name);
    }
}
}  // namespace
}  // namespace korva::billing::testing
