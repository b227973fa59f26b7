// What the layouts' print-time handlers leave: user label and captions in
// the active language, the logo asked for once per layout, the shading of
// the titles rows across runs, and the titles total per client group.
#include "run_fixture.h"

#include "../../support/pdf_words.h"
#include "platform/report/engine/generator.h"
#include "platform/report/engine/layout.h"
#include "platform/ui/language.h"
#include "billing/layouts/report_filters.h"
#include "billing/layouts/report_statements.h"

#include <QSet>

#include <algorithm>

namespace korva::billing::testing {
namespace {

QString captionOf(BillingRun &run, Layout layout, const char *name)
{
    const auto *label = run.layout(layout).find<report::Label>(QString::fromLatin1(name));
    return label ? label->caption : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

int wordCount(const std::vector<PdfWord> &words, const QString &text)
{
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [&](const PdfWord &w) { return w.text == text; }));
}

class LanguageGuard {
public:
    ~LanguageGuard()
    {
        ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    }
};

TEST_F(RunTest, CaptionsFollowTheLanguageAndTheUser)
{
    LanguageGuard restore;
    struct Case {
        int language;
        const char *user, *title, *titles, *dueDate, *synthTitle, *page;
    };
    const Case cases[] = {
        {3, "User: KORVA", "Billing by Sales Agent (Order)", "TOTAL BILLS", "Due Date",
         "Billing by Sales Agent (Order) - Summary", "Page:"},
        {2, "Usuario: KORVA", "Facturación por Agente (Pedido)", "TOTAL TÍTULOS", "Vencimiento",
         "Facturación por Agente (Pedido) - Sintético", "Pág.:"},
        {1, "Usuário: KORVA", "Faturamento por Agente (Pedido)", "TOTAL TÍTULOS", "Vencimento",
         "Faturamento por Agente (Pedido) - Sintético", "Pag.:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(ui::languageDispatcher().setActiveLanguage(c.language));
        RunRequest r = demoRequest();
        r.quebraCliente = true;
        ASSERT_TRUE(runToPdf(r, QStringLiteral("rb.pdf")));
        EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppNomeUsuario"),
                  QString::fromUtf8(c.user));
        EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppLabel1"), QString::fromUtf8(c.title));
        EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppLabel77"), QString::fromUtf8(c.titles));
        EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppLabel37"), QString::fromUtf8(c.dueDate));
        EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppLabel15"), QString::fromUtf8(c.page));
        EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppLabel47"), r.periodo);
        // The printed page carries them.
        const auto words = pdfWords(file(QStringLiteral("rb.pdf")));
        EXPECT_GT(wordCount(words, QString::fromUtf8(c.page)), 0);
        r.sintetico = true;
        ASSERT_TRUE(runToPdf(r, QStringLiteral("synthetic.pdf")));
        EXPECT_EQ(captionOf(*run, Layout::PpReport2, "ppLabel54"), QString::fromUtf8(c.synthTitle));
        EXPECT_EQ(captionOf(*run, Layout::PpReport2, "ppNomeUsuario2"), QString::fromUtf8(c.user));
    }
    // The user is read anew for every generation; the period of each analytic run.
    useUser("MARCIA");
    RunRequest r = demoRequest();
    r.periodo = QStringLiteral("01/02/2024 a 03/02/2024");
    ASSERT_TRUE(runToPdf(r));
    EXPECT_EQ(captionOf(*run, Layout::PpReport1, "ppNomeUsuario1"),
              QStringLiteral("Usuário: MARCIA"));
    EXPECT_EQ(captionOf(*run, Layout::PpReport1, "ppLabel40"), r.periodo);
    EXPECT_EQ(captionOf(*run, Layout::RB_Relatorio, "ppLabel47"), r.periodo);
}

// A caption in another language is longer or shorter than the one the
// layout was drawn for: no text of any page may run past the printable
// width, or come nearer than 1 mm to a text beside it on the same line.
TEST_F(RunTest, EveryTextStaysInsideThePageAndApartFromItsNeighbours)
{
    LanguageGuard restore;
    struct Variant {
        const char *name;
        bool quebraCliente, sintetico;
    };
    const Variant variants[] = {
        {"RB_Relatorio", true, false}, {"ppReport1", false, false}, {"ppReport2", false, true}};
    constexpr double kMm = 72.0 / 25.4;
    constexpr double kGap = 1.0 * kMm;
    for (int language : {1, 2, 3}) {
        ASSERT_TRUE(ui::languageDispatcher().setActiveLanguage(language));
        for (const Variant &v : variants) {
            SCOPED_TRACE(QStringLiteral("language %1, %2").arg(language).arg(v.name).toStdString());
            RunRequest r = demoRequest();
            r.quebraCliente = v.quebraCliente;
            r.sintetico = v.sintetico;
            ASSERT_TRUE(runToPdf(r, QStringLiteral("lang.pdf")));
            ASSERT_NE(run->rowsForExport(), nullptr);  // the rows again, for a second generation
            report::Report *layout = run->lastLayout();
            ASSERT_NE(layout, nullptr);
            const std::shared_ptr<report::Document> doc = report::generate(*layout);
            ASSERT_GT(doc->pageCount(), 0);
            const double leftEdge = layout->page.marginLeft * kMm;
            const double rightEdge = (layout->page.pageWidth() - layout->page.marginRight) * kMm;
            QStringList faults;
            for (int p = 0; p < doc->pageCount(); ++p) {
                std::vector<const report::TextItem *> texts;
                for (const report::Item &item : doc->page(p).items)
                    if (const auto *t = std::get_if<report::TextItem>(&item);
                        t && !t->text->text.trimmed().isEmpty())
                        texts.push_back(t);
                std::sort(texts.begin(), texts.end(),
                          [](auto *a, auto *b) { return a->left() < b->left(); });
                for (size_t i = 0; i < texts.size(); ++i) {
                    const report::TextItem &a = *texts[i];
                    if (a.left() < leftEdge - 0.1 || a.right() > rightEdge + 0.1)
                        faults << QStringLiteral("outside: %1").arg(a.text->text);
                    const double aBottom = a.origin.y() + a.text->descent;
                    for (size_t j = i + 1; j < texts.size(); ++j) {
                        const report::TextItem &b = *texts[j];
                        const double bBottom = b.origin.y() + b.text->descent;
                        const double shared =
                            std::min(aBottom, bBottom) - std::max(a.top(), b.top());
                        const double lower = std::min(aBottom - a.top(), bBottom - b.top());
                        if (shared < 0.3 * lower)
                            continue;  // another line
                        if (b.left() - a.right() < kGap - 0.01)
                            faults << QStringLiteral("\"%1\" %2 mm from \"%3\"")
                                          .arg(a.text->text)
                                          .arg((b.left() - a.right()) / kMm, 0, 'f', 2)
                                          .arg(b.text->text);
                    }
                }
            }
            faults.removeDuplicates();
            EXPECT_TRUE(faults.isEmpty())
                << faults.mid(0, 30).join(QStringLiteral("\n")).toStdString();
        }
    }
}

// Each image asks for the session company's logo once, on its first page
// header; later runs keep what it got, whatever the session company is then.
using RunOnData = OnEitherBackend<>;

INSTANTIATE_TEST_SUITE_P(Backends, RunOnData, ::testing::ValuesIn(erpdb::testing::kBothBackends),
                         erpdb::testing::ByBackend());

TEST_P(RunOnData, LogoIsAskedForOncePerLayout)
{
    auto image = [&](Layout l, const char *name) {
        return run->layout(l).find<report::Image>(QString::fromLatin1(name));
    };
    RunRequest r = demoRequest();
    r.quebraCliente = true;
    ASSERT_TRUE(runToPdf(r));
    EXPECT_EQ(image(Layout::RB_Relatorio, "ppImage1")->tag, 1);
    EXPECT_FALSE(image(Layout::RB_Relatorio, "ppImage1")->picture.isNull());
    EXPECT_EQ(image(Layout::PpReport1, "ppImage2")->tag, 0);

    // Company 3 has no logo: the next layout asked now prints none; the first keeps its own.
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;"));
    r.quebraCliente = false;
    ASSERT_TRUE(runToPdf(r));
    EXPECT_EQ(image(Layout::PpReport1, "ppImage2")->tag, 1);
    EXPECT_TRUE(image(Layout::PpReport1, "ppImage2")->picture.isNull());
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    ASSERT_TRUE(runToPdf(r));
    EXPECT_TRUE(image(Layout::PpReport1, "ppImage2")->picture.isNull());
    r.quebraCliente = true;
    ASSERT_TRUE(runToPdf(r));
    EXPECT_FALSE(image(Layout::RB_Relatorio, "ppImage1")->picture.isNull());

    // A hidden image is not asked for.
    image(Layout::PpReport2, "ppImage3")->visible = false;
    r.sintetico = true;
    ASSERT_TRUE(runToPdf(r));
    EXPECT_EQ(image(Layout::PpReport2, "ppImage3")->tag, 0);
}

// The first titles row after the run object is made is grey; the rows then
// alternate through every client and on into the next run.
TEST_F(RunTest, TitlesShadingRunsOnAcrossGroupsAndRuns)
{
    std::vector<QRgb> fills;
    std::vector<size_t> runEnds;
    auto *shape =
        run->layout(Layout::RB_Relatorio).find<report::Shape>(QStringLiteral("ppShape26"));
    auto *sub =
        run->layout(Layout::RB_Relatorio).find<report::SubReport>(QStringLiteral("ppSubReport1"));
    ASSERT_TRUE(shape && sub);
    EXPECT_EQ(shape->fill.rgb(), QColor(Qt::white).rgb());
    sub->report().detail.beforePrint.push_back([&] { fills.push_back(shape->fill.rgb()); });
    RunRequest r = demoRequest();
    r.quebraCliente = true;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runToPdf(r));
        runEnds.push_back(fills.size());
    }
    ASSERT_GT(runEnds[0], 2u);
    ASSERT_EQ(runEnds[1], 2 * runEnds[0]);
    const QRgb grey = QColor(0xEB, 0xEB, 0xEB).rgb();
    for (size_t i = 0; i < fills.size(); ++i)
        ASSERT_EQ(fills[i], i % 2 == 0 ? grey : QColor(Qt::white).rgb()) << "row " << i;
}

// "TOTAL TÍTULOS" adds each client group's titles once, also when the
// group's header prints again on a continuation page, and starts from 0 in
// every generation. Short pages make client groups run over pages.
TEST_P(RunOnData, TitlesTotalCountsEachClientGroupOnce)
{
    report::Report &rb = run->layout(Layout::RB_Relatorio);
    rb.page.paperHeight = 110;
    RunRequest r = demoRequest();
    r.quebraCliente = true;
    ASSERT_TRUE(runToPdf(r));

    // The expected total, group by group, from the rows the run printed.
    data::TQuery &relatorio = *run->lastQuery();
    data::TQuery titles;
    titles.setDatabaseName(QStringLiteral("Data_Base"));
    titles.setSqlText(statementText(Statement::Vencimentos));
    bindFilters(titles, r.filters);
    double expected = 0;
    int groups = 0;
    QVariantList last;
    for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
        QVariantList key;
        for (const char *f :
             {"DATA_FATURAMENTO", "ROMANEIO", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_CLIENTE"})
            key << relatorio.fieldByName(QString::fromLatin1(f)).value();
        if (key == last)
            continue;
        last = key;
        ++groups;
        expected += openClientTitles(titles, relatorio);
        // Read whole, a client's titles leave nothing running on the session:
        // outside a transaction it stays outside (a command left open on the
        // server reads as one, and the next open would pay for a savepoint).
        ASSERT_FALSE(database->inTransaction()) << "client group " << groups;
    }
    ASSERT_GT(expected, 0);
    const auto *total = rb.find<report::Variable>(QStringLiteral("ppVariable1"));
    EXPECT_NEAR(total->value.toDouble(), expected, 0.005);

    const auto words = pdfWords(file(QStringLiteral("out.pdf")));
    EXPECT_GT(wordCount(words, QStringLiteral("Cliente:")), groups)
        << "no client header printed again on a continuation page";
    const auto label = std::find_if(words.begin(), words.end(), [](const PdfWord &w) {
        return w.text == QStringLiteral("TÍTULOS");
    });
    ASSERT_NE(label, words.end());
    EXPECT_NEAR(printedNumber(textBeside(words, *label, 50, 80)), expected, 0.005);

    // A second generation counts from 0 again.
    ASSERT_TRUE(runToPdf(r));
    EXPECT_NEAR(total->value.toDouble(), expected, 0.005);

    // Should the engine run the header's handlers again for a reprint (same
    // group, same row), the group is not added again.
    relatorio.last();
    const double before = total->value.toDouble();
    for (auto &handler : rb.group(QStringLiteral("ppGroup3"))->header.beforePrint)
        handler();
    EXPECT_NEAR(total->value.toDouble(), before, 0.005);
}

}  // namespace
}  // namespace korva::billing::testing
