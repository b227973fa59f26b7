#pragma once
// TextCache: raw fonts by FontSpec and shaped strings by (font, text), so a
// string that prints on many pages is shaped once. Fonts are sized so that
// one font pixel is one point. Advances are the font's design widths (read
// at a large size, so they are not rounded to a 64th of a point), which is
// what a PDF reader places glyphs by.
#include "platform/report/display_list.h"

#include <QHash>
#include <QRawFont>

#include <deque>
#include <memory>

namespace korva::report {

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache &) = delete;
    TextCache &operator=(const TextCache &) = delete;

    int fontId(const FontSpec &wanted);
    const QRawFont &rawFont(int id) const { return fonts_.at(static_cast<size_t>(id)).raw; }
    const FontSpec &fontSpec(int id) const { return fonts_.at(static_cast<size_t>(id)).font; }
    double ascent(int id) const;
    double descent(int id) const;
    double lineHeight(int id) const;

    const ShapedText &shape(int fontId, const QString &text);
    // The part of text that fits maxWidth: its start (keepEnd false) or its
    // end (keepEnd true), cut at a glyph.
    const ShapedText &shapeFitting(int fontId, const QString &text, double maxWidth, bool keepEnd);
    // Advance width without keeping the result.
    double measure(int fontId, const QString &text) const;

    size_t shapedCount() const { return texts_.size(); }

private:
    struct Font {
        FontSpec font;
        QRawFont raw;
        QRawFont metrics;  // the same face at 1000 pixels: advances with 1/64000 em steps
    };
    // Advances in points, design metrics with kerning.
    QList<QPointF> advances(int fontId, const QList<quint32> &glyphs) const;
    std::unique_ptr<ShapedText> make(int fontId, const QString &text) const;

    std::deque<Font> fonts_;
    QHash<QString, int> fontIds_;
    QHash<std::pair<int, QString>, const ShapedText *> index_;
    QHash<std::pair<int, QString>, const ShapedText *> fitIndex_;
    std::deque<std::unique_ptr<ShapedText>> texts_;
};

}  // namespace korva::report
