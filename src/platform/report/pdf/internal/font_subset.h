#pragma once
// A TrueType font program holding only the glyphs a document uses, for
// embedding, with the map from the full font's glyph indexes (which the
// document's text was written with) to the subset's.
#include <QByteArray>
#include <QList>
#include <QRawFont>

namespace korva::report::pdf {

// True when the font is an outline font with TrueType glyphs ('glyf'),
// which is what fontSubset makes.
bool hasTrueTypeOutlines(const QRawFont &font);

struct FontSubset {
    QByteArray program;
    // Two bytes (big-endian) per glyph index of the full font, up to the
    // highest one used: its index in the subset, 0 for glyphs left out.
    QByteArray glyphMap;
};

// The subset with `glyphs` (and glyph 0, and the parts of composite
// glyphs), without hinting. Throws ReportError when the font cannot be subset.
FontSubset fontSubset(const QRawFont &font, const QList<quint32> &glyphs);

}  // namespace korva::report::pdf
