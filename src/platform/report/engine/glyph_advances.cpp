/*
 * Gives each glyph of a run its kerned design advance, caching the result per glyph pair and, for
 * the final glyph, per single glyph, so repeated pairs are measured once. A pair is keyed with the
 * first glyph index in the high 32 bits and the second in the low 32.
 */
#include "platform/report/engine/glyph_advances.h"

namespace korva::report {

qreal GlyphAdvances::measured(const QRawFont &font, const QList<quint32> &glyphs)
{
    const QList<QPointF> advances = font.advancesForGlyphIndexes(
        glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    // The first advance of a measured run belongs to its first glyph, kerned against the second
    // when there is one; an empty result counts as 0.
    return advances.isEmpty() ? 0 : advances.first().x();
}

QList<QPointF> GlyphAdvances::of(const QRawFont &font, const QList<quint32> &glyphs)
{
    QList<QPointF> out;
    out.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const quint32 glyph = glyphs[i];
        if (i + 1 < glyphs.size()) {
            const quint64 pair = quint64(glyph) << 32 | glyphs[i + 1];
            auto it = before_.constFind(pair);
            if (it == before_.constEnd())
                it = before_.insert(pair, measured(font, {glyph, glyphs[i + 1]}));
            out.append(QPointF(it.value(), 0));
        } else {
            auto it = last_.constFind(glyph);
            if (it == last_.constEnd())
                it = last_.insert(glyph, measured(font, {glyph}));
            out.append(QPointF(it.value(), 0));
        }
    }
    return out;
}

}  // namespace korva::report
