/*
 * Runs pdftotext and pdfinfo as child processes and turns their output into positioned words,
 * joined text and a page count. pdfWords walks the -bbox XHTML page by page, converting points to
 * millimetres. textBeside and printedNumber then pick a row's text and its value out of those
 * words.
 */
#include "pdf_words.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace korva::billing::testing {

namespace {

// 25.4 mm per inch over 72 points per inch: xMin 72 gives 25.4 mm, or 19.05 mm after the default
// 6.35 mm margin.
constexpr double kMmPerPoint = 25.4 / 72.0;

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A failed start, a run over 60 s or a non-zero exit records a failure and yields empty
    // output, hence no words or a count of 0.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

}  // namespace

std::vector<PdfWord> pdfWords(const QString &file, double leftMargin)
{
    std::vector<PdfWord> words;
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each page element precedes its words, so the counter gives them a 1-based page.
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord w;
            w.page = page;
            w.left = a.value(QLatin1String("xMin")).toDouble() * kMmPerPoint - leftMargin;
            w.right = a.value(QLatin1String("xMax")).toDouble() * kMmPerPoint - leftMargin;
            w.top = a.value(QLatin1String("yMin")).toDouble() * kMmPerPoint;
            w.text = xml.readElementText();
            words.push_back(w);
        }
    }
    return words;
}

QString pdfWordsText(const QString &file)
{
    QStringList words;
    for (const PdfWord &w : pdfWords(file))
        words << w.text;
    return words.join(u' ');
}

int pdfPageCount(const QString &file)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file}));
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString textBeside(const std::vector<PdfWord> &words, const PdfWord &anchor, double left,
                   double right)
{
    QStringList parts;
    for (const PdfWord &w : words) {
        // Words are matched by their left edge only, so one that starts before right counts even
        // if it runs past it.
        if (w.page == anchor.page && std::abs(w.top - anchor.top) < 1.5 && w.left >= left
            && w.left < right)
            parts << w.text;
    }
    return parts.join(QLatin1Char(' '));
}

double printedNumber(const QString &text)
{
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('(')) || t.startsWith(QLatin1Char('-'));
    // Dots are thousands separators and the comma is the decimal point: "(12,500)" gives 12.5,
    // negated, and "1.234,50" gives 1234.5.
    t.remove(QRegularExpression(QStringLiteral("[()\\-.]")));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    EXPECT_TRUE(ok) << "not a printed number: " << text.toStdString();
    return negative ? -v : v;
}

}  // namespace korva::billing::testing
