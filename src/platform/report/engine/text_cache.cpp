/*
 * Shapes strings into glyph runs placed by scaled design advances, and keeps them by font id and
 * text, with a second index for parts cut to fit a width. fontId() must run first: it registers a
 * font once per spec, and its id indexes fonts_, a deque, so references from rawFont() and
 * fontSpec() stay valid while fonts are added. Each cached text is a heap object owned through one
 * index entry. release() sweeps them by period, keeping those still held or asked for since the
 * last sweep.
 */
#include "platform/report/engine/text_cache.h"

#include <QFont>

namespace korva::report {

namespace {
// Advances are read at this pixel size and scaled down: at 12 px the factor is 12/1000, so an
// advance of 500 becomes 6.
constexpr double kMetricsSize = 1000;
}

TextCache::TextCache() = default;
TextCache::~TextCache()
{
    // Each ShapedText pointer sits in exactly one entry of one index, so walking both frees each
    // once.
    for (const Index *index : {&index_, &fitIndex_})
        for (const Entry &entry : *index)
            delete entry.text;
}

int TextCache::fontId(const FontSpec &wanted)
{
    const QString key = wanted.family + QLatin1Char('|') + QString::number(wanted.size)
                        + QLatin1Char('|') + QLatin1Char(wanted.bold ? 'b' : '-')
                        + QLatin1Char(wanted.italic ? 'i' : '-');
    auto it = fontIds_.constFind(key);
    if (it != fontIds_.constEnd())
        return it.value();
    QFont font(wanted.family);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    // QFont takes a whole pixel size of at least 1; the exact size (9.5 after a QFont of 10, say)
    // is set on the raw font below.
    font.setPixelSize(std::max(1, qRound(wanted.size)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(wanted.size);
    QRawFont metrics = raw;
    metrics.setPixelSize(kMetricsSize);
    fonts_.push_back(Font{wanted, raw, metrics});
    const int id = static_cast<int>(fonts_.size()) - 1;
    fontIds_.insert(key, id);
    return id;
}

QList<QPointF> TextCache::advances(int id, const QList<quint32> &glyphs) const
{
    const Font &f = fonts_.at(static_cast<size_t>(id));
    QList<QPointF> advances = f.advances->of(f.metrics, glyphs);
    const double scale = f.raw.pixelSize() / kMetricsSize;
    for (QPointF &a : advances)
        a *= scale;
    return advances;
}

double TextCache::ascent(int id) const
{
    return rawFont(id).ascent();
}

double TextCache::descent(int id) const
{
    return rawFont(id).descent();
}

double TextCache::lineHeight(int id) const
{
    const QRawFont &f = rawFont(id);
    return f.ascent() + f.descent() + f.leading();
}

std::unique_ptr<ShapedText> TextCache::make(int id, const QString &text) const
{
    const QRawFont &font = rawFont(id);
    auto shaped = std::make_unique<ShapedText>();
    shaped->text = text;
    shaped->fontId = id;
    shaped->ascent = font.ascent();
    shaped->descent = font.descent();
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    // each glyph's advance becomes its position: the sum of those before it
    QList<QPointF> positions = advances(id, glyphs);
    // Positions are running sums of the advances: advances 5, 6 and 4 give positions 0, 5 and 11
    // and a width of 15.
    double x = 0;
    for (QPointF &p : positions) {
        const double advance = p.x();
        p = QPointF(x, 0);
        x += advance;
    }
    shaped->width = x;
    shaped->run.setRawFont(font);
    shaped->run.setGlyphIndexes(glyphs);
    shaped->run.setPositions(positions);
    return shaped;
}

const ShapedText &TextCache::find(Index &index, const Key &key, int id, const QString &text)
{
    auto it = index.find(key);
    if (it == index.end()) {
        // The object stays in the unique_ptr until insert has returned, so an insert that throws
        // still frees it. Entries hold pointers, so a rehash never moves a ShapedText and
        // references already returned survive later inserts.
        std::unique_ptr<ShapedText> made = make(id, text);
        it = index.insert(key, Entry{made.get(), period_});
        made.release();
    } else {
        it->asked = period_;
    }
    return *it->text;
}

const ShapedText &TextCache::shape(int id, const QString &text)
{
    return find(index_, Key(id, text), id, text);
}

const ShapedText &TextCache::shapeFitting(int id, const QString &text, double maxWidth,
                                          bool keepEnd)
{
    const ShapedText &full = shape(id, text);
    if (full.width <= maxWidth + 1e-6)
        return full;
    // The width enters the key with two decimals, so widths that agree to the hundredth share an
    // entry; the end flag and a separator character keep the key's parts apart.
    const Key key(id, QString::number(maxWidth, 'f', 2) + QLatin1Char(keepEnd ? 'R' : 'L')
                          + QChar(0x1f) + text);
    if (auto it = fitIndex_.find(key); it != fitIndex_.end()) {
        it->asked = period_;
        return *it->text;
    }
    // Cut at a glyph. With one glyph per character (the scripts printed
    // here) the full run's positions give the cut directly.
    QString part;
    const QList<QPointF> pos = full.run.positions();
    const qsizetype n = text.size();
    if (pos.size() == n) {
        // With positions 0, 5, 11 and width 15 against maxWidth 12, keeping the start ends at two
        // characters (11 fits), and keeping the end drops one (15 - 5 = 10).
        auto xAt = [&](qsizetype i) { return i >= n ? full.width : pos[i].x(); };
        if (keepEnd) {
            qsizetype start = 0;
            while (start < n && full.width - xAt(start) > maxWidth + 1e-6)
                ++start;
            part = text.mid(start);
        } else {
            qsizetype count = n;
            while (count > 0 && xAt(count) > maxWidth + 1e-6)
                --count;
            part = text.left(count);
        }
    } else {
        // Otherwise each shorter candidate is measured anew, one character less per step; a count
        // of 0 shapes an empty string.
        qsizetype count = n;
        while (count > 0 && measure(id, keepEnd ? text.right(count) : text.left(count)) > maxWidth)
            --count;
        part = keepEnd ? text.right(count) : text.left(count);
    }
    return find(fitIndex_, key, id, part);
}

void TextCache::release(const std::function<void(const ShapedText &)> &dropped)
{
    if (shapedCount() < releaseAt_)
        return;
    releaseFrom(index_, dropped);
    releaseFrom(fitIndex_, dropped);
    // Bumping the period after the sweep means a survivor that is not asked for again can be freed
    // by the next sweep.
    ++period_;
    // Survivors do not count toward the next run: with 3000 left, the next sweep comes once 7096
    // strings are cached.
    releaseAt_ = shapedCount() + kReleaseFloor;
}

void TextCache::releaseFrom(Index &index, const std::function<void(const ShapedText &)> &dropped)
{
    for (auto it = index.begin(); it != index.end();) {
        // the period first: it is in the index, the holders are not
        if (it->asked == period_ || it->text->holders > 0) {
            ++it;
            continue;
        }
        if (dropped)
            dropped(*it->text);
        delete it->text;
        it = index.erase(it);
    }
}

double TextCache::measure(int id, const QString &text) const
{
    double x = 0;
    // This uses the same scaled advances as make(), so the sum equals the width a shaped run of
    // this text would get.
    for (const QPointF &a : advances(id, rawFont(id).glyphIndexesForString(text)))
        x += a.x();
    return x;
}

}  // namespace korva::report
