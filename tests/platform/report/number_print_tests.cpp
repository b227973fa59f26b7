// How numbers print: a figure too wide for its box, numbers that arrive as
// text.
#include "support.h"

#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/ui/format_settings.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::report {
namespace {

using test::field;
using test::sum;
using test::table;

// Page left margin in millimetres; a box at left 100 mm starts at 106.35 mm on the page, which the
// position checks below add.
constexpr double kMargin = 6.35;

// If pdftotext times out after 10 s or exits non-zero, this returns a marker that no expectation
// contains, so the test fails on its content check.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A null printed means only '#' marks are expected; shrunk says whether the font must drop below 8
// points.
struct FitCase {
    const char *name;
    QVariant value;
    double width;         // mm
    const char *printed;  // nullptr: only overflow marks
    bool shrunk;
};

// A right-aligned money field of 8 points (as the billing totals are) at
// left 100 mm, in boxes of several widths.
TEST(NumberPrinting, AFigureTooWideForItsBoxNeverLosesDigits)
{
    // The 19.8 mm box holds "1.234,50" at 8 points but not the sixteen-character figures, which
    // print smaller. At 8 mm even a smaller figure does not fit, so it prints as hash marks at
    // full size.
    const FitCase cases[] = {
        {"fits", 1234.5, 19.8, "1.234,50", false},
        {"a total just too wide prints smaller", 1234567890.0, 19.8, "1.234.567.890,00", true},
        {"negative in parentheses", -1234567890.0, 19.8, "(1.234.567.890,00)", true},
        {"arriving as text", QStringLiteral("1234567890,00"), 19.8, "1.234.567.890,00", true},
        {"far too narrow is marked", 1234567890.0, 8.0, nullptr, false},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.name);
        Report report("rep");
        auto rows = table("data", {"VALOR"}, {{c.value}});
        report.setPipeline(rows.get());
        report.detail.height = 6;
        DBText &box = field(report.detail, "ppDBCalc9", "VALOR", 100, 0, c.width);
        box.font.size = 8;
        box.alignment = Alignment::Right;
        box.displayFormat = "#,0.00;(#,0.00)";

        auto doc = generate(report);
        const auto placed = test::texts(*doc);
        ASSERT_EQ(placed.size(), 1u);
        const test::PlacedText &t = placed.front();
        if (c.printed) {
            EXPECT_EQ(t.text, c.printed);
        } else {
            EXPECT_TRUE(QRegularExpression("^#+$").match(t.text).hasMatch())
                << t.text.toStdString();
        }
        // Whatever prints stays inside the box: it starts no further left than the box's left edge
        // (0.01 mm tolerance) and ends on its right edge, as right alignment requires.
        EXPECT_GE(t.left, kMargin + 100 - 0.01);
        EXPECT_NEAR(t.right, kMargin + 100 + c.width, 0.01);
        if (c.shrunk) {
            EXPECT_LT(t.size, 8);
            // Lower bound 8 × 2/3 ≈ 5.33 points on how small a figure may print before it is
            // marked instead.
            EXPECT_GE(t.size, 8 * 2.0 / 3);
        } else {
            EXPECT_EQ(t.size, 8);
        }
    }
}

// The whole road: a sum of 1,234,567,890.00 in the grand total's box reads
// back from the PDF with every digit, on the baseline of its neighbours.
TEST(NumberPrinting, AnOverflowingTotalReadsBackWholeFromThePdf)
{
    Report report("rep");
    // Two rows of 617,283,945 sum to 1,234,567,890, the same overflowing figure as in the previous
    // test.
    auto rows = table("data", {"VALOR"}, {{617283945.0}, {617283945.0}});
    report.setPipeline(rows.get());
    report.detail.height = 5;
    report.summary.height = 6;
    DBCalc &total = sum(report.summary, "ppDBCalc9", "VALOR", "", 176.7, 0.8, "#,0.00;(#,0.00)");
    // The width is set after the helper call so the total sits in a 19.8 mm box, narrow enough to
    // force the smaller size.
    total.width = 19.8;
    total.font.size = 8;
    // A neighbouring 8-point field at the same top gives the baseline that the smaller total must
    // share.
    DBText &name = field(report.summary, "ppLabel", "VALOR", 100, 0.8, 60);
    name.font.size = 8;

    auto doc = generate(report);
    QTemporaryDir dir;
    const QString file = dir.filePath("total.pdf");
    writePdf(*doc, file);
    const QString text = pdfText(file);
    // Reading the written PDF proves no digit was clipped or replaced on the way out, not only in
    // the in-memory document.
    EXPECT_TRUE(text.contains("1.234.567.890,00")) << text.toStdString();

    const auto &items = doc->page(0).items;
    ASSERT_EQ(items.size(), 2u);
    const auto &big = std::get<TextItem>(items[0]);
    const auto &neighbour = std::get<TextItem>(items[1]);
    EXPECT_EQ(big.text->text, "1.234.567.890,00");
    // A smaller font must not move the baseline: the total's origin y equals its neighbour's.
    EXPECT_DOUBLE_EQ(big.origin.y(), neighbour.origin.y());
    // Setting KORVA_GRAB_DIR keeps a copy of the PDF after the temporary directory is removed.
    if (const QString grab = qEnvironmentVariable("KORVA_GRAB_DIR"); !grab.isEmpty())
        QFile::copy(file, grab + "/overflowing_total.pdf");
}

struct TextNumberCase {
    const char *text;
    double number;  // NaN: not a number
};

TEST(NumberPrinting, TextIsReadWithTheSessionsNumericCharacters)
{
    const double nan = std::nan("");
    // Under comma-decimal, dot-grouping settings, group dots, surrounding spaces, a leading sign
    // and exponents are accepted. An empty text, two decimal commas, a trailing or bare sign and
    // an exponent without digits give no number.
    const TextNumberCase comma[] = {
        {"1234,56", 1234.56},
        {"-0,5", -0.5},
        {",5", 0.5},
        {"1.234.567,89", 1234567.89},
        {" 42 ", 42},
        {"1,5E+20", 1.5e20},
        {"+7", 7},
        {"abc", nan},
        {"", nan},
        {"1,2,3", nan},
        {"12-", nan},
        {"-", nan},
        {"1,5E", nan},
    };
    const FormatSettings fs = FormatSettings::commaDecimal();
    for (const auto &c : comma) {
        SCOPED_TRACE(c.text);
        const auto n = fs.numberOf(QString::fromLatin1(c.text));
        if (std::isnan(c.number)) {
            EXPECT_FALSE(n.has_value());
        } else {
            ASSERT_TRUE(n.has_value());
            EXPECT_DOUBLE_EQ(*n, c.number);
        }
    }
    // Swapping the two separators reads the same kind of text the other way: "1,234.5" is 1234.5.
    FormatSettings dot = fs;
    dot.sessionDecimalSeparator = '.';
    dot.sessionGroupSeparator = ',';
    EXPECT_EQ(dot.numberOf(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_EQ(fs.numberOf(QVariant(QDate(2024, 1, 1))), std::nullopt);
    // a text without a pattern prints as it came (codes keep their zeros)
    EXPECT_EQ(fs.formatValue(QStringLiteral("007"), ""), "007");
    // With a pattern the text is parsed first: "-1234,5" becomes -1234.5 and takes the pattern's
    // negative section, printing in parentheses.
    EXPECT_EQ(fs.formatValue(QStringLiteral("-1234,5"), "#,0.00;(#,0.00)"), "(1.234,50)");
}

TEST(NumberPrinting, NumbersArrivingAsTextPrintFormattedAndSum)
{
    Report report("rep");
    // Two numbers arrive as comma texts, then an empty string and a null variant. The blanks print
    // nothing and add nothing, so the sum is 1234.5 − 34.5 = 1200.
    auto rows =
        table("data", {"VALOR"},
              {{QStringLiteral("1234,5")}, {QStringLiteral("-34,5")}, {QString()}, {QVariant()}});
    report.setPipeline(rows.get());
    report.detail.height = 5;
    DBText &value = field(report.detail, "ppDBText8", "VALOR", 100, 0, 30);
    value.displayFormat = "#,0.00;(#,0.00)";
    value.alignment = Alignment::Right;
    report.summary.height = 5;
    sum(report.summary, "ppDBCalc9", "VALOR", "", 100, 0, "#,0.00;(#,0.00)");

    auto doc = generate(report);
    EXPECT_EQ(test::pageTexts(*doc, 1), QStringList({"1.234,50", "(34,50)", "1.200,00"}));
    EXPECT_DOUBLE_EQ(report.find<DBCalc>("ppDBCalc9")->value(), 1200);

    // a text that is no number cannot be summed: a layout error, not a 0
    auto bad = table("data", {"VALOR"}, {{QStringLiteral("1,5")}, {QStringLiteral("n/a")}});
    report.setPipeline(bad.get());
    EXPECT_THROW(generate(report), ReportError);
}

// The report prints with the separators and date format that the numeric
// edits use, read again at each generation.
TEST(NumberPrinting, SeparatorsAndDatesFollowTheRunTimeSettings)
{
    // Saves the process-wide run-time format settings and puts them back on scope exit, so other
    // tests see the originals even if this one returns early.
    struct Restore {
        ui::FormatSettings saved = ui::formatSettings();
        ~Restore() { ui::setFormatSettings(saved); }
    } restore;
    Report report("rep");
    auto rows = table("data", {"VALOR", "DATA"}, {{1234567.5, QDate(2024, 3, 7)}});
    report.setPipeline(rows.get());
    report.detail.height = 5;
    field(report.detail, "ppValor", "VALOR", 0, 0).displayFormat = "#,0.00;(#,0.00)";
    field(report.detail, "ppData", "DATA", 50, 0);
    // what a report form might have set by hand does not win over the run-time settings
    report.format = FormatSettings::dotDecimal();

    struct Case {
        ui::FormatSettings runTime;
        QStringList printed;
    };
    // Brazilian settings print dot groups, comma decimals and the day first. The US settings with
    // "mm/dd/yyyy" print comma groups and the month first, so 7 March 2024 becomes 03/07/2024.
    const Case cases[] = {
        {ui::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)),
         {"1.234.567,50", "07/03/2024"}},
        {ui::FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates),
                                        "mm/dd/yyyy"),
         {"1,234,567.50", "03/07/2024"}},
    };
    for (const Case &c : cases) {
        // Each generation reads the settings anew, so changing them between two runs of the same
        // report changes what prints.
        ui::setFormatSettings(c.runTime);
        EXPECT_EQ(test::pageTexts(*generate(report), 1), c.printed);
    }
}

}  // namespace
}  // namespace korva::report
