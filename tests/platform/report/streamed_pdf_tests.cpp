#include "support.h"

#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/viewer/report_output.h"
#include "platform/report/pdf/streamed_pdf.h"
#include "platform/report/engine/text_cache.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include <sys/resource.h>

namespace korva::report {
namespace {

using test::field;
using test::label;
using test::pdfPages;
using test::pdfText;

// `rows` rows "value N", 26 to a page, under a header with the page number
// and, when asked, the page count three times: left in the header, right and
// centred in the footer.
struct Numbered {
    Report report{QStringLiteral("rep")};
    std::unique_ptr<TablePipeline> data;

    Numbered(int rows, bool withPageCount)
        : data(test::numberedItems(QStringLiteral("value"), rows))
    {
        report.setPipeline(data.get());
        report.pageHeader.height = 10;
        label(report.pageHeader, "ppTitle", "Listagem", 0, 0);
        systemValue(report.pageHeader, "ppPage", SystemValue::PageNumber, 100, 20, Alignment::Left);
        report.pageFooter.height = 10;
        label(report.pageFooter, "ppFtr", "Fim da página", 0, 0);
        if (withPageCount) {
            systemValue(report.pageHeader, "ppCount", SystemValue::PageCount, 130, 20,
                        Alignment::Left);
            systemValue(report.pageFooter, "ppCountRight", SystemValue::PageCount, 60, 30,
                        Alignment::Right);
            systemValue(report.pageFooter, "ppCountCentre", SystemValue::PageCount, 120, 30,
                        Alignment::Center)
                .color = QColor(200, 0, 0);
        }
        report.detail.height = 10;
        field(report.detail, "ppItem", "ITEM", 10, 0, 60);
    }
    static SystemVariable &systemValue(Band &band, const QString &name, SystemValue what,
                                       double left, double width, Alignment alignment)
    {
        auto &v = band.add<SystemVariable>(name);
        v.what = what;
        v.left = left;
        v.width = width;
        v.autoSize = false;
        v.alignment = alignment;
        v.font.size = 9;
        return v;
    }
};

struct Word {
    QString text;
    double left, top, right, bottom;
};

// Every word of a PDF with its box (pdftotext -bbox), page by page.
std::vector<std::vector<Word>> pdfWords(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<std::vector<Word>> pages;
    for (const QString &part : html.split(page).mid(1)) {
        pages.emplace_back();
        for (auto m = word.globalMatch(part); m.hasNext();) {
            const auto w = m.next();
            pages.back().push_back(Word{w.captured(5), w.captured(1).toDouble(),
                                        w.captured(2).toDouble(), w.captured(3).toDouble(),
                                        w.captured(4).toDouble()});
        }
    }
    return pages;
}

// The same report streamed into its file reads exactly as the whole
// document written afterwards: same pages, words and places, the page count
// included (in every alignment and colour of its boxes).
class StreamedPdfMatchesWholeDocument : public ::testing::TestWithParam<bool> {};

TEST_P(StreamedPdfMatchesWholeDocument, PageByPage)
{
    const bool withPageCount = GetParam();
    QTemporaryDir dir;
    Numbered whole(60, withPageCount);
    writePdf(*generate(whole.report), dir.filePath("whole.pdf"));
    Numbered streamed(60, withPageCount);
    streamed.report.deviceType = kDevicePdfFile;
    streamed.report.outputFileName = dir.filePath("streamed.pdf");
    ASSERT_TRUE(print(streamed.report));

    ASSERT_EQ(pdfPages(dir.filePath("streamed.pdf")), 3);
    EXPECT_EQ(pdfText(dir.filePath("streamed.pdf")), pdfText(dir.filePath("whole.pdf")));
    const auto expected = pdfWords(dir.filePath("whole.pdf"));
    const auto actual = pdfWords(dir.filePath("streamed.pdf"));
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t p = 0; p < actual.size(); ++p) {
        ASSERT_EQ(actual[p].size(), expected[p].size()) << "page " << p + 1;
        for (size_t i = 0; i < actual[p].size(); ++i) {
            const Word &a = actual[p][i];
            const Word &e = expected[p][i];
            EXPECT_EQ(a.text, e.text) << "page " << p + 1;
            for (auto [x, y] : {std::pair{a.left, e.left},
                                {a.top, e.top},
                                {a.right, e.right},
                                {a.bottom, e.bottom}})
                EXPECT_NEAR(x, y, 0.02) << a.text.toStdString() << " on page " << p + 1;
        }
    }
    // each page shows the count where its boxes put it
    const QString last = pdfText(dir.filePath("streamed.pdf"), 3);
    EXPECT_EQ(last.count(QRegularExpression(QStringLiteral("(^|\\s)3(\\s|$)"))),
              withPageCount ? 4 : 1)
        << last.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PdfDevice, StreamedPdfMatchesWholeDocument, ::testing::Bool(),
                         [](const auto &info) {
                             return info.param ? "withPageCount" : "withoutPageCount";
                         });

// A long report keeps no page and a bounded number of shaped strings while
// it is written, and every string still prints its own text, although
// freed strings' memory is used again for others.
TEST(StreamedPdf, KeepsNeitherPagesNorEveryStringAndPrintsEachRow)
{
    constexpr int kRows = 12000;
    QTemporaryDir dir;
    Numbered f(kRows, true);
    Generator generator(f.report);
    pdf::StreamedPdf pdf(generator, dir.filePath("long.pdf"));
    auto document = generator.document();
    int checked = 0;
    size_t mostStrings = 0;
    QObject::connect(document.get(), &Document::pageAdded, [&](int index) {
        EXPECT_EQ(document->firstHeldPage(), index + 1);
        EXPECT_THROW(document->page(index), ReportError);
        mostStrings = std::max(mostStrings, document->texts().shapedCount());
        ++checked;
    });
    generator.run();
    pdf.finish();

    const int pages = (kRows + 25) / 26;
    ASSERT_EQ(checked, pages);
    // each row's text is a new string; what stays is what the last two
    // release periods asked for
    EXPECT_LT(mostStrings, 3 * TextCache::kReleaseFloor);
    const QString text = pdfText(dir.filePath("long.pdf"));
    static const QRegularExpression value(QStringLiteral("value (\\d+)"));
    int expected = 1;
    for (auto m = value.globalMatch(text); m.hasNext(); ++expected)
        ASSERT_EQ(m.next().captured(1).toInt(), expected);
    EXPECT_EQ(expected, kRows + 1);
    // the count three times a page, the last page's number and "value <pages>"
    const QRegularExpression count(QStringLiteral("(?<!\\S)%1(?!\\S)").arg(pages));
    EXPECT_EQ(text.count(count), 3 * pages + 2);
}

// Files this process writes stop growing at `bytes`: a write beyond fails
// (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A generation that fails or stops never leaves a PDF: a file of that name
// stays as it was and nothing else is left in its folder.
class StreamedPdfFailure : public ::testing::TestWithParam<bool> {};

TEST_P(StreamedPdfFailure, LeavesTheFolderAsItWas)
{
    const bool existing = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("out.pdf");
    if (existing) {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    auto folderAsItWas = [&] {
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  existing ? QStringList{"out.pdf"} : QStringList{});
        if (existing) {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "an older report");
        }
    };

    Numbered failing(200, true);
    failing.report.detail.beforePrint.push_back([&] {
        if (failing.data->value("ITEM").toString() == "value 150")
            throw std::runtime_error("ORA-01722: invalid number");
    });
    failing.report.deviceType = kDevicePdfFile;
    failing.report.outputFileName = file;
    try {
        print(failing.report);
        ADD_FAILURE() << "the failed generation was written";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ORA-01722: invalid number");  // the generation's own error
    }
    folderAsItWas();

    Numbered stopped(200, true);
    {
        Generator generator(stopped.report);
        pdf::StreamedPdf pdf(generator, file);
        generator.step(100);
        ASSERT_GT(generator.pageCount(), 1);
        EXPECT_THROW(pdf.finish(), ReportError);
    }
    folderAsItWas();

    // The disk fills up part-way (a file size limit stands in for it): the
    // error reaches the caller, from whichever page it happened on.
    {
        const FileSizeLimit limit(16 * 1024);
        Numbered large(3000, true);
        large.report.deviceType = kDevicePdfFile;
        large.report.outputFileName = file;
        try {
            print(large.report);
            ADD_FAILURE() << "a file larger than the disk allows was written";
        } catch (const ReportError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("cannot write " + file)) << e.what();
        }
    }
    folderAsItWas();
}

INSTANTIATE_TEST_SUITE_P(PdfDevice, StreamedPdfFailure, ::testing::Bool(), [](const auto &info) {
    return info.param ? "overAnOlderFile" : "newFile";
});

TEST(StreamedPdf, MustBeSetUpBeforeTheGenerationStarts)
{
    QTemporaryDir dir;
    Numbered f(60, false);
    Generator generator(f.report);
    generator.step(40);
    EXPECT_THROW(pdf::StreamedPdf(generator, dir.filePath("late.pdf")), ReportError);
    EXPECT_THROW(pdf::StreamedPdf(generator, "/nonexistent-dir/out.pdf"), ReportError);
}

// Strings an item holds, or that were asked for since the last release that
// ran, survive a release, and keep their address; the others are handed to
// the callback and freed.
TEST(TextCacheRelease, FreesOnlyStringsNobodyHoldsOrAskedForLately)
{
    TextCache cache;
    const int font = cache.fontId(FontSpec{});
    std::set<QString> dropped;
    auto release = [&] { cache.release([&](const ShapedText &t) { dropped.insert(t.text); }); };
    auto shapeMany = [&](const QString &prefix, size_t count) {
        for (size_t i = 0; i < count; ++i)
            cache.shape(font, prefix + QString::number(i));
    };

    TextRef held = &cache.shape(font, QStringLiteral("held"));
    const ShapedText *heldAt = held.get();
    const ShapedText *fitted = &cache.shapeFitting(font, QStringLiteral("a long text"), 10, false);
    shapeMany(QStringLiteral("old "), TextCache::kReleaseFloor - 10);
    release();  // below its threshold: nothing happens
    EXPECT_TRUE(dropped.empty());
    shapeMany(QStringLiteral("more "), 10);
    release();  // everything was asked for in this period
    EXPECT_TRUE(dropped.empty());
    const size_t kept = cache.shapedCount();

    // next period: "old …" strings are not asked for again
    EXPECT_EQ(&cache.shapeFitting(font, QStringLiteral("a long text"), 10, false), fitted);
    shapeMany(QStringLiteral("new "), 2 * kept);
    release();
    EXPECT_EQ(dropped.size(), TextCache::kReleaseFloor) << "every old and more string";
    EXPECT_TRUE(dropped.count(QStringLiteral("old 0")));
    EXPECT_TRUE(dropped.count(QStringLiteral("more 9")));
    EXPECT_FALSE(dropped.count(QStringLiteral("a long text")));  // asked for by the fitting
    EXPECT_FALSE(dropped.count(QStringLiteral("held")));
    EXPECT_FALSE(dropped.count(fitted->text));
    EXPECT_EQ(&cache.shape(font, QStringLiteral("held")), heldAt);
    EXPECT_EQ(held->text, QStringLiteral("held"));
}

}  // namespace
}  // namespace korva::report
