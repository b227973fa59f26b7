#pragma once
// The fonts of a PDF file being written: each face the text uses once
// (whatever its sizes), its glyphs recorded as strings are encoded, and at
// the end a subset of each face embedded with its widths and the text each
// glyph stands for (so the PDF's text can be searched and copied).
#include "platform/report/engine/display_list.h"
#include "platform/report/pdf/internal/pdf_file.h"

#include <QRawFont>

#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

namespace korva::report {
class TextCache;
}

namespace korva::report::pdf {

class Fonts {
public:
    explicit Fonts(File &file);

    // The string's encoding, made once per shaped string and kept with it.
    const EncodedText &encode(const ShapedText &text, const TextCache &texts);
    // "/F1 12 0 R /F2 ..." for the page resources.
    QByteArray resources() const;
    // Embeds the subsets; call once, after the last page.
    void writeAll();

private:
    struct Face {
        QRawFont font;  // sized so that advances are in thousandths of an em
        bool embedded = false;
        int number = 0;  // the Type0 font object
        // By glyph index of the full font: the advance of each used glyph
        // (NaN for glyphs not used) and the character it stands for
        // (kNoText when not known).
        std::vector<double> widths;
        std::vector<char32_t> texts;
        bool uses(quint32 glyph) const
        {
            return glyph < widths.size() && !std::isnan(widths[glyph]);
        }
    };
    int faceOf(int fontId, const TextCache &texts);
    double width(Face &face, quint32 glyph);
    void write(const Face &face);

    File &file_;
    std::deque<Face> faces_;
    std::map<QString, int> faceByKey_;
    std::unordered_map<int, int> faceByFontId_;
    quint64 serial_;   // tells this file's encodings from another's
    ByteBuffer show_;  // the string being encoded
};

}  // namespace korva::report::pdf
