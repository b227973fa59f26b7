#pragma once
// GlyphAdvances: the design advances of a font's glyphs, kerned, remembered
// by glyph and by pair of glyphs. A font engine loads a glyph from the font
// file each time it measures it; a report measures the same few dozen
// glyphs (digits, separators, letters) in thousands of strings.
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>

namespace korva::report {

class GlyphAdvances {
public:
    // What font.advancesForGlyphIndexes(glyphs, SeparateAdvances |
    // KernedAdvances | UseDesignMetrics) gives, to the last bit: kerning
    // moves a glyph by an amount that depends on it and the next glyph only.
    // The same font must be passed on every call.
    QList<QPointF> of(const QRawFont &font, const QList<quint32> &glyphs);

private:
    qreal measured(const QRawFont &font, const QList<quint32> &glyphs);

    QHash<quint32, qreal> last_;    // a glyph with nothing after it
    QHash<quint64, qreal> before_;  // a glyph followed by another, kerned
};

}  // namespace korva::report
