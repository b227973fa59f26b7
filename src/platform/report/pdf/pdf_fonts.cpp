/*
 * Collects the faces a PDF's text uses, turns each shaped string into a text-showing operator, and
 * after the last page embeds each face as a subset. encode() maps a font id to a face (ids with
 * the same family, style name, weight and slant share one), writes glyph indexes as two-byte
 * codes, and records each used glyph's width and, where it can tell, its character. writeAll()
 * turns that record into a Type0 font over a CIDFontType2, its descriptor, the subset program, a
 * glyph map and a ToUnicode CMap. Faces without TrueType outlines are not embedded and their
 * strings get face -1.
 */
#include "platform/report/pdf/internal/pdf_fonts.h"

#include "platform/report/pdf/internal/font_subset.h"
#include "platform/report/engine/text_cache.h"

#include <QtEndian>

#include <atomic>
#include <cmath>

namespace korva::report::pdf {

namespace {

constexpr double kEm = 1000;

// Only the low 16 bits are written, high byte first, the two-byte codes Identity-H reads. Glyph
// 0x0128 gives the bytes 0x01 and "\(".
void appendEscaped(ByteBuffer &out, quint32 glyph)
{
    for (char byte : {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xff)}) {
        if (byte == '(' || byte == ')' || byte == '\\')
            out.append('\\');
        // A carriage return is written as an escape so a reader's end-of-line handling cannot
        // alter the byte.
        if (byte == '\r')
            out.append("\\r");
        else
            out.append(byte);
    }
}

QByteArray hex4(uint value)
{
    char buf[5];
    std::snprintf(buf, sizeof buf, "%04X", value & 0xffff);
    return QByteArray(buf, 4);
}

// A PostScript name for the face: letters, digits and one hyphen.
QByteArray postScriptName(const QRawFont &font)
{
    // Spaces, punctuation and non-ASCII characters are dropped and only the first hyphen is kept,
    // so "Noto Sans-Bold Italic" becomes "NotoSans-BoldItalic".
    QByteArray name;
    for (QChar c : font.familyName() + QLatin1Char('-') + font.styleName())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name.append(static_cast<char>(c.unicode()));
        else if (c == QLatin1Char('-') && !name.contains('-'))
            name.append('-');
    return name.isEmpty() ? QByteArray("Font") : name;
}

// Lies outside the Unicode range, so no real character can be taken for it.
constexpr char32_t kNoText = 0xffffffff;

// The six capitals that mark a subset's name, from the glyphs it holds.
QByteArray subsetTag(const std::vector<quint32> &glyphs, int face)
{
    // The hash is seeded with the face's object number and mixes in each glyph index; the same
    // glyphs in the same object give the same tag, and six base-26 digits become the letters.
    quint32 h = 2166136261u + static_cast<quint32>(face);
    for (quint32 g : glyphs)
        h = (h ^ g) * 16777619u;
    QByteArray tag;
    for (int i = 0; i < 6; ++i, h /= 26)
        tag.append(static_cast<char>('A' + h % 26));
    return tag;
}

QByteArray toUnicodeCMap(const std::vector<char32_t> &texts)
{
    QByteArray cmap("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    quint32 glyph = 0;
    const auto end = static_cast<quint32>(texts.size());
    // Glyphs whose character is unknown get no entry in the CMap.
    auto skipUnknown = [&] {
        while (glyph < end && texts[glyph] == kNoText)
            ++glyph;
    };
    skipUnknown();
    while (glyph < end) {
        QByteArray block;
        int n = 0;
        // A bfchar block holds at most 100 entries, so longer lists are split. Each maps the full
        // font's glyph index, the code the strings use, to the character's UTF-16 hex.
        for (; glyph < end && n < 100; ++n) {
            block.append('<').append(hex4(glyph)).append("> <");
            for (QChar c : QString::fromUcs4(&texts[glyph], 1))
                block.append(hex4(c.unicode()));
            block.append(">\n");
            ++glyph;
            skipUnknown();
        }
        cmap.append(QByteArray::number(n))
            .append(" beginbfchar\n")
            .append(block)
            .append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return cmap;
}

}  // namespace

Fonts::Fonts(File &file) : file_(file)
{
    // Shared by every Fonts object and atomic, so writers on different threads get distinct
    // serials; encode() compares it with the one stamped on a string's kept encoding.
    static std::atomic<quint64> serials{0};
    serial_ = ++serials;
}

int Fonts::faceOf(int fontId, const TextCache &texts)
{
    auto known = faceByFontId_.find(fontId);
    if (known != faceByFontId_.end())
        return known->second;
    // The key leaves out the size, so the same face at several sizes becomes one face.
    QRawFont font = texts.rawFont(fontId);
    const QString key = font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|')
                        + QString::number(font.weight()) + QLatin1Char('|')
                        + QString::number(static_cast<int>(font.style()));
    auto it = faceByKey_.find(key);
    int index = 0;
    if (it != faceByKey_.end()) {
        index = it->second;
    } else {
        Face face;
        face.font = font;
        // At a pixel size of 1000, advances, ascent and descent come out in thousandths of an em,
        // the unit PDF widths use.
        face.font.setPixelSize(kEm);
        // A face that cannot be embedded gets no object number and is skipped by resources() and
        // writeAll().
        face.embedded = hasTrueTypeOutlines(font);
        if (face.embedded)
            face.number = file_.reserve();
        faces_.push_back(std::move(face));
        index = static_cast<int>(faces_.size()) - 1;
        faceByKey_.emplace(key, index);
    }
    faceByFontId_.emplace(fontId, index);
    return index;
}

double Fonts::width(Face &face, quint32 glyph)
{
    if (face.uses(glyph))
        return face.widths[glyph];
    // Each glyph is measured once; the first measurement also marks it as used, which is how
    // write() finds the subset's glyphs.
    const QList<QPointF> advance =
        face.font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
    const double w = advance.isEmpty() ? 0 : advance.first().x();
    if (glyph >= face.widths.size()) {
        // Both vectors grow together, so after this call face.texts[glyph] is in range, which
        // encode() relies on.
        face.widths.resize(glyph + 1, std::nan(""));
        face.texts.resize(glyph + 1, kNoText);
    }
    face.widths[glyph] = w;
    return w;
}

const EncodedText &Fonts::encode(const ShapedText &text, const TextCache &texts)
{
    // The encoding is kept on the shaped string and reused only when this Fonts object made it;
    // one made by another writer is replaced.
    EncodedText &e = text.encoded;
    if (e.writer == serial_)
        return e;
    e = EncodedText{};
    e.writer = serial_;
    if (text.run.isEmpty()) {
        e.blank = true;
        return e;
    }
    e.face = faceOf(text.fontId, texts);
    // The size comes from the text's own font, not from the face sized to kEm.
    e.size = texts.rawFont(text.fontId).pixelSize();
    Face &face = faces_[static_cast<size_t>(e.face)];
    if (!face.embedded) {
        e.face = -1;
        return e;
    }
    const QList<quint32> glyphs = text.run.glyphIndexes();
    const QList<QPointF> positions = text.run.positions();
    // Glyphs advance by their widths; where the shaped string places a glyph
    // elsewhere (kerning), a TJ adjustment moves it.
    ByteBuffer &show = show_;
    show.clear();
    show.append("[(");  // the bracket goes when no glyph needs moving
    bool adjusted = false;
    bool textsKnown = true;
    double pen = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const quint32 g = glyphs[i];
        const double x = i < positions.size() ? positions[i].x() : pen;
        // Gaps under a thousandth of an em are ignored. With pen 10, x 10.6 and size 12, the
        // adjustment is (10 - 10.6) * 1000 / 12 = -50, written ") -50 (", which moves the next
        // glyph right.
        if (std::abs(x - pen) > e.size / kEm) {
            show.append(") ");
            appendNumber(show, (pen - x) * kEm / e.size, 1);
            show.append(" (");
            adjusted = true;
            pen = x;
        }
        appendEscaped(show, g);
        // A width of 500 at size 12 moves the pen by 6.
        pen += width(face, g) * e.size / kEm;
        textsKnown = textsKnown && face.texts[g] != kNoText;
    }
    // Without adjustments, skipping the first byte drops the "[" and leaves "(...) Tj".
    if (adjusted)
        e.show = show.append(")] TJ").toByteArray();
    else
        e.show = show.append(") Tj").toByteArray(1);
    if (!textsKnown) {
        // What each glyph stands for, when the string has one glyph per character.
        const QList<uint> chars = text.text.toUcs4();
        // Glyph i is taken to stand for character i only when the counts match; a glyph that
        // already has a character keeps it.
        if (chars.size() == glyphs.size()) {
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                if (face.texts[glyphs[i]] == kNoText)
                    face.texts[glyphs[i]] = chars[i];
            }
        }
    }
    return e;
}

QByteArray Fonts::resources() const
{
    QByteArray out;
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (!faces_[i].embedded)
            continue;
        // The number after /F is the face's index plus one, the same index encode() returns in
        // e.face.
        out.append("/F").append(QByteArray::number(static_cast<qulonglong>(i + 1))).append(' ');
        out.append(QByteArray::number(faces_[i].number)).append(" 0 R ");
    }
    return out;
}

void Fonts::writeAll()
{
    for (const Face &face : faces_)
        if (face.embedded)
            write(face);
}

void Fonts::write(const Face &face)
{
    // Used glyphs are collected in increasing index order, which the W array below depends on.
    std::vector<quint32> used;
    for (quint32 g = 0; g < face.widths.size(); ++g) {
        if (face.uses(g))
            used.push_back(g);
    }
    const FontSubset subset = fontSubset(face.font, QList<quint32>(used.begin(), used.end()));
    const QByteArray name = subsetTag(used, face.number) + '+' + postScriptName(face.font);

    const QByteArray head = face.font.fontTable("head");
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    // The head table holds unitsPerEm at offset 18 and xMin, yMin, xMax, yMax at 36 to 42, scaled
    // here to thousandths: with 2048 units, 2048 becomes 1000. A table shorter than 54 bytes gives
    // [0 0 0 0].
    const double unitsPerEm = head.size() >= 54 ? qFromBigEndian<quint16>(h + 18) : kEm;
    QByteArray bbox("[");
    for (int at : {36, 38, 40, 42}) {
        const double v = head.size() >= 54 ? qFromBigEndian<qint16>(h + at) : 0;
        appendNumber(bbox, v * kEm / unitsPerEm, 0);
        bbox.append(at == 42 ? "]" : " ");
    }

    // These numbers are reserved after the last page, and each one is written below, as finish()
    // requires.
    const int cidFont = file_.reserve();
    const int descriptor = file_.reserve();
    const int program_ = file_.reserve();
    const int toUnicode = file_.reserve();
    const int glyphMap = file_.reserve();

    QByteArray type0("<< /Type /Font /Subtype /Type0 /BaseFont /");
    type0.append(name).append(" /Encoding /Identity-H /DescendantFonts [");
    type0.append(reference(cidFont)).append("] /ToUnicode ").append(reference(toUnicode));
    type0.append(" >>");
    file_.writeObject(face.number, type0);

    // Consecutive glyphs share one list: glyphs 3, 4 and 7 with widths 500, 550 and 600 give "[3
    // [500 550] 7 [600]]"; no glyphs give "[]".
    QByteArray widths("[");
    quint32 next = 0;
    bool open = false;
    for (quint32 glyph : used) {
        const double w = face.widths[glyph];
        if (!open || glyph != next) {
            if (open)
                widths.append("] ");
            widths.append(QByteArray::number(glyph)).append(" [");
            open = true;
        } else {
            widths.append(' ');
        }
        appendNumber(widths, w, 1);
        next = glyph + 1;
    }
    widths.append(open ? "]]" : "]");
    QByteArray cid("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
    cid.append(name).append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor ");
    cid.append(reference(descriptor)).append(" /CIDToGIDMap ");
    cid.append(reference(glyphMap)).append(" /W ").append(widths).append(" >>");
    file_.writeObject(cidFont, cid);

    // Flag 32 marks a nonsymbolic font and 96 adds the italic flag; italic and oblique styles also
    // get a fixed angle of -12.
    const bool italic = face.font.style() != QFont::StyleNormal;
    QByteArray d("<< /Type /FontDescriptor /FontName /");
    d.append(name).append(" /Flags ").append(italic ? "96" : "32").append(" /FontBBox ");
    d.append(bbox).append(" /ItalicAngle ").append(italic ? "-12" : "0").append(" /Ascent ");
    appendNumber(d, face.font.ascent(), 0);
    d.append(" /Descent ");
    // QRawFont gives the descent as a positive distance, while PDF wants it negative.
    appendNumber(d, -face.font.descent(), 0);
    d.append(" /CapHeight ");
    appendNumber(d, face.font.capHeight(), 0);
    d.append(" /StemV ").append(face.font.weight() >= QFont::Bold ? "140" : "80");
    d.append(" /FontFile2 ").append(reference(program_)).append(" >>");
    file_.writeObject(descriptor, d);

    // Length1 is the program's uncompressed length, needed even when the stream is compressed.
    file_.writeStream(program_, " /Length1 " + QByteArray::number(subset.program.size()),
                      subset.program);
    file_.writeStream(glyphMap, {}, subset.glyphMap);
    // The CMap is built from the full texts array, so its codes are the full font's glyph indexes,
    // like those in the strings.
    file_.writeStream(toUnicode, {}, toUnicodeCMap(face.texts));
}

}  // namespace korva::report::pdf
