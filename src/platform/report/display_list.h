#pragma once
// Generated pages as display lists, in points from the paper's top-left
// corner. Text is kept pre-shaped (glyph indexes and positions of a raw
// font), shared between every place a string prints in the same font.
#include "platform/report/layout.h"

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <exception>
#include <memory>
#include <variant>
#include <vector>

namespace korva::report {

class TextCache;

// One string shaped in one font; immutable once made.
struct ShapedText {
    QString text;
    QGlyphRun run;     // positions relative to the baseline origin
    double width = 0;  // advance width, points
    double ascent = 0;
    double descent = 0;
    int fontId = 0;
};

struct TextItem {
    QPointF origin;  // left end of the baseline
    const ShapedText *text = nullptr;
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

struct Page {
    QSizeF size;  // points
    std::vector<Item> items;
};

// The pages of one generation, growing while it runs. pageAdded is emitted
// for each page when it is complete; finished when the generation ends.
// A generation that failed leaves its error here; printing and PDF writing
// refuse such a document (and one whose generation was stopped) with it.
class Document : public QObject {
    Q_OBJECT
public:
    Document(QSizeF pageSize, std::shared_ptr<TextCache> texts, QString title);
    ~Document() override;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const Page &page(int index) const { return *pages_.at(static_cast<size_t>(index)); }  // 0-based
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
    Page &mutablePage(int index) { return *pages_.at(static_cast<size_t>(index)); }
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
    bool complete_ = false;
    std::exception_ptr failure_;
};

}  // namespace korva::report
