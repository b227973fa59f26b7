// Writes PNG images and a PDF of the first pages of the billing-shaped
// layout, for looking at the engine's output: report_sample_pages DIR [PAGES]
#include "billing_fixture.h"

#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/ui/format_settings.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_sample_pages DIR [PAGES]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int pages = argc > 2 ? std::atoi(argv[2]) : 3;
    // the pages as a user of the ERP sees them: decimal comma, thousands dot
    korva::ui::setFormatSettings(
        korva::ui::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)));
    korva::report::bench::BillingFixture fixture(pages);
    auto doc = korva::report::generate(fixture.report);
    for (int i = 0; i < doc->pageCount() && i < pages; ++i) {
        const QString file = dir.filePath(QString("page%1.png").arg(i + 1));
        if (!korva::report::renderPage(doc->page(i), 110).save(file)) {
            std::fprintf(stderr, "report_sample_pages: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    korva::report::writePdf(*doc, dir.filePath("sample.pdf"));
    std::printf("%d pages generated\n", doc->pageCount());
    return 0;
}
