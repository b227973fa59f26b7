#pragma once
// Generated pages as display lists, in points from the paper's top-left
// corner. Text is kept pre-shaped (glyph indexes and positions of a raw
// font), shared between every place a string prints in the same font.
#include "platform/report/engine/layout.h"

#include <QByteArray>
#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace korva::report {

class TextCache;

// A shaped string as a PDF content stream shows it. A PDF writer keeps it
// with the string it encodes (ShapedText::encoded), so it is freed with it.
struct EncodedText {
    quint64 writer = 0;  // the writer that made it (0: none yet)
    int face = -1;       // resource /F<face + 1>; -1: the face cannot be embedded, draw outlines
    double size = 0;
    QByteArray show;     // "(...) Tj" or "[(...) -12 (...)] TJ"
    bool blank = false;  // no glyphs: nothing to show
};

// One string shaped in one font; immutable once made. The cache that makes
// it owns it; `holders` counts the items that show it (TextRef), so that the
// cache frees only strings no page or block uses any more.
struct ShapedText {
    ShapedText() = default;
    ShapedText(const ShapedText &) = delete;
    ShapedText &operator=(const ShapedText &) = delete;

    QString text;
    QGlyphRun run;     // positions relative to the baseline origin
    double width = 0;  // advance width, points
    double ascent = 0;
    double descent = 0;
    int fontId = 0;
    mutable int holders = 0;
    // The last PDF writer's encoding of it, made on its first use.
    mutable EncodedText encoded;
};

// A counted pointer to a cached ShapedText. Not thread-safe: pages are made
// and read on one thread.
class TextRef {
public:
    TextRef() = default;
    TextRef(const ShapedText *text) : text_(text)  // NOLINT: converts like the pointer it holds
    {
        if (text_)
            ++text_->holders;
    }
    TextRef(const TextRef &other) : TextRef(other.text_) {}
    TextRef(TextRef &&other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    TextRef &operator=(TextRef other) noexcept
    {
        std::swap(text_, other.text_);
        return *this;
    }
    ~TextRef()
    {
        if (text_)
            --text_->holders;
    }
    const ShapedText *get() const { return text_; }
    const ShapedText *operator->() const { return text_; }
    const ShapedText &operator*() const { return *text_; }
    explicit operator bool() const { return text_ != nullptr; }

private:
    const ShapedText *text_ = nullptr;
};

struct TextItem {
    QPointF origin;  // left end of the baseline
    TextRef text;
    QRgb color = 0xff000000;
    double top() const { return origin.y() - text->ascent; }
    double left() const { return origin.x(); }
    double right() const { return origin.x() + text->width; }
};

struct LineItem {
    QPointF from;
    QPointF to;
    float weight = 0.75f;
    QRgb color = 0xff000000;
};

// Colours with alpha 0 are not painted (no fill, no border).
struct RectItem {
    QRectF rect;
    QRgb fill = 0;
    QRgb border = 0;
    float borderWeight = 0;
};

struct ImageItem {
    QRectF rect;
    std::shared_ptr<const QImage> image;
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem>;

double itemTop(const Item &item);
void moveItem(Item &item, double dx, double dy);

// A text of a page that prints the report's page count, known only when
// the generation ends. Its item holds an empty string until the paginator
// puts the count there; a page written out before the end (PDF) shows the
// count from an object written at the end instead.
struct PageCountText {
    size_t item = 0;  // index in the page's items
    int fontId = 0;
    double boxLeft = 0;  // points
    double boxWidth = 0;
    Alignment alignment = Alignment::Left;
};

// Where the count's text starts (points from the paper's left edge).
double pageCountLeft(const PageCountText &text, double textWidth);

struct Page {
    QSizeF size;  // points
    std::vector<Item> items;
    std::vector<PageCountText> pageCounts;  // those still waiting for the count
};

// The pages of one generation, growing while it runs. pageAdded is emitted
// for each page when it is complete; finished when the generation ends.
// Output written while the generation runs takes each page as it is
// completed instead (handPagesTo): the document then keeps none and page()
// refuses the pages handed over.
// A generation that failed leaves its error here; printing and PDF writing
// refuse such a document (and one whose generation was stopped) with it.
class Document : public QObject {
    Q_OBJECT
public:
    Document(QSizeF pageSize, std::shared_ptr<TextCache> texts, QString title);
    ~Document() override;

    int pageCount() const { return handedOver_ + static_cast<int>(pages_.size()); }
    const Page &page(int index) const;  // 0-based
    // The first page still held (0 unless pages are handed over).
    int firstHeldPage() const { return handedOver_; }
    QSizeF pageSize() const { return pageSize_; }
    QString title() const { return title_; }
    bool isComplete() const { return complete_; }
    std::exception_ptr failure() const { return failure_; }
    // Throws the generation's error, or a ReportError when the generation
    // was stopped before its end; returns when every page is there.
    void requireComplete() const;
    const TextCache &texts() const { return *texts_; }
    TextCache &texts() { return *texts_; }

    void appendPage(std::unique_ptr<Page> page);
    Page &mutablePage(int index) { return const_cast<Page &>(page(index)); }
    // From now on each completed page goes to consumer and is not kept.
    using PageConsumer = std::function<void(std::unique_ptr<Page>)>;
    void handPagesTo(PageConsumer consumer) { consumer_ = std::move(consumer); }
    void markComplete();
    void markFailed(std::exception_ptr error) { failure_ = std::move(error); }

signals:
    void pageAdded(int index);
    void finished();

private:
    QSizeF pageSize_;
    std::shared_ptr<TextCache> texts_;
    QString title_;
    std::vector<std::unique_ptr<Page>> pages_;
    int handedOver_ = 0;
    PageConsumer consumer_;
    bool complete_ = false;
    std::exception_ptr failure_;
};

}  // namespace korva::report
