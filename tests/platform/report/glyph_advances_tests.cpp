/*
 * Checks that GlyphAdvances::of returns exactly the x advances QRawFont gives with kerning and
 * design metrics, for both the regular and the bold face. Each string is looked up through one
 * GlyphAdvances instance over two rounds, so later lookups meet glyphs and pairs already seen in
 * other strings and orders. A flag records whether kerning changed any advance, so the comparison
 * is known to cover kerned pairs.
 */
#include "platform/report/engine/glyph_advances.h"

#include <QFont>

#include <gtest/gtest.h>

#include <vector>

namespace korva::report {
namespace {

// Exact values: QPointF compares with a tolerance.
std::vector<double> xs(const QList<QPointF> &points)
{
    std::vector<double> out;
    for (const QPointF &p : points)
        out.push_back(p.x());
    return out;
}

QRawFont designFont(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    // A 1000-pixel size with no hinting gives unrounded design advances, which makes exact double
    // comparisons meaningful.
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    QRawFont raw = QRawFont::fromFont(font);
    // The raw font is set to 1000 pixels itself, so its advances do not depend on whatever size
    // fromFont carried over.
    raw.setPixelSize(1000);
    return raw;
}

// Remembered advances are the font's own, kerning included, whatever came
// before: strings share glyphs and pairs in every order.
TEST(GlyphAdvances, MatchTheFontsKernedDesignAdvancesExactly)
{
    const QStringList strings = {QStringLiteral("AVATAR Tô Wa yo"),
                                 QStringLiteral("1.234.567,89"),
                                 QStringLiteral("(98.765,43)"),
                                 QStringLiteral("Título Vencimento"),
                                 QStringLiteral("T"),
                                 QStringLiteral("AV"),
                                 QStringLiteral("VA"),
                                 QStringLiteral(""),
                                 QStringLiteral("LTDA. - P.Y.T.")};
    for (bool bold : {false, true}) {
        const QRawFont font = designFont(bold);
        ASSERT_TRUE(font.isValid());
        GlyphAdvances remembered;
        bool kerned = false;
        // In the second round every glyph and pair has already been seen, so any state
        // GlyphAdvances keeps between calls must still yield the same numbers.
        for (int round = 0; round < 2; ++round) {
            for (const QString &s : strings) {
                const QList<quint32> glyphs = font.glyphIndexesForString(s);
                const QList<QPointF> expected = font.advancesForGlyphIndexes(
                    glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances
                                | QRawFont::UseDesignMetrics);
                const QList<QPointF> plain = font.advancesForGlyphIndexes(
                    glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
                // Becomes true once any string's kerned advances differ from its plain ones; the
                // check after the loops fails if no string moved.
                kerned = kerned || xs(expected) != xs(plain);
                EXPECT_EQ(xs(remembered.of(font, glyphs)), xs(expected)) << s.toStdString();
            }
        }
        // The strings hold kerning pairs, so the pairs are what is checked.
        EXPECT_TRUE(kerned);
    }
}

}  // namespace
}  // namespace korva::report
