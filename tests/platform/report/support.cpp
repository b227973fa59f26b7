/*
 * Supplies the shared helpers of the report tests: builders that put labels, fields and sums into
 * a band with fixed sizes, pipelines filled from given rows, readers that flatten a generated
 * Document into placed texts, and wrappers around the pdftotext and pdfinfo tools for checking
 * written files. texts is the base of pageTexts, findText and countText, and each of them rebuilds
 * the whole list on every call. A global test environment sets the number and date formats before
 * any test runs.
 */
#include "support.h"

#include "platform/report/engine/text_cache.h"
#include "platform/report/engine/internal/units.h"
#include "platform/ui/format_settings.h"

#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace korva::report::test {

namespace {

// The report tests print with the ERP's own run-time formats (decimal comma,
// thousands dot), whatever the machine's locale.
class CommaDecimalFormats : public ::testing::Environment {
public:
    void SetUp() override
    {
        ui::FormatSettings s;
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        ui::setFormatSettings(s);
    }
};

// AddGlobalTestEnvironment takes ownership of the environment and runs its SetUp before the first
// test; the constant exists only so the registration happens during static initialisation.
[[maybe_unused]] ::testing::Environment *const kFormats =
    ::testing::AddGlobalTestEnvironment(new CommaDecimalFormats);

}  // namespace

std::vector<PlacedText> texts(const Document &document)
{
    std::vector<PlacedText> out;
    for (int p = 0; p < document.pageCount(); ++p) {
        // Each page is sorted on its own and then appended, so the result stays grouped by page in
        // ascending page order.
        std::vector<PlacedText> page;
        for (const Item &item : document.page(p).items) {
            // Only text items are kept; every other kind of item on the page is skipped.
            if (const auto *t = std::get_if<TextItem>(&item)) {
                page.push_back(PlacedText{p + 1, t->text->text, ptToMm(t->left()),
                                          ptToMm(t->right()), ptToMm(t->top()),
                                          document.texts().fontSpec(t->text->fontId).size});
            }
        }
        // Tops within 0.05 mm count as one line and go left to right: tops 12.00 and 12.04 compare
        // by left, while 12.00 and 12.10 compare by top. stable_sort keeps texts with equal top
        // and left in the page's own order.
        std::stable_sort(page.begin(), page.end(), [](const PlacedText &a, const PlacedText &b) {
            if (std::abs(a.top - b.top) > 0.05)
                return a.top < b.top;
            return a.left < b.left;
        });
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

QStringList pageTexts(const Document &document, int page)
{
    QStringList out;
    for (const PlacedText &t : texts(document)) {
        if (t.page == page)
            out << t.text;
    }
    return out;
}

PlacedText findText(const Document &document, const QString &text, int occurrence)
{
    for (const PlacedText &t : texts(document)) {
        // occurrence counts down to the match it names, so 2 skips the first equal text and
        // returns the second; zero or less never reaches 0, and the default result with page 0
        // comes back.
        if (t.text == text && --occurrence == 0)
            return t;
    }
    return {};
}

int countText(const Document &document, const QString &text)
{
    const auto all = texts(document);
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](const PlacedText &t) { return t.text == text; }));
}

Label &label(Band &band, const QString &name, const QString &caption, double left, double top)
{
    Label &l = band.add<Label>(name);
    l.caption = caption;
    l.left = left;
    l.top = top;
    // Every label gets the same 20 × 4 mm box at size 8; callers set only the name, caption and
    // position.
    l.width = 20;
    l.height = 4;
    l.font.size = 8;
    return l;
}

DBText &field(Band &band, const QString &name, const QString &fieldName, double left, double top,
              double width)
{
    DBText &f = band.add<DBText>(name);
    f.field = fieldName;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = 4;
    f.font.size = 8;
    return f;
}

DBCalc &sum(Band &band, const QString &name, const QString &fieldName, const QString &resetGroup,
            double left, double top, const QString &format)
{
    DBCalc &s = band.add<DBCalc>(name);
    s.field = fieldName;
    s.resetGroup = resetGroup;
    s.left = left;
    s.top = top;
    s.width = 30;
    s.height = 4;
    s.font.size = 8;
    s.displayFormat = format;
    s.alignment = Alignment::Right;
    return s;
}

std::unique_ptr<TablePipeline> table(const QString &name, const QStringList &fields,
                                     const std::vector<std::vector<QVariant>> &rows)
{
    auto t = std::make_unique<TablePipeline>(name, fields);
    for (const auto &row : rows)
        t->addRow(row);
    return t;
}

QString pdfText(const QString &file, int page)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << file << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A timeout or a non-zero exit returns a marker text carrying stderr, so a failed text
    // comparison prints the reason instead of comparing empty output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>")
            .arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(10000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // Reads the "Pages:" line of pdfinfo's output; with no such line, for example when the tool is
    // missing or the file is unreadable, the result is -1.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::unique_ptr<TablePipeline> numberedItems(const QString &prefix, int rows)
{
    auto data = std::make_unique<TablePipeline>(QStringLiteral("data"), QStringList{"ITEM"});
    for (int i = 1; i <= rows; ++i)
        data->addRow({QStringLiteral("%1 %2").arg(prefix).arg(i)});
    return data;
}

bool eventLoopTurns(int turns)
{
    int passed = 0;
    QTimer marker;
    // A zero-interval timer fires once per pass of the event loop, so passed counts loop turns;
    // qWaitFor keeps processing events until `turns` passes are seen or 10 s go by, and returns
    // false on timeout.
    marker.setInterval(0);
    QObject::connect(&marker, &QTimer::timeout, [&] { ++passed; });
    marker.start();
    return QTest::qWaitFor([&] { return passed >= turns; }, 10000);
}

}  // namespace korva::report::test
