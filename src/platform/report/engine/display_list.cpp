/*
 * Gives the display-list item variants their shared geometry operations and keeps a generation's
 * pages in a Document. Once a consumer is set, the Document passes each page on and only counts
 * it; otherwise it stores the page. Either way page indexes stay global. Completion and failure
 * state decide whether the pages may be used as a whole report.
 */
#include "platform/report/engine/display_list.h"

#include "platform/report/engine/text_cache.h"

#include <algorithm>
#include <string>

namespace korva::report {

double itemTop(const Item &item)
{
    struct Visitor {
        double operator()(const TextItem &t) const { return t.top(); }
        // A line's top is its higher end, whichever point that is.
        double operator()(const LineItem &l) const { return std::min(l.from.y(), l.to.y()); }
        double operator()(const RectItem &r) const { return r.rect.top(); }
        double operator()(const ImageItem &i) const { return i.rect.top(); }
    };
    return std::visit(Visitor{}, item);
}

void moveItem(Item &item, double dx, double dy)
{
    const QPointF d(dx, dy);
    struct Visitor {
        QPointF d;
        void operator()(TextItem &t) const { t.origin += d; }
        void operator()(LineItem &l) const
        {
            l.from += d;
            l.to += d;
        }
        void operator()(RectItem &r) const { r.rect.translate(d); }
        void operator()(ImageItem &i) const { i.rect.translate(d); }
    };
    std::visit(Visitor{d}, item);
}

// Trace: a box at 100 pt, 50 pt wide, with a count 20 pt wide gives 130 when right-aligned, 115
// centred and 100 left-aligned.
double pageCountLeft(const PageCountText &text, double textWidth)
{
    switch (text.alignment) {
    case Alignment::Right:
        return text.boxLeft + text.boxWidth - textWidth;
    case Alignment::Center:
        return text.boxLeft + (text.boxWidth - textWidth) / 2;
    case Alignment::Left:
        break;
    }
    return text.boxLeft;
}

Document::Document(QSizeF pageSize, std::shared_ptr<TextCache> texts, QString title)
    : pageSize_(pageSize), texts_(std::move(texts)), title_(std::move(title))
{
}

Document::~Document() = default;

const Page &Document::page(int index) const
{
    // Pages handed to a consumer are not kept, so asking for them throws. Later indexes are
    // relative to the first held page, and an index past the end throws from at().
    if (index < handedOver_)
        throw ReportError("page " + std::to_string(index + 1)
                          + " was written out while the report was generated");
    return *pages_.at(static_cast<size_t>(index - handedOver_));
}

void Document::appendPage(std::unique_ptr<Page> page)
{
    // A handed-over page still counts in pageCount, so the signalled index is the same in both
    // branches.
    if (consumer_) {
        ++handedOver_;
        consumer_(std::move(page));
    } else {
        pages_.push_back(std::move(page));
    }
    emit pageAdded(pageCount() - 1);
}

void Document::requireComplete() const
{
    // A stored failure is reported before incompleteness, since a failed run is also incomplete.
    if (failure_)
        std::rethrow_exception(failure_);
    if (!complete_)
        throw ReportError("the report's pages are incomplete: its generation was stopped");
}

void Document::markComplete()
{
    complete_ = true;
    emit finished();
}

}  // namespace korva::report
