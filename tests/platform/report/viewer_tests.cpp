/*
 * Exercises ReportViewer end to end on a shown 800 × 600 window. It checks that pages appear while
 * generation is still running, and covers moving and scrolling with gotoPage and keys, zoom modes,
 * keeping the user's place on regeneration, and stopping on cancel or on a handler's exception. It
 * also prints the generated pages through a PrintPrompter. Rows builds the report each test uses.
 * Since generation advances over event-loop turns, the tests wait on signal spies through seen.
 */
#include "support.h"

#include "platform/report/viewer/internal/print_prompter.h"
#include "platform/report/viewer/report_output.h"
#include "platform/report/viewer/viewer.h"

#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace korva::report {
namespace {

using test::field;
using test::label;

// rows of 10 mm under a 10 mm page header: 27 rows a page
struct Rows {
    Report report{QStringLiteral("rep")};
    TablePipeline data{"data", {"ITEM"}};
    int generations = 0;
    // paced: the detail pauses 1 ms every 100 rows, so generating the rows
    // takes several event-loop turns however fast the machine is.
    explicit Rows(int count, bool paced = false)
    {
        for (int i = 1; i <= count; ++i)
            data.addRow({QString("row %1").arg(i)});
        report.setPipeline(&data);
        report.pageHeader.height = 10;
        label(report.pageHeader, "ppHdr", "HDR", 0, 0);
        report.detail.height = 10;
        field(report.detail, "ppItem", "ITEM", 10, 0);
        // Counts every run of the report, so tests can tell a fresh generation apart from the
        // reuse of pages already made.
        report.beforePrint.push_back([this] { ++generations; });
        // With 20000 paced rows that is 200 sleeps, about 200 ms in all, which spreads generation
        // over many turns so the viewer can be seen mid-run.
        if (paced)
            report.detail.beforePrint.push_back([this] {
                if (++detailRows % 100 == 0)
                    QThread::msleep(1);
            });
    }
    // Members are initialised in declaration order before the constructor body runs, so this is
    // already zero when the handler above is installed.
    int detailRows = 0;
};

// Waits until a signal has been seen. What a test waits for may have come
// already (a whole generation can fit in one event-loop turn), so the spy's
// record is checked before waiting and never a second emission is awaited.
bool seen(QSignalSpy &spy, int timeoutMs)
{
    // qWaitFor tests the predicate before processing any events, so a signal already recorded
    // returns true at once.
    return QTest::qWaitFor([&] { return !spy.isEmpty(); }, timeoutMs);
}

struct ViewerFixture : ::testing::Test {
    ReportViewer viewer;
    void SetUp() override
    {
        viewer.resize(800, 600);
        // Shown so the viewport has a real size, which the zoom and scroll checks depend on.
        viewer.show();
    }
    void showAll(Report &report)
    {
        QSignalSpy done(&viewer, &ReportViewer::generationFinished);
        viewer.setReport(&report);
        // setReport starts the generation; this waits for it to end but does not check whether it
        // succeeded.
        ASSERT_TRUE(seen(done, 10000));
    }
};

TEST_F(ViewerFixture, ShowsTheFirstPageBeforeTheLastIsGenerated)
{
    // At 27 rows a page, 20000 rows fill 740 pages (19980 rows) and leave 20 rows for page 741.
    Rows rows(20000, true);  // about 740 pages
    QSignalSpy counts(&viewer, &ReportViewer::pageCountChanged);
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy done(&viewer, &ReportViewer::generationFinished);
    // What the window showed when the first page arrived.
    bool generatingAtFirstPage = false;
    QString statusWhileGenerating;
    // Records isGenerating only on the first emission for page 1, which shows the page appeared
    // before the generation ended.
    QObject::connect(&viewer, &ReportViewer::pageChanged, [&](int page) {
        if (page == 1 && pages.size() == 1)
            generatingAtFirstPage = viewer.isGenerating();
    });
    QObject::connect(&viewer, &ReportViewer::statusChanged, [&](const QString &text) {
        if (viewer.currentPage() == 1 && viewer.isGenerating() && statusWhileGenerating.isEmpty())
            statusWhileGenerating = text;
    });
    viewer.setReport(&rows.report);
    ASSERT_TRUE(seen(pages, 10000));
    EXPECT_EQ(pages.at(0).at(0).toInt(), 1);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_TRUE(generatingAtFirstPage);
    EXPECT_TRUE(statusWhileGenerating.startsWith("Gerando")) << statusWhileGenerating.toStdString();
    ASSERT_TRUE(seen(done, 60000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    EXPECT_EQ(viewer.pageCount(), 741);
    // More than two count changes show that the viewer reported the count in several steps rather
    // than once at the end.
    EXPECT_GT(counts.count(), 2);  // the count grew in steps
    EXPECT_EQ(viewer.statusText(), "Página 1 de 741");
}

TEST_F(ViewerFixture, GoesToPagesAndScrollsAcrossThemWithKeys)
{
    Rows rows(100);  // 4 pages
    showAll(rows.report);
    // At 100 % an A4 page is taller than the 600 px window, so the scroll bar has a range within a
    // single page.
    viewer.setZoomPercentage(100);  // a page taller than the window
    QSignalSpy changed(&viewer, &ReportViewer::pageChanged);
    QScrollBar *v = viewer.verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);

    viewer.gotoPage(3);
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 3);
    EXPECT_EQ(viewer.statusText(), "Página 3 de 4");
    // Out-of-range requests clamp: 99 goes to the last page (4) and 0 goes to the first.
    viewer.gotoPage(99);
    EXPECT_EQ(viewer.currentPage(), 4);
    viewer.gotoPage(0);
    EXPECT_EQ(viewer.currentPage(), 1);

    // Page Down scrolls within the page, then crosses to the next one's top
    viewer.scrollToBottom();
    // Page Down at the bottom of page 1 crosses to the top of page 2 (scroll value 0).
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(&viewer, Qt::Key_PageUp);  // at the top: back to page 1, at its bottom
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(v->value(), v->maximum());
    QTest::keyClick(&viewer, Qt::Key_PageUp);  // not at the top: scrolls only
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_LT(v->value(), v->maximum());

    // Ctrl+End and Ctrl+Home jump between the last and first pages; a plain End only scrolls to
    // the bottom of the current page.
    QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 4);
    QTest::keyClick(&viewer, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer.currentPage(), 1);
    QTest::keyClick(&viewer, Qt::Key_End);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(v->value(), v->maximum());
    const int before = v->value();
    // Up moves by exactly one single step of the scroll bar and stays on the page.
    QTest::keyClick(&viewer, Qt::Key_Up);
    EXPECT_EQ(v->value(), before - v->singleStep());
}

TEST_F(ViewerFixture, ZoomModesFitThePageOrUseAPercentage)
{
    Rows rows(1);
    showAll(rows.report);
    const QSize vp = viewer.viewport()->size();
    // A4 in points: 210 mm / 25.4 × 72 ≈ 595.3 pt wide, and 297 mm ≈ 841.9 pt tall.
    const double pageW = 210 / 25.4 * 72;
    const double pageH = 297 / 25.4 * 72;

    EXPECT_EQ(viewer.zoomMode(), ZoomMode::PageWidth);
    // PageWidth scales the page so that it fills the viewport width, with the page spacing on each
    // side, to within a pixel.
    EXPECT_NEAR(pageW * viewer.pixelsPerPoint() + 2 * viewer.pageSpacing(), vp.width(), 1);
    viewer.setZoomMode(ZoomMode::WholePage);
    EXPECT_NEAR(pageH * viewer.pixelsPerPoint() + 2 * viewer.pageSpacing(), vp.height(), 1);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
    viewer.setZoomPercentage(100);
    // At 100 % a point maps to logicalDpiX / 72 pixels; at 96 dpi that is about 1.333 px per
    // point.
    EXPECT_DOUBLE_EQ(viewer.pixelsPerPoint(), viewer.logicalDpiX() / 72.0);
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    viewer.setZoomPercentage(50);
    EXPECT_DOUBLE_EQ(viewer.pixelsPerPoint(), viewer.logicalDpiX() / 72.0 / 2);
}

TEST_F(ViewerFixture, AskedForAPageNotYetGeneratedShowsItWhenItArrives)
{
    Rows rows(20000, true);
    QSignalSpy first(&viewer, &ReportViewer::pageChanged);
    QSignalSpy done(&viewer, &ReportViewer::generationFinished);
    viewer.setReport(&rows.report);
    ASSERT_TRUE(seen(first, 10000));
    // Page 700 does not exist yet when it is asked for; the viewer must keep the request and land
    // on that page once generation reaches it.
    viewer.gotoPage(700);
    ASSERT_TRUE(seen(done, 60000));
    EXPECT_EQ(viewer.currentPage(), 700);
}

TEST_F(ViewerFixture, ScreenDeviceRegeneratesAndCancelKeepsPages)
{
    Rows rows(100);
    showAll(rows.report);
    EXPECT_EQ(rows.generations, 1);
    EXPECT_EQ(rows.report.viewer(), &viewer);

    // Printing with the screen device runs the report again into the viewer it is already attached
    // to, hence the second generation and the same 4 pages.
    rows.report.deviceType = "Screen";
    QSignalSpy done(&viewer, &ReportViewer::generationFinished);
    ASSERT_TRUE(print(rows.report));
    ASSERT_TRUE(seen(done, 10000));
    EXPECT_EQ(rows.generations, 2);
    EXPECT_EQ(viewer.pageCount(), 4);

    Rows many(20000, true);
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    viewer.setReport(&many.report);
    // Giving the viewer another report detaches the first one from it.
    EXPECT_EQ(rows.report.viewer(), nullptr);
    ASSERT_TRUE(seen(pages, 10000));
    viewer.cancelGeneration();
    EXPECT_FALSE(viewer.isGenerating());
    const int kept = viewer.pageCount();
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 741);
    // Fifty more loop turns would have added pages if generation were still running; an unchanged
    // count shows that cancel stopped it and kept what it had.
    ASSERT_TRUE(test::eventLoopTurns(50));
    EXPECT_EQ(viewer.pageCount(), kept);
}

TEST_F(ViewerFixture, HandlerFailureEndsGenerationWithTheError)
{
    Rows rows(100);
    // Row 50 falls on page 2 (rows 28 to 54), so the throw comes before that page is complete, and
    // only page 1 remains.
    rows.report.detail.beforePrint.push_back([&] {
        if (rows.data.value("ITEM").toString() == "row 50")
            throw ReportError("lost connection");
    });
    QSignalSpy done(&viewer, &ReportViewer::generationFinished);
    viewer.setReport(&rows.report);
    ASSERT_TRUE(seen(done, 10000));
    EXPECT_FALSE(done.at(0).at(0).toBool());
    ASSERT_TRUE(viewer.generationError());
    EXPECT_THROW(std::rethrow_exception(viewer.generationError()), ReportError);
    EXPECT_EQ(viewer.pageCount(), 1);

    // printing refuses with the generation's error, before asking anything
    int asked = 0;
    // Counts prompts so the test can show that print refuses before any dialog is asked for.
    struct Counting : PrintPrompter {
        int &asked;
        explicit Counting(int &a) : asked(a) {}
        bool prompt(QPrinter &, const PrintRequest &) override
        {
            ++asked;
            return true;
        }
    } prompter(asked);
    try {
        viewer.print(&prompter);
        ADD_FAILURE() << "the pages of a failed generation were printed";
    } catch (const ReportError &e) {
        EXPECT_STREQ(e.what(), "lost connection");
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(ViewerFixture, RegeneratingKeepsTheUsersPage)
{
    Rows rows(100);  // 4 pages
    showAll(rows.report);
    viewer.setZoomPercentage(100);
    viewer.gotoPage(3);
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum() / 2);
    const int scrolled = viewer.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    QSignalSpy changed(&viewer, &ReportViewer::pageChanged);
    QSignalSpy done(&viewer, &ReportViewer::generationFinished);
    viewer.regenerate();
    // The current page stays 3 as soon as regenerate starts, not only once the pages come back.
    EXPECT_EQ(viewer.currentPage(), 3);  // at once, not only at the end
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(rows.generations, 2);
    EXPECT_EQ(viewer.currentPage(), 3);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), scrolled);
    // The page and scroll value never change, so no pageChanged is emitted.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(viewer.statusText(), "Página 3 de 4");

    // the same report with fewer pages now: its last page
    rows.data.clear();
    for (int i = 1; i <= 30; ++i)
        rows.data.addRow({QString("row %1").arg(i)});
    viewer.regenerate();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(viewer.currentPage(), 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);

    // a new report starts on its first page
    Rows other(100);
    showAll(other.report);
    EXPECT_EQ(viewer.currentPage(), 1);
}

class RangePrompter : public PrintPrompter {
public:
    explicit RangePrompter(QString file) : file_(std::move(file)) {}
    bool prompt(QPrinter &printer, const PrintRequest &request) override
    {
        pages = request.pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        // Limits printing to page 2, which with 27 rows a page holds rows 28 to 54.
        printer.setFromTo(2, 2);
        return true;
    }
    int pages = 0;

private:
    QString file_;
};

TEST_F(ViewerFixture, PrintsTheGeneratedPagesInTheChosenRange)
{
    QTemporaryDir dir;
    Rows rows(100);
    showAll(rows.report);
    RangePrompter prompter(dir.filePath("p.pdf"));
    ASSERT_TRUE(viewer.print(&prompter));
    EXPECT_EQ(prompter.pages, 4);
    QProcess p;
    p.start("pdftotext", {dir.filePath("p.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("row 28")) << text.toStdString();
    // "row 27" ends page 1 and "row 55" starts page 3, so neither may appear in a print of page 2
    // alone.
    EXPECT_FALSE(text.contains("row 27\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("row 55")) << text.toStdString();
    // Printing draws from the pages already generated rather than running the report again.
    EXPECT_EQ(rows.generations, 1);  // printing reuses the generated pages
}

}  // namespace
}  // namespace korva::report
