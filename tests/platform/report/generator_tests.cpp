/*
 * Tests report generation end to end, reading back the placed texts of the produced document. A
 * Fixture builds a report with a page header, a page footer and a detail band over a
 * TablePipeline. Each test adds groups, sums, memos, subreports or beforePrint handlers and then
 * runs generate(), Generator or IncrementalGeneration. Results are checked as page lists from
 * pageTexts and positions from findText, in millimetres measured from the page edge. Between the
 * 6.35 mm margins and the two 10 mm page bands, 297 - 12.7 - 20 = 264.3 mm remain, which holds 26
 * bands of 10 mm. Page-fill, grouping, sum and pagination expectations are all worked from that
 * slot count.
 */
#include "support.h"

#include "platform/report/engine/generator.h"
#include "platform/report/engine/internal/incremental_generation.h"
#include "platform/report/engine/internal/units.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korva::report {
namespace {

using test::countText;
using test::field;
using test::findText;
using test::label;
using test::pageTexts;
using test::sum;
using test::table;

// Bands start at kTop + 10, under the 10 mm page header; the bottom margin used in the footer
// checks is also 6.35.
constexpr double kTop = 6.35;  // default top margin, mm

// A report with a 10 mm page header ("HDR" and the page number), a 10 mm
// page footer ("FTR") and a 10 mm detail printing ITEM; 26 details fit a page.
struct Fixture {
    Report report{QStringLiteral("rep")};
    // The fixture owns the rows and the report gets only a raw pointer, so the pipeline lives as
    // long as the fixture.
    std::unique_ptr<TablePipeline> data;

    explicit Fixture(std::unique_ptr<TablePipeline> rows) : data(std::move(rows))
    {
        report.setPipeline(data.get());
        report.pageHeader.height = 10;
        label(report.pageHeader, "ppHdr", "HDR", 0, 0);
        // The page number sits at 100 mm on the header line, which is why every expected page list
        // begins with "HDR" and then the number.
        auto &pageNo = report.pageHeader.add<SystemVariable>("ppPage");
        pageNo.what = SystemValue::PageNumber;
        pageNo.left = 100;
        pageNo.font.size = 8;
        report.pageFooter.height = 10;
        label(report.pageFooter, "ppFtr", "FTR", 0, 0);
        report.detail.height = 10;
        // ITEM is placed 10 mm in, which the first test checks as 6.35 + 10 from the page edge.
        field(report.detail, "ppItem", "ITEM", 10, 0);
    }
    // Groups are nested in the order they are added: the first one is the outermost, as
    // OuterBreakForcesInnerBreaks relies on.
    Group &group(const QString &name, const QString &breakField, double headerHeight = 10,
                 double footerHeight = 0)
    {
        Group &g = report.addGroup(name);
        g.breakField = breakField;
        g.header.height = headerHeight;
        g.footer.height = footerHeight;
        return g;
    }
};

// Rows (G, ITEM, V): `count` rows per group name.
std::unique_ptr<TablePipeline> groupedRows(const std::vector<std::pair<QString, int>> &groups)
{
    auto t = std::make_unique<TablePipeline>("data", QStringList{"G", "ITEM", "V"});
    for (const auto &[name, count] : groups) {
        for (int i = 1; i <= count; ++i)
            t->addRow({name, name + QString::number(i), double(i)});
    }
    return t;
}

// Header 8 mm, rows 10 mm, footer 6 mm: A is at +10, A1 at +18, A2 at +28 and A's footer at +38,
// so B's header is at +44. The sums are A 1+2 = 3, B 1 and the total 4.
TEST(Generation, GroupsPrintHeaderRowsAndFooterInOrder)
{
    Fixture f(groupedRows({{"A", 2}, {"B", 1}}));
    Group &g = f.group("ppGroup1", "G", 8, 6);
    field(g.header, "ppG", "G", 0, 0);
    sum(g.footer, "ppSumG", "V", "ppGroup1", 0, 0);
    f.report.summary.height = 6;
    sum(f.report.summary, "ppTotal", "V", "", 0, 0);

    auto doc = generate(f.report);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_EQ(pageTexts(*doc, 1),
              QStringList({"HDR", "1", "A", "A1", "A2", "3,00", "B", "B1", "1,00", "4,00", "FTR"}));
    // bands stack without gaps below the page header
    EXPECT_NEAR(findText(*doc, "A").top, kTop + 10, 0.01);
    EXPECT_NEAR(findText(*doc, "A1").top, kTop + 18, 0.01);
    EXPECT_NEAR(findText(*doc, "3,00").top, kTop + 38, 0.01);
    EXPECT_NEAR(findText(*doc, "B").top, kTop + 44, 0.01);
    // the page footer sits at the bottom margin
    EXPECT_NEAR(findText(*doc, "FTR").top, 297 - 6.35 - 10, 0.01);
    // the footer prints the closing group's last row, not the next one
    EXPECT_NEAR(findText(*doc, "A1").left, 6.35 + 10, 0.01);
}

// Between r2 and r3 the outer key changes while the inner stays X. The inner group still closes,
// printing 3, then the outer prints 3. The inner reopens with r3 (4), then changes to Y for r4
// (8), and the outer total is 12.
TEST(Generation, OuterBreakForcesInnerBreaks)
{
    auto rows =
        table("data", {"O", "I", "ITEM", "V"},
              {{1, "X", "r1", 1.0}, {1, "X", "r2", 2.0}, {2, "X", "r3", 4.0}, {2, "Y", "r4", 8.0}});
    Fixture f(std::move(rows));
    Group &outer = f.group("ppOuter", "O", 5, 5);
    Group &inner = f.group("ppInner", "I", 5, 5);
    label(outer.header, "ppO", "outer", 0, 0);
    label(inner.header, "ppI", "inner", 0, 0);
    sum(inner.footer, "ppSumI", "V", "ppInner", 0, 0);
    sum(outer.footer, "ppSumO", "V", "ppOuter", 50, 0);

    auto doc = generate(f.report);
    // X continues across the outer break but still closes and reopens
    EXPECT_EQ(pageTexts(*doc, 1),
              QStringList({"HDR", "1", "outer", "inner", "r1", "r2", "3,00", "3,00", "outer",
                           "inner", "r3", "4,00", "inner", "r4", "8,00", "12,00", "FTR"}));
}

struct BreakCase {
    const char *name;
    bool byPrintedText;
    QStringList expected;
};

class BreakValue : public ::testing::TestWithParam<BreakCase> {};

// With the "0" pattern both 1.2 and 1.4 print "1". Breaking on the field value opens a new group
// for 1.4, while breaking on the printed text of ppKey keeps rows a and b together.
TEST_P(BreakValue, ComparesFieldOrPrintedText)
{
    // 1.2 and 1.4 print alike with the "0" pattern
    Fixture f(table("data", {"K", "ITEM"}, {{1.2, "a"}, {1.4, "b"}, {2.1, "c"}}));
    Group &g = f.group("ppGroup", "K", 5);
    DBText &key = field(g.header, "ppKey", "K", 0, 0);
    key.displayFormat = "0";
    if (GetParam().byPrintedText)
        g.breakElement = "ppKey";
    auto doc = generate(f.report);
    QStringList printed = pageTexts(*doc, 1);
    // Only the band texts stay: the page header text, the page number and the footer text are
    // dropped.
    printed.removeFirst();  // HDR
    printed.removeFirst();  // page number
    printed.removeLast();   // FTR
    EXPECT_EQ(printed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, BreakValue,
    ::testing::Values(BreakCase{"field", false, {"1", "a", "1", "b", "2", "c"}},
                      BreakCase{"printedText", true, {"1", "a", "b", "2", "c"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct RepeatCase {
    const char *name;
    bool reprint;
    int headersOnPage2;
};

class GroupHeaderRepeat : public ::testing::TestWithParam<RepeatCase> {};

// One group of 30 rows: page 1 holds its header and A1..A25. A26 opens page 2 right under the page
// header, or 10 mm lower when the group header is printed again.
TEST_P(GroupHeaderRepeat, OnPagesWhereTheGroupContinues)
{
    Fixture f(groupedRows({{"A", 30}}));
    Group &g = f.group("ppGroup", "G", 10);
    label(g.header, "ppGH", "Grupo", 0, 0);
    g.reprintHeader = GetParam().reprint;

    auto doc = generate(f.report);
    ASSERT_EQ(doc->pageCount(), 2);
    // 26 bands fit a page: the header and 25 rows
    EXPECT_EQ(findText(*doc, "A25").page, 1);
    EXPECT_EQ(findText(*doc, "A26").page, 2);
    const QStringList page2 = pageTexts(*doc, 2);
    EXPECT_EQ(page2.count("Grupo"), GetParam().headersOnPage2);
    EXPECT_EQ(page2.mid(0, 2), QStringList({"HDR", "2"}));
    EXPECT_EQ(page2.last(), "FTR");
    const double firstRowTop = kTop + 10 + (GetParam().reprint ? 10 : 0);
    EXPECT_NEAR(findText(*doc, "A26").top, firstRowTop, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupHeaderRepeat,
                         ::testing::Values(RepeatCase{"reprinted", true, 1},
                                           RepeatCase{"not_reprinted", false, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Groups B and C each start a new page, but A, the first group, stays on page 1 under the title
// rather than leaving it alone.
TEST(Generation, NewPagePerGroupNeverBeforeTheFirst)
{
    Fixture f(groupedRows({{"A", 2}, {"B", 2}, {"C", 1}}));
    f.report.title.height = 10;
    label(f.report.title, "ppTitle", "Title", 0, 0);
    Group &g = f.group("ppGroup", "G", 10);
    field(g.header, "ppG", "G", 0, 0);
    g.newPage = true;

    auto doc = generate(f.report);
    ASSERT_EQ(doc->pageCount(), 3);
    EXPECT_EQ(pageTexts(*doc, 1), QStringList({"HDR", "1", "Title", "A", "A1", "A2", "FTR"}));
    EXPECT_EQ(pageTexts(*doc, 2), QStringList({"HDR", "2", "B", "B1", "B2", "FTR"}));
    EXPECT_EQ(pageTexts(*doc, 3), QStringList({"HDR", "3", "C", "C1", "FTR"}));
}

struct KeepCase {
    const char *name;
    bool keep;
    int rowsInB;
    int pageOfBHeader;
    int pageOfLastB;
};

class KeepTogether : public ::testing::TestWithParam<KeepCase> {};

// B needs a header plus rowsInB slots, against the 5 left on page 1. With 10 rows it needs 11, so
// it splits without the flag and moves whole with it. With 4 rows it needs 5 and fits. With 40
// rows it needs 41, more than a page, so it stays: B1..B4 on page 1, B5..B30 on page 2 and B40 on
// page 3.
TEST_P(KeepTogether, MovesAGroupThatWouldSplitAndFitsOnePage)
{
    const KeepCase &c = GetParam();
    // A takes 21 of the 26 slots of page 1; B needs 1 + rowsInB slots.
    Fixture f(groupedRows({{"A", 20}, {"B", c.rowsInB}}));
    Group &g = f.group("ppGroup", "G", 10);
    field(g.header, "ppG", "G", 0, 0);
    g.keepTogether = c.keep;

    auto doc = generate(f.report);
    EXPECT_EQ(findText(*doc, "B").page, c.pageOfBHeader);
    EXPECT_EQ(findText(*doc, "B" + QString::number(c.rowsInB)).page, c.pageOfLastB);
    EXPECT_EQ(findText(*doc, "A20").page, 1);
}

INSTANTIATE_TEST_SUITE_P(Groups, KeepTogether,
                         ::testing::Values(KeepCase{"splitsWithoutKeep", false, 10, 1, 2},
                                           KeepCase{"movedWhole", true, 10, 2, 2},
                                           KeepCase{"fitsWhereItIs", true, 4, 1, 1},
                                           // 40 rows never fit one page: no move, it splits
                                           KeepCase{"tooTallToMove", true, 40, 1, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// Where a page ends: a group header never ends a page (it goes to the next
// one with its first row), and a footer or the summary that would open a page
// alone takes the last row before it along. 26 slots of 10 mm fit a page.
struct PageEndCase {
    const char *name;
    std::vector<std::pair<QString, int>> groups;      // rows per group
    int groupLevels;                                  // 0 to 2 groups on G, each with a header
    bool footer;                                      // the inner group has a 10 mm footer "Total"
    bool summary;                                     // a 10 mm summary "Sum"
    std::vector<std::pair<const char *, int>> pages;  // text, the page it prints on
};

class PageEnd : public ::testing::TestWithParam<PageEndCase> {};

TEST_P(PageEnd, KeepsHeadersAndFootersWithRows)
{
    const PageEndCase &c = GetParam();
    Fixture f(groupedRows(c.groups));
    // Every level breaks on the same G column, so all headers open together; only the innermost
    // level gets the footer.
    for (int level = 0; level < c.groupLevels; ++level) {
        Group &g = f.group(QStringLiteral("ppGroup%1").arg(level), "G", 10,
                           c.footer && level == c.groupLevels - 1 ? 10 : 0);
        // Headers at each level are offset 20 mm per level so they don't overlap on the line.
        field(g.header, QStringLiteral("ppG%1").arg(level), "G", level * 20, 0);
        if (c.footer && level == c.groupLevels - 1)
            label(g.footer, "ppTotal", "Total", 0, 0);
    }
    if (c.summary) {
        f.report.summary.height = 10;
        label(f.report.summary, "ppSum", "Sum", 0, 0);
    }
    auto doc = generate(f.report);
    for (const auto &[text, page] : c.pages) {
        EXPECT_EQ(findText(*doc, QString::fromUtf8(text)).page, page) << text;
    }
    // No page ends with a group header: the text above the page footer is a
    // row, a footer or the summary.
    for (int p = 1; p <= doc->pageCount(); ++p) {
        const QStringList t = pageTexts(*doc, p);
        ASSERT_GE(t.size(), 2);
        const QString last = t.at(t.size() - 2);
        EXPECT_TRUE(last.size() > 1 || last == "HDR")
            << "page " << p << ": " << t.join("|").toStdString();
    }
}

// Slot counts, of 26 per page: A's header plus 24 rows leaves one slot, which B's header alone may
// not take. Two header levels plus 22 rows leaves two slots for B's two headers. One header plus
// 22 rows, then B's header, B1 and B2, fills 26 exactly, so B3 goes over. In
// footerTakesTheRowsHeaderAlong, A's footer fills slot 24 and B's header and B1 fill slots 25 and
// 26; B's footer would then be alone on page 2, so B1 goes over, and its header goes with it.
INSTANTIATE_TEST_SUITE_P(
    Groups, PageEnd,
    ::testing::Values(
        // A's header and 24 rows fill 25 slots: B's header would end page 1.
        PageEndCase{"headerMovesWithItsFirstRow",
                    {{"A", 24}, {"B", 3}},
                    1,
                    false,
                    false,
                    {{"A24", 1}, {"B1", 2}}},
        // Two headers of B would take the last two slots.
        PageEndCase{"nestedHeadersMoveTogether",
                    {{"A", 22}, {"B", 3}},
                    2,
                    false,
                    false,
                    {{"A22", 1}, {"B1", 2}}},
        PageEndCase{
            "headersThatFitStay", {{"A", 22}, {"B", 5}}, 1, false, false, {{"B2", 1}, {"B3", 2}}},
        // Header and 25 rows fill page 1: the footer takes A25 along.
        PageEndCase{"footerTakesTheLastRowAlong",
                    {{"A", 25}},
                    1,
                    true,
                    false,
                    {{"A24", 1}, {"A25", 2}, {"Total", 2}}},
        PageEndCase{"footerThatFitsStays", {{"A", 24}}, 1, true, false, {{"A24", 1}, {"Total", 1}}},
        // B's header and first row move with the footer: B's header would
        // otherwise be left at the bottom of page 1.
        PageEndCase{"footerTakesTheRowsHeaderAlong",
                    {{"A", 22}, {"B", 1}},
                    1,
                    true,
                    false,
                    {{"A22", 1}, {"B", 2}, {"B1", 2}}},
        PageEndCase{"summaryTakesTheLastRowAlong",
                    {{"A", 26}},
                    0,
                    false,
                    true,
                    {{"A25", 1}, {"A26", 2}, {"Sum", 2}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Trace: r1 R=1, r2 R=3, then the inner group closes I=3. r3 opens inner 2 with R=7. At r4 the
// outer changes, so the inner closes I=4 and the outer closes O=7. The running sum restarts with
// its group at r4 (8), and r5 gives 24. Then I=24, O=24, and the summary holds all rows, T=31.
TEST(Generation, SumsAccumulateInRowOrderAndRestartAtTheirGroup)
{
    auto rows = table("data", {"O", "I", "ITEM", "V"},
                      {{1, 1, "r1", 1.0},
                       {1, 1, "r2", 2.0},
                       {1, 2, "r3", 4.0},
                       {2, 2, "r4", 8.0},
                       {2, 2, "r5", 16.0}});
    Fixture f(std::move(rows));
    Group &outer = f.group("ppOuter", "O", 0, 5);
    Group &inner = f.group("ppInner", "I", 0, 5);
    // The last argument is a text prefix, so each sum can be told apart after filtering.
    sum(inner.footer, "ppSumI", "V", "ppInner", 0, 0, "I=0");
    sum(outer.footer, "ppSumO", "V", "ppOuter", 0, 0, "O=0");
    f.report.summary.height = 5;
    sum(f.report.summary, "ppTotal", "V", "", 0, 0, "T=0");
    // a sum in the detail shows the running total including its row
    sum(f.report.detail, "ppRunning", "V", "ppOuter", 50, 0, "R=0");

    auto doc = generate(f.report);
    QStringList printed = pageTexts(*doc, 1);
    printed = printed.filter(QRegularExpression("^[IOTR]="));
    EXPECT_EQ(printed, QStringList({"R=1", "R=3", "I=3", "R=7", "I=4", "O=7", "R=8", "R=24", "I=24",
                                    "O=24", "T=31"}));
    // After generation the summary element's value keeps the last total it printed.
    EXPECT_DOUBLE_EQ(f.report.find<DBCalc>("ppTotal")->value(), 31);
}

TEST(Generation, MemoWrapsAtWordsAndStretchesItsBand)
{
    const QString text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
    Fixture f(table("data", {"ITEM", "NOTE"}, {{"first", text}, {"second", "short"}}));
    Memo &memo = f.report.detail.add<Memo>("ppDBMemo1");
    memo.field = "NOTE";
    memo.left = 40;
    memo.top = 1;
    memo.width = 25;
    memo.height = 4;
    memo.font.size = 8;

    auto doc = generate(f.report);
    std::vector<test::PlacedText> lines;
    for (const auto &t : test::texts(*doc)) {
        // A memo line is any text in the memo's 25 mm column below the first band's top and above
        // the next row.
        if (t.left >= 6.35 + 40 - 0.01 && t.left < 6.35 + 40 + 25 && t.top > kTop + 10
            && t.top < findText(*doc, "second").top)
            lines.push_back(t);
    }
    ASSERT_GE(lines.size(), 3u);
    QStringList joined;
    for (const auto &l : lines) {
        joined << l.text;
        EXPECT_LE(l.right, 6.35 + 40 + 25 + 0.01) << l.text.toStdString();
    }
    EXPECT_EQ(joined.join(' '), text);  // every word, whole, in order
    // the next row starts under the stretched band, not at 10 mm
    const double memoBottom = lines.back().top + (lines[1].top - lines[0].top);
    const double second = findText(*doc, "second").top;
    EXPECT_GT(second, kTop + 10 + 10);
    // The band grows by exactly what the memo overruns its 4 mm design height, measured from the
    // memo's top at band top + 1.
    EXPECT_NEAR(second, kTop + 10 + 10 + (memoBottom - (kTop + 10 + 1) - 4), 0.05);
}

// 400 words in a 10 mm column run past one page. The last word prints exactly once, and no text
// falls into the footer area, so the split happens between lines with nothing lost or printed
// twice.
TEST(Generation, MemoTallerThanAPageSplitsBetweenLines)
{
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words << QString("w%1").arg(i);
    Fixture f(table("data", {"ITEM", "NOTE"}, {{"one", words.join(' ')}}));
    Memo &memo = f.report.detail.add<Memo>("ppMemo");
    memo.field = "NOTE";
    memo.left = 40;
    memo.width = 10;
    memo.height = 4;
    memo.font.size = 8;

    auto doc = generate(f.report);
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_EQ(countText(*doc, "w399"), 1);
    for (const auto &t : test::texts(*doc)) {
        EXPECT_LT(t.top, 297 - 6.35 - 10 + 0.01)
            << "text in the footer area: " << t.text.toStdString();
        if (t.text == "FTR") {
            EXPECT_NEAR(t.top, 297 - 6.35 - 10, 0.01);
        }
    }
}

// Clients with their titles printed by a subreport in the client footer; the
// header's handler "opens the query" of the subreport's pipeline.
TEST(Generation, SubReportPrintsInsideAGrowingFooter)
{
    Fixture f(table("data", {"CLIENT", "ITEM"}, {{"Ana", "i1"}, {"Bia", "i2"}, {"Caio", "i3"}}));
    TablePipeline titles("titles", {"NUM", "VALOR"});
    const std::map<QString, std::vector<std::vector<QVariant>>> titlesOf{
        {"Ana", {{"T1", 10.0}, {"T2", 20.0}, {"T3", 30.0}}}, {"Bia", {}}, {"Caio", {{"T4", 5.0}}}};

    Group &g = f.group("ppClient", "CLIENT", 6, 8);
    field(g.header, "ppName", "CLIENT", 0, 0);
    // The header's handler runs before the footer's subreport reads the titles, and it refills the
    // pipeline from the master's current row. That gives each client its own titles; Bia gets
    // none.
    g.header.beforePrint.push_back([&] {
        titles.clear();
        for (const auto &row : titlesOf.at(f.data->value("CLIENT").toString()))
            titles.addRow(row);
    });
    label(g.footer, "ppFootLabel", "footer", 0, 0);
    SubReport &sub = g.footer.addSubReport("ppSubReport1");
    sub.left = 10;
    sub.top = 4;
    sub.width = 80;
    sub.height = 4;
    Report &child = sub.report();
    child.setPipeline(&titles);
    child.title.height = 4;
    label(child.title, "ppLabel36", "Título", 0, 0);
    child.detail.height = 5;
    Shape &shade = child.detail.add<Shape>("ppShape26");
    shade.width = 80;
    shade.height = 5;
    shade.border = false;
    // The same shape is toggled on each child row, so the shading carries on across clients: Ana's
    // three rows, then Caio's one, alternate as a single sequence.
    child.detail.beforePrint.push_back([&] {
        shade.fill = shade.fill == QColor(Qt::white) ? QColor(0xEB, 0xEB, 0xEB) : QColor(Qt::white);
    });
    field(child.detail, "ppNum", "NUM", 2, 0.5, 15);
    sum(child.summary, "ppSubTotal", "VALOR", "", 20, 0);
    child.summary.height = 5;

    auto doc = generate(f.report);
    EXPECT_EQ(pageTexts(*doc, 1),
              QStringList({"HDR", "1",      "Ana",    "i1",  "footer", "Título", "T1",
                           "T2",  "T3",     "60,00",  "Bia", "i2",     "footer", "Caio",
                           "i3",  "footer", "Título", "T4",  "5,00",   "FTR"}));
    // Ana's footer: 4 mm + title 4 + 3 rows of 5 + summary 5 = 28 mm, not 8
    const double footerTop = findText(*doc, "footer").top;
    EXPECT_NEAR(findText(*doc, "Título").top, footerTop + 4, 0.01);
    // Inside Ana's footer, T3 is 4 mm (subreport top) + 4 (title) + 2 rows × 5 + 0.5 (field top)
    // below the footer.
    EXPECT_NEAR(findText(*doc, "T3").top, footerTop + 4 + 4 + 10 + 0.5, 0.01);
    EXPECT_NEAR(findText(*doc, "Bia").top, footerTop + 28, 0.01);
    // an empty subreport prints nothing and the footer keeps its height
    EXPECT_NEAR(findText(*doc, "Caio").top, findText(*doc, "footer", 2).top + 8, 0.01);
    // the subreport's detail handler shaded its rows alternately, across clients
    std::vector<QColor> fills;
    for (const Item &item : doc->page(0).items) {
        if (const auto *r = std::get_if<RectItem>(&item))
            fills.push_back(QColor::fromRgba(r->fill));
    }
    EXPECT_EQ(fills, (std::vector<QColor>{QColor(0xEB, 0xEB, 0xEB), Qt::white,
                                          QColor(0xEB, 0xEB, 0xEB), Qt::white}));
}

// With no rows, nothing at all prints, not even the page bands or the summary. The report handler
// still runs once, and the document counts as complete.
TEST(Generation, NoDataGivesOneBlankPage)
{
    Fixture f(table("data", {"ITEM"}, {}));
    int reportHandlerRuns = 0;
    f.report.beforePrint.push_back([&] { ++reportHandlerRuns; });
    f.report.summary.height = 5;
    label(f.report.summary, "ppSum", "total", 0, 0);

    auto doc = generate(f.report);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_TRUE(doc->page(0).items.empty());
    EXPECT_EQ(reportHandlerRuns, 1);
    EXPECT_TRUE(doc->isComplete());
}

// The report handler runs once before printing to set the caption and reset the variable. The
// detail handler runs on every row: b is hidden but still counted, so the total is 1.5 + 2 + 4 =
// 7.50. The caption, at 50 mm, sorts between HDR and the page number.
TEST(Generation, HandlersChangeCaptionsVisibilityAndVariables)
{
    Fixture f(table("data", {"ITEM", "V", "HIDE"},
                    {{"a", 1.5, false}, {"b", 2.0, true}, {"c", 4.0, false}}));
    Label &caption = label(f.report.pageHeader, "ppLabel47", "design", 50, 0);
    f.report.beforePrint.push_back([&] { caption.caption = "01/03/2024 a 31/03/2024"; });
    Variable &total = f.report.summary.add<Variable>("ppVariable1");
    total.displayFormat = "#,0.00;-#,0.00";
    total.width = 30;
    total.font.size = 8;
    f.report.summary.height = 5;
    f.report.beforePrint.push_back([&] { total.value = 0.0; });
    f.report.detail.beforePrint.push_back([&] {
        f.report.detail.visible = !f.data->value("HIDE").toBool();
        total.value = total.value.toDouble() + f.data->value("V").toDouble();
    });

    auto doc = generate(f.report);
    EXPECT_EQ(pageTexts(*doc, 1),
              QStringList({"HDR", "01/03/2024 a 31/03/2024", "1", "a", "c", "7,50", "FTR"}));
    // hidden rows leave no gap
    EXPECT_NEAR(findText(*doc, "c").top, findText(*doc, "a").top + 10, 0.01);
}

// The font is read when each row prints, so only row b uses 12; the caption, the same text on each
// row, follows its row's size.
TEST(Generation, AHandlerChangingAFontPrintsTheNextRowsInIt)
{
    Fixture f(table("data", {"ITEM"}, {{"a"}, {"b"}, {"c"}}));
    auto &item = static_cast<DBText &>(*f.report.detail.find("ppItem"));
    item.font.size = 8;
    // a caption prints the same text on every row, in the font of its row
    Label &mark = label(f.report.detail, "ppMark", "x", 60, 0);
    f.report.detail.beforePrint.push_back([&] {
        item.font.size = f.data->value("ITEM").toString() == "b" ? 12 : 8;
        mark.font.size = item.font.size;
    });
    auto doc = generate(f.report);
    EXPECT_DOUBLE_EQ(findText(*doc, "a").size, 8);
    EXPECT_DOUBLE_EQ(findText(*doc, "b").size, 12);
    EXPECT_DOUBLE_EQ(findText(*doc, "c").size, 8);
    for (int row : {1, 2, 3})
        EXPECT_DOUBLE_EQ(findText(*doc, "x", row).size, row == 2 ? 12 : 8) << "row " << row;
}

// Both "item" and "Item" resolve to ITEM, and "g" to G. The group closes after a2 and after b1,
// and the footer prints each group's last row.
TEST(Generation, FieldsAreFoundWithoutRegardToCaseFirstColumnOfANameFirst)
{
    // Two columns of the same name: the first one prints, however the
    // element spells the name, for details, breaks and footers alike.
    Fixture f(table("data", {"G", "ITEM", "item", "g"},
                    {{"A", "a1", "x1", "Z"}, {"A", "a2", "x2", "Z"}, {"B", "b1", "x3", "Z"}}));
    f.report.detail.elements.clear();
    field(f.report.detail, "ppLower", "item", 10, 0);
    Group &g = f.group("ppGroup", "g");
    g.footer.height = 10;
    field(g.footer, "ppLast", "Item", 10, 0);
    auto doc = generate(f.report);
    EXPECT_EQ(pageTexts(*doc, 1), QStringList({"HDR", "1", "a1", "a2", "a2", "b1", "b1", "FTR"}));
}

// Each generation restarts the variable at initialValue: 1 + 2 + 3 = 6 on both runs, and 10 + 6 =
// 16 once the start is 10.
TEST(Generation, VariablesStartEveryGenerationAtTheirInitialValue)
{
    Fixture f(groupedRows({{"A", 3}}));  // V = 1, 2, 3
    f.report.summary.height = 5;
    Variable &total = f.report.summary.add<Variable>("ppVariable1");
    total.displayFormat = "#,0.00;-#,0.00";
    total.width = 30;
    // only added to, never set to 0 by a handler
    f.report.detail.beforePrint.push_back(
        [&] { total.value = total.value.toDouble() + f.data->value("V").toDouble(); });

    for (int generation = 1; generation <= 2; ++generation) {
        SCOPED_TRACE(generation);
        EXPECT_EQ(countText(*generate(f.report), "6,00"), 1);
    }
    total.initialValue = 10.0;
    EXPECT_EQ(countText(*generate(f.report), "16,00"), 1);
}

TEST(Generation, TextSitsByAlignmentAndWidth)
{
    const QString longText = "A company name much longer than its box";
    Fixture f(table("data", {"ITEM", "NAME"}, {{"x", longText}}));
    f.report.detail.elements.clear();
    f.report.detail.height = 30;
    // Every placed field is 20 mm wide at 50 mm; only the alignment, autoSize and row differ.
    auto place = [&](const QString &name, Alignment a, bool autoSize, double top) -> DBText & {
        DBText &t = field(f.report.detail, name, "NAME", 50, top, 20);
        t.alignment = a;
        t.autoSize = autoSize;
        return t;
    };
    place("ppCut", Alignment::Left, false, 0);
    place("ppAuto", Alignment::Left, true, 5);
    Label &right = label(f.report.detail, "ppRight", "R", 50, 10);
    right.alignment = Alignment::Right;
    Label &centre = label(f.report.detail, "ppCentre", "C", 50, 15);
    centre.alignment = Alignment::Center;
    place("ppCutRight", Alignment::Right, false, 20);

    auto doc = generate(f.report);
    const double left = 6.35 + 50;
    const auto cut = test::texts(*doc);
    // Finds the text on a given line of the band, to the right of 40 mm; it gives an empty
    // PlacedText when nothing is there.
    auto at = [&](double top) {
        for (const auto &t : cut) {
            if (std::abs(t.top - (kTop + 10 + top)) < 0.01 && t.left > 6.35 + 40)
                return t;
        }
        return test::PlacedText{};
    };
    // a fixed-width field is cut at its width, keeping its start
    EXPECT_TRUE(longText.startsWith(at(0).text));
    EXPECT_LT(at(0).text.size(), longText.size());
    EXPECT_LE(at(0).right, left + 20 + 0.01);
    // an auto-sized one grows to the right
    EXPECT_EQ(at(5).text, longText);
    EXPECT_NEAR(at(5).left, left, 0.01);
    EXPECT_GT(at(5).right, left + 20);
    // right and centre alignment within the design width
    EXPECT_NEAR(at(10).right, left + 20, 0.01);
    EXPECT_NEAR((at(15).left + at(15).right) / 2, left + 10, 0.01);
    // right-aligned and cut: the end of the text stays
    EXPECT_TRUE(longText.endsWith(at(20).text));
    EXPECT_NEAR(at(20).right, left + 20, 0.01);
}

// In landscape the page is 297 mm wide and 210 mm tall, so the footer sits at 210 - 6.35 - 10.
TEST(Generation, GraphicElementsLandWhereDesignedOnALandscapePage)
{
    Fixture f(table("data", {"ITEM"}, {{"only"}}));
    f.report.page.orientation = PageSetup::Orientation::Landscape;
    Line &line = f.report.detail.add<Line>("ppLine1");
    line.left = 5;
    line.top = 2;
    line.width = 100;
    line.weight = 1.5;
    Shape &box = f.report.detail.add<Shape>("ppShape1");
    box.left = 120;
    box.top = 1;
    box.width = 30;
    box.height = 6;
    box.fill = QColor(0xE9, 0xE9, 0xE9);
    Image &image = f.report.detail.add<Image>("ppImage1");
    image.left = 160;
    image.top = 0;
    image.width = 47.9;
    image.height = 8;
    // A 10×30 pixel image is drawn into a 47.9×8 mm box, so its shape shows the aspect is not
    // kept.
    image.picture = QImage(10, 30, QImage::Format_RGB32);  // stretched, aspect ignored
    image.picture.fill(Qt::blue);
    Label &opaque = label(f.report.detail, "ppOpaque", "opaque", 220, 0);
    opaque.transparent = false;
    opaque.backgroundColor = Qt::yellow;

    auto doc = generate(f.report);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_NEAR(ptToMm(doc->pageSize().width()), 297, 0.01);
    EXPECT_NEAR(findText(*doc, "FTR").top, 210 - 6.35 - 10, 0.01);
    const double bandTop = kTop + 10;
    std::vector<QRectF> rects;
    int lines = 0;
    int images = 0;
    for (const Item &item : doc->page(0).items) {
        if (const auto *l = std::get_if<LineItem>(&item)) {
            ++lines;
            EXPECT_NEAR(ptToMm(l->from.x()), 6.35 + 5, 0.01);
            EXPECT_NEAR(ptToMm(l->to.x()), 6.35 + 105, 0.01);
            // Line positions are in points, and from.y is the design top plus half of the 1.5 pt
            // weight.
            EXPECT_NEAR(l->from.y(), mmToPt(bandTop + 2) + 0.75, 0.01);  // the stroke's centre
            EXPECT_DOUBLE_EQ(l->weight, 1.5);
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            rects.push_back(QRectF(ptToMm(r->rect.x()), ptToMm(r->rect.y()),
                                   ptToMm(r->rect.width()), ptToMm(r->rect.height())));
            if (QColor::fromRgba(r->fill) == QColor(0xE9, 0xE9, 0xE9)) {
                EXPECT_NE(qAlpha(r->border), 0);  // borders are on by default
            }
        } else if (const auto *i = std::get_if<ImageItem>(&item)) {
            ++images;
            EXPECT_NEAR(ptToMm(i->rect.width()), 47.9, 0.01);
            EXPECT_NEAR(ptToMm(i->rect.height()), 8, 0.01);
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(images, 1);
    // The box comes first and then the label's background, whose top is at or above its text.
    ASSERT_EQ(rects.size(), 2u);  // the box and the opaque label's background
    EXPECT_NEAR(rects[0].x(), 6.35 + 120, 0.01);
    EXPECT_NEAR(rects[0].y(), bandTop + 1, 0.01);
    EXPECT_NEAR(rects[0].height(), 6, 0.01);
    EXPECT_NEAR(rects[1].x(), 6.35 + 220, 0.01);
    EXPECT_LT(rects[1].y(), findText(*doc, "opaque").top + 0.01);  // behind its text
}

// 60 rows at 26 per page give 26 + 26 + 8, so 3 pages. A fixed print time makes the date
// predictable, and "3" on page 1 shows the page count is known before the last page exists.
TEST(Generation, SystemValuesPrintDateAndPageCount)
{
    Fixture f(groupedRows({{"A", 60}}));
    auto &count = f.report.pageFooter.add<SystemVariable>("ppCount");
    count.what = SystemValue::PageCount;
    count.left = 50;
    count.font.size = 8;
    auto &date = f.report.pageFooter.add<SystemVariable>("ppSystemVariable5");
    date.what = SystemValue::PrintDate;
    date.left = 100;
    date.font.size = 8;

    Generator g(f.report);
    g.setPrintTime(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
    g.run();
    auto doc = g.document();
    ASSERT_EQ(doc->pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QStringList t = pageTexts(*doc, p);
        EXPECT_TRUE(t.contains("3")) << p;
        EXPECT_TRUE(t.contains("29/02/2024")) << p;
    }
}

// An unknown field, or a sum naming a missing group, raises ReportError. An exception from a
// handler comes out of run() as it was thrown. It fails at A30, after page 1 with A1..A26 is done,
// and that page is kept.
TEST(Generation, LayoutErrorsAndHandlerFailuresStopGeneration)
{
    {
        Fixture f(groupedRows({{"A", 1}}));
        field(f.report.detail, "ppBad", "NO_SUCH_FIELD", 0, 0);
        EXPECT_THROW(generate(f.report), ReportError);
    }
    {
        Fixture f(groupedRows({{"A", 1}}));
        sum(f.report.summary, "ppSum", "V", "ppMissingGroup", 0, 0);
        EXPECT_THROW(generate(f.report), ReportError);
    }
    {
        Fixture f(groupedRows({{"A", 40}}));
        f.report.detail.beforePrint.push_back([&] {
            if (f.data->value("ITEM").toString() == "A30")
                throw std::runtime_error("ORA-01722: invalid number");
        });
        Generator g(f.report);
        EXPECT_THROW(g.run(), std::runtime_error);
        EXPECT_EQ(g.pageCount(), 1);  // the page completed before the failure stays
    }
}

TEST(Generation, PagesAreAvailableBeforeTheLastIsGenerated)
{
    Fixture f(groupedRows({{"A", 200}}));
    Generator g(f.report);
    // Advances in small steps until a page exists or step reports nothing left; 200 rows at 26 per
    // page is 8 pages in all.
    while (g.pageCount() == 0 && g.step(5)) {}
    EXPECT_GE(g.pageCount(), 1);
    EXPECT_FALSE(g.isFinished());
    EXPECT_LT(g.rowsDone(), 200);
    EXPECT_EQ(g.rowsTotal(), 200);
    g.run();
    EXPECT_TRUE(g.isFinished());
    EXPECT_EQ(g.pageCount(), 8);
}

// 5000 rows would make 193 pages. With a 1 ms slice, pages appear well before the end. cancel()
// emits finished(false) by the time it returns, and the later loop turns show that no page is
// added after it. A run of 100 rows ends on its own with finished(true) and 4 pages.
TEST(IncrementalGenerationTest, RunsFromTheEventLoopAndCanBeCancelled)
{
    Fixture f(groupedRows({{"A", 5000}}));
    IncrementalGeneration run(f.report);
    run.setTimeSliceMs(1);
    QSignalSpy finished(&run, &IncrementalGeneration::finished);
    QSignalSpy pages(&run, &IncrementalGeneration::pagesAvailable);
    run.start();
    EXPECT_TRUE(pages.wait(5000));
    run.cancel();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    const int kept = run.document()->pageCount();
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 193);
    ASSERT_TRUE(test::eventLoopTurns(20));
    EXPECT_EQ(run.document()->pageCount(), kept);  // nothing more after cancel

    Fixture g(groupedRows({{"A", 100}}));
    IncrementalGeneration whole(g.report);
    QSignalSpy done(&whole, &IncrementalGeneration::finished);
    whole.start();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    EXPECT_EQ(whole.document()->pageCount(), 4);
    EXPECT_TRUE(whole.document()->isComplete());
}

}  // namespace
}  // namespace korva::report
