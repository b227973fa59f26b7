/*
 * Tests the report's output paths end to end: PDF files read back with the poppler command-line
 * tools, printing through a prompter that answers the print dialog, refusal to output an
 * incomplete generation, and rendering a page to an image. Most tests build a ThreePages fixture,
 * a 60-row report whose beforePrint hook counts generations. They then either call print, which
 * chooses the device from deviceType, or generate a document and pass it to writePdf,
 * printDocument or renderPage. Printing asks the prompter before generating, so tests read the
 * generation counter at prompt time.
 */
#include "support.h"

#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/viewer/internal/print_prompter.h"
#include "platform/report/engine/internal/incremental_generation.h"
#include "platform/report/viewer/report_output.h"
#include "platform/ui/scripted_prompter.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace korva::report {
namespace {

using test::field;
using test::label;
using test::pdfPages;
using test::pdfText;

// Three pages of "row N" under a page header that prints "Página" and the
// page number.
struct ThreePages {
    Report report{QStringLiteral("rep")};
    std::unique_ptr<TablePipeline> data = test::numberedItems(QStringLiteral("row"), 60);
    // Incremented by the report's beforePrint hook once per generation, so tests can tell whether
    // and when the report was generated.
    int generations = 0;
    ThreePages()
    {
        report.beforePrint.push_back([this] { ++generations; });
        report.setPipeline(data.get());
        // A 10 mm header and 11 mm detail rows spread the 60 rows over three pages; the tests rely
        // on page 1 ending before row 25 and page 3 holding row 60.
        report.pageHeader.height = 10;
        label(report.pageHeader, "ppTitle", "Relação Inconsistências Contabilização", 0, 0)
            .font.size = 14;
        // Prints the current page number at 150 mm, which is why the third page's text has a lone
        // "3" at the end of a line.
        auto &page = report.pageHeader.add<SystemVariable>("ppPage");
        page.what = SystemValue::PageNumber;
        page.left = 150;
        page.font.size = 10;
        report.detail.height = 11;
        field(report.detail, "ppItem", "ITEM", 10, 0);
    }
};

TEST(PdfOutput, WritesEveryPageWithItsText)
{
    QTemporaryDir dir;
    ThreePages f;
    f.report.deviceType = "PDFFile";
    f.report.outputFileName = dir.filePath("out.pdf");
    ASSERT_TRUE(print(f.report));

    ASSERT_EQ(pdfPages(f.report.outputFileName), 3);
    const QString first = pdfText(f.report.outputFileName, 1);
    EXPECT_TRUE(first.contains("Relação Inconsistências Contabilização")) << first.toStdString();
    EXPECT_TRUE(first.contains("row 1\n")) << first.toStdString();
    EXPECT_FALSE(first.contains("row 30")) << first.toStdString();
    const QString third = pdfText(f.report.outputFileName, 3);
    EXPECT_TRUE(third.contains("row 60")) << third.toStdString();
    // The page number shows as a "3" standing alone before a line break.
    EXPECT_TRUE(third.contains(QRegularExpression("\\b3\\s*\\n"))) << third.toStdString();

    // every font is embedded
    QProcess fonts;
    // Counting columns from the end copes with type names that contain spaces. After emb come sub,
    // uni and the two-token object ID, which puts emb fifth from the end.
    fonts.start("pdffonts", {f.report.outputFileName});
    ASSERT_TRUE(fonts.waitForFinished(10000));
    const QStringList lines =
        QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << lines.join('\n').toStdString();
    // The first two lines are the column heading and its dashed rule.
    for (const QString &line : lines.mid(2)) {
        const QStringList cols = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 5);
        EXPECT_EQ(cols[cols.size() - 5], "yes") << line.toStdString();  // the "emb" column
    }
}

// The page as poppler draws the PDF, at 72 dots per inch.
QImage popplerPage(const QString &pdf, int page)
{
    // With -singlefile the output is stem.png. A failure or a 20 s timeout returns a null image,
    // so the size comparison below fails.
    const QString stem = pdf + QStringLiteral("-page");
    QProcess p;
    p.start("pdftoppm", {"-r", "72", "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", "-png", pdf, stem});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QImage(stem + ".png");
}

// Grey levels of an image halved twice, so that the two renderers' edge
// smoothing does not count, only where ink is.
QImage coarse(const QImage &image)
{
    // Smooth scaling to a quarter of each side averages roughly a 4×4 block into one cell.
    return image.convertToFormat(QImage::Format_Grayscale8)
        .scaled(image.width() / 4, image.height() / 4, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
}

// Everything a page holds (text of two faces with kerned pairs, a filled and
// outlined box, a line, a picture with transparency on every page) lands in
// the PDF where the painter puts it; the picture is stored once.
TEST(PdfOutput, DrawsWhatThePainterDraws)
{
    QTemporaryDir dir;
    ThreePages f;
    Band &header = f.report.pageHeader;
    header.height = 40;
    auto &kerned = label(header, "ppKerned", "AVATAR Tôa Ty WAVE", 10, 12);
    kerned.font.size = 18;
    kerned.font.bold = true;
    // A face without TrueType outlines where one is installed (drawn as outlines).
    auto &other = label(header, "ppOther", "Nimbus 1.234,56", 110, 10);
    other.font.family = "Nimbus Sans";
    other.font.size = 16;
    auto &box = header.add<Shape>("ppBox");
    box.left = 10;
    box.top = 22;
    box.width = 90;
    box.height = 8;
    box.fill = QColor(200, 200, 200);
    box.borderWeight = 1.5;
    auto &rule = header.add<Line>("ppRule");
    rule.left = 10;
    rule.top = 34;
    rule.width = 180;
    rule.weight = 2;
    auto &logo = header.add<Image>("ppLogo");
    logo.left = 150;
    logo.top = 20;
    logo.width = 40;
    logo.height = 15;
    // An 80×30 picture that is opaque only in alternating halves: even rows fill x 0–39 and odd
    // rows x 40–79, leaving the rest transparent, so the PDF needs a transparency mask.
    logo.picture = QImage(80, 30, QImage::Format_ARGB32);
    logo.picture.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            logo.picture.setPixelColor(x + (y % 2) * 40, y, QColor(20, 40, 160));
    auto doc = generate(f.report);
    ASSERT_EQ(doc->pageCount(), 3);
    const QString file = dir.filePath("shapes.pdf");
    writePdf(*doc, file);

    // pdftoppm numbers pages from 1 and doc->page from 0, so both sides show the second page.
    const QImage pdf = coarse(popplerPage(file, 2));
    const QImage painted = coarse(renderPage(doc->page(1), 72));
    ASSERT_EQ(pdf.size(), painted.size());
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < pdf.height(); ++y) {
        for (int x = 0; x < pdf.width(); ++x) {
            const int a = qGray(pdf.pixel(x, y));
            const int b = qGray(painted.pixel(x, y));
            // Ink counts cells darker than 200 in the painter's image; a cell differs when the two
            // grey levels are more than 40 apart.
            ink += b < 200;
            differing += std::abs(a - b) > 40;
        }
    }
    EXPECT_GT(ink, 100);
    // Under 4% of inked cells may differ: for example, 2000 inked cells allow at most 79 differing
    // ones.
    EXPECT_LT(differing, ink / 25) << differing << " of " << ink << " inked cells differ";

    // The header repeats on page 3, and its kerned label is extracted with its letters and spaces
    // as written.
    EXPECT_TRUE(pdfText(file, 3).contains("AVATAR Tôa Ty WAVE"));
    QProcess images;
    images.start("pdfimages", {"-list", file});
    ASSERT_TRUE(images.waitForFinished(10000));
    const QStringList rows =
        QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // a title, a rule, then on each page the picture and its transparency mask
    ASSERT_EQ(rows.size(), 2 + 3 * 2) << rows.join('\n').toStdString();
    QSet<QString> objects;
    for (const QString &row : rows.mid(2)) {
        const QStringList cols = row.split(' ', Qt::SkipEmptyParts);
        // Only rows of type "image" are kept, which leaves out the mask rows. All three pages'
        // pictures must share one object ID.
        if (cols.value(2) == "image")
            objects.insert(cols.value(10));  // the "object ID" column
    }
    EXPECT_EQ(objects.size(), 1) << rows.join('\n').toStdString();
}

TEST(PdfOutput, UnwritableFileIsAnError)
{
    ThreePages f;
    auto doc = generate(f.report);
    // A directory that does not exist makes writePdf throw ReportError. print with the PDFFile
    // device and no output file name throws as well.
    EXPECT_THROW(writePdf(*doc, "/nonexistent-dir/out.pdf"), ReportError);
    f.report.deviceType = "PDFFile";
    f.report.outputFileName.clear();
    EXPECT_THROW(print(f.report), ReportError);
}

// Answers the print dialog: prints pages from..to into a PDF file, or cancels.
class ScriptedPrompter : public PrintPrompter {
public:
    // from and to are page numbers passed to QPrinter::setFromTo; when accept is false, prompt
    // returns false as a cancelled dialog would.
    ScriptedPrompter(QString file, int from, int to, bool accept)
        : file_(std::move(file)), from_(from), to_(to), accept_(accept)
    {
    }
    bool prompt(QPrinter &printer, const PrintRequest &request) override
    {
        // Records the request and counts calls before answering, and runs onPrompt so a test can
        // read state at the moment of the question.
        seen = request;
        ++calls;
        if (onPrompt)
            onPrompt();
        if (!accept_)
            return false;
        // Accepting sends the printer's output to a PDF file, so the printed pages can be read
        // back with the PDF tools.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        printer.setFromTo(from_, to_);
        return true;
    }
    PrintRequest seen;
    int calls = 0;
    std::function<void()> onPrompt;

private:
    QString file_;
    int from_;
    int to_;
    bool accept_;
};

TEST(PrinterOutput, PrintsThePageRangeChosenInTheDialog)
{
    QTemporaryDir dir;
    ThreePages f;
    f.report.deviceType = "printer";  // device names are matched without case
    f.report.allowPrintToFile = false;
    ScriptedPrompter prompter(dir.filePath("printed.pdf"), 2, 3, true);
    int generatedWhenAsked = -1;
    prompter.onPrompt = [&] { generatedWhenAsked = f.generations; };
    ASSERT_TRUE(print(f.report, &prompter));

    EXPECT_EQ(prompter.calls, 1);
    // asked first, generated after: the page count is not known yet
    EXPECT_EQ(generatedWhenAsked, 0);
    EXPECT_EQ(f.generations, 1);
    // The request carries a page count of 0 because no generation has run when the dialog opens.
    EXPECT_EQ(prompter.seen.pageCount, 0);
    EXPECT_EQ(prompter.seen.documentName, "Report");
    EXPECT_FALSE(prompter.seen.allowPrintToFile);
    // Pages 2 to 3 make a two-page file whose first page is the report's second, starting at row
    // 25 without row 1.
    ASSERT_EQ(pdfPages(dir.filePath("printed.pdf")), 2);
    const QString first = pdfText(dir.filePath("printed.pdf"), 1);
    EXPECT_TRUE(first.contains("row 25")) << first.toStdString();
    EXPECT_FALSE(first.contains("row 1\n")) << first.toStdString();
}

TEST(PrinterOutput, TheApplicationsPrintDialogIsAskedBeforeGenerating)
{
    QTemporaryDir dir;
    // Installs the scripted application prompter for this scope, so print without a prompter
    // argument takes its answers from prompts.
    ui::ScriptedPrompterScope prompts;
    struct Case {
        const char *name;
        ui::ScriptedPrompter::PrintAnswer answer;
        int pages;  // -1: nothing printed
    };
    const Case cases[] = {
        {"cancelled", {false, dir.filePath("none.pdf"), 0, 0}, -1},
        {"page 3 of pages not generated yet", {true, dir.filePath("third.pdf"), 3, 3}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ThreePages f;
        f.report.deviceType = "Printer";
        prompts->answerPrint(c.answer);
        // print returns true only when pages were printed, false for the cancelled answer.
        EXPECT_EQ(print(f.report), c.pages > 0);  // no prompter given: the application's
        if (c.pages < 0) {
            EXPECT_EQ(f.generations, 0);  // a cancelled question generates nothing
            EXPECT_FALSE(QFile::exists(c.answer.pdfFile));
        } else {
            EXPECT_EQ(pdfPages(c.answer.pdfFile), c.pages);
            const QString text = pdfText(c.answer.pdfFile, 1);
            // Page 3 alone was asked for before any page existed, yet the file's single page is
            // the report's last, holding row 60.
            EXPECT_TRUE(text.contains("row 60")) << text.toStdString();
        }
    }
    ASSERT_EQ(prompts->printRequests().size(), 2);
    EXPECT_TRUE(prompts->printRequests()[0].allowPageRange);
    EXPECT_GT(prompts->printRequests()[0].maxPage, 3);  // any page may be asked for
}

// Pages of a generation that failed or was stopped are not the report: no
// PDF and no print job is made of them.
TEST(IncompleteGeneration, IsNeverPrintedOrWritten)
{
    QTemporaryDir dir;
    ThreePages failing;
    // The detail band throws on reaching row 40, after page 1 is finished.
    failing.report.detail.beforePrint.push_back([&] {
        if (failing.data->value("ITEM").toString() == "row 40")
            throw std::runtime_error("ORA-01722: invalid number");
    });
    Generator g(failing.report);
    EXPECT_THROW(g.run(), std::runtime_error);
    // The failed generation keeps its one finished page and records the failure on its document.
    ASSERT_EQ(g.pageCount(), 1);
    ASSERT_TRUE(g.document()->failure());

    ThreePages stopped;
    IncrementalGeneration run(stopped.report);
    QSignalSpy pages(&run, &IncrementalGeneration::pagesAvailable);
    // With a 0 ms time slice the run yields after little work, so cancelling at the first
    // pagesAvailable leaves the document incomplete, as the assert checks.
    run.setTimeSliceMs(0);
    run.start();
    ASSERT_TRUE(pages.wait(5000));
    run.cancel();
    ASSERT_FALSE(run.document()->isComplete());

    const QString file = dir.filePath("partial.pdf");
    // For a failed generation writePdf rethrows the generation's own exception, not a ReportError,
    // which the catch checks by its message.
    try {
        writePdf(*g.document(), file);
        ADD_FAILURE() << "the pages of a failed generation were written";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ORA-01722: invalid number");  // the generation's own error
    }
    // A cancelled generation has no error of its own, so it throws ReportError. In neither case is
    // the file created.
    EXPECT_THROW(writePdf(*run.document(), file), ReportError);
    EXPECT_FALSE(QFile::exists(file));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // printDocument keeps the same rule: a failed document rethrows and a cancelled one throws
    // ReportError, leaving no output file.
    EXPECT_THROW(printDocument(*g.document(), printer), std::runtime_error);
    EXPECT_THROW(printDocument(*run.document(), printer), ReportError);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ScreenOutput, NeedsAViewerAndUnknownDevicesFail)
{
    ThreePages f;
    // The screen device needs a viewer, so print alone throws; an unknown device name throws too.
    f.report.deviceType = "Screen";
    EXPECT_THROW(print(f.report), ReportError);
    f.report.deviceType = "Plotter";
    EXPECT_THROW(print(f.report), ReportError);
}

TEST(ImageOutput, RendersAPageAtTheRequestedResolution)
{
    ThreePages f;
    auto doc = generate(f.report);
    const QImage image = renderPage(doc->page(0), 96);
    // A 210×297 mm page at 96 dpi gives 210/25.4×96 = 793.7, rounded up to 794 pixels wide, and
    // 1122.5, rounded up to 1123 high.
    EXPECT_EQ(image.width(), qCeil(210 / 25.4 * 96));
    EXPECT_EQ(image.height(), qCeil(297 / 25.4 * 96));
    // something was drawn: the image is not all white
    bool ink = false;
    // Every other pixel in each direction is sampled, stopping at the first one that is not white.
    for (int y = 0; y < image.height() && !ink; y += 2) {
        for (int x = 0; x < image.width() && !ink; x += 2)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace korva::report
