#pragma once
// TextCache: raw fonts by FontSpec and shaped strings by (font, text), so a
// string that prints on many pages is shaped once. Fonts are sized so that
// one font pixel is one point. Advances are the font's design widths (read
// at a large size, so they are not rounded to a 64th of a point), which is
// what a PDF reader places glyphs by.
#include "platform/report/engine/display_list.h"
#include "platform/report/engine/glyph_advances.h"

#include <QHash>
#include <QRawFont>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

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

    // Shaped strings stay valid until a release() that finds no TextRef to them.
    const ShapedText &shape(int fontId, const QString &text);
    // The part of text that fits maxWidth: its start (keepEnd false) or its
    // end (keepEnd true), cut at a glyph.
    const ShapedText &shapeFitting(int fontId, const QString &text, double maxWidth, bool keepEnd);
    // Advance width without keeping the result.
    double measure(int fontId, const QString &text) const;

    size_t shapedCount() const { return index_.size() + fitIndex_.size(); }

    // Frees the strings that no item holds and that nobody asked for since
    // the last release that ran; `dropped`, when given, sees each one first.
    // Runs only once kReleaseFloor strings
    // were made since the last release that ran, so its cost spreads over the
    // strings made, the cache stays near what the recent pages use, and
    // strings that print again and again (captions, headers) stay shaped.
    void release(const std::function<void(const ShapedText &)> &dropped = {});
    static constexpr size_t kReleaseFloor = 4096;

private:
    struct Font {
        FontSpec font;
        QRawFont raw;
        QRawFont metrics;  // the same face at 1000 pixels: advances with 1/64000 em steps
        std::shared_ptr<GlyphAdvances> advances = std::make_shared<GlyphAdvances>();  // of metrics
    };
    // A text in a font. It keeps its hash, so that a lookup compares the
    // texts of the slots it probes only when their hashes agree.
    struct Key {
        Key(int fontId, QString string)
            : font(fontId), text(std::move(string)), hash(qHash(text, static_cast<size_t>(font)))
        {
        }
        int font;
        QString text;
        size_t hash;
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.hash == b.hash && a.font == b.font && a.text == b.text;
        }
        friend size_t qHash(const Key &key, size_t seed) { return key.hash ^ seed; }
    };
    struct Entry {
        ShapedText *text = nullptr;  // owned by the cache
        unsigned asked = 0;          // the release period it was last asked for in
    };
    using Index = QHash<Key, Entry>;

    // Advances in points, design metrics with kerning.
    QList<QPointF> advances(int fontId, const QList<quint32> &glyphs) const;
    std::unique_ptr<ShapedText> make(int fontId, const QString &text) const;
    const ShapedText &find(Index &index, const Key &key, int fontId, const QString &text);
    void releaseFrom(Index &index, const std::function<void(const ShapedText &)> &dropped);

    std::deque<Font> fonts_;
    QHash<QString, int> fontIds_;
    Index index_;     // by font and text
    Index fitIndex_;  // parts that fit a width, by font, width, end and text
    unsigned period_ = 0;
    size_t releaseAt_ = kReleaseFloor;
};

}  // namespace korva::report
