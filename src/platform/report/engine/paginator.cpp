/*
 * Places blocks on pages in points, building one page at a time with a cursor y_ that runs from
 * bodyTop_ down to bodyBottom_. place() holds blocks in kept_ during a keep-together run and
 * otherwise hands them to put(). put() holds group headers until the next block and may move the
 * last row along with a footer, then putNow() fits, moves or splits the block. finish() flushes
 * what is held and fills in the page-count texts once the total is known.
 */
#include "platform/report/engine/internal/paginator.h"

#include "platform/report/engine/text_cache.h"
#include "platform/report/engine/internal/units.h"

#include <algorithm>
#include <utility>

namespace korva::report {

namespace {
// Tolerance in points for height comparisons, so a block that just fits is not pushed on by
// floating-point rounding.
constexpr double kEpsilon = 0.01;  // points
}

Paginator::Paginator(Document &document, Report &report, BandRenderer &renderer, DataScope &scope)
    : doc_(document), report_(report), renderer_(renderer), scope_(scope),
      left_(mmToPt(report.page.marginLeft))
{
}

int Paginator::currentPageNumber() const
{
    // The page being built is not yet in the document, so its number is one past the appended
    // pages.
    return doc_.pageCount() + 1;
}

double Paginator::stackHeight(const std::shared_ptr<const HeaderStack> &stack) const
{
    double h = 0;
    if (stack) {
        for (const auto &b : *stack)
            h += b->height;
    }
    return h;
}

void Paginator::addToPage(Block &block, double top)
{
    // base is the page's item count before this block, so base + p.item is the pending text's
    // index among the page's items.
    const size_t base = page_->items.size();
    for (Item &item : block.items)
        moveItem(item, left_, top);
    page_->items.insert(page_->items.end(), std::make_move_iterator(block.items.begin()),
                        std::make_move_iterator(block.items.end()));
    for (const PendingText &p : block.pending)
        page_->pageCounts.push_back(
            PageCountText{base + p.item, p.fontId, p.boxLeft + left_, p.boxWidth, p.alignment});
}

void Paginator::startPage(const std::shared_ptr<const HeaderStack> &repeat)
{
    page_ = std::make_unique<Page>();
    page_->items.reserve(pageItems_);
    page_->size = QSizeF(mmToPt(report_.page.pageWidth()), mmToPt(report_.page.pageHeight()));
    y_ = mmToPt(report_.page.marginTop);
    // The body ends above the bottom margin and the page footer's design height, and finishPage
    // draws the footer at bodyBottom_.
    bodyBottom_ = page_->size.height() - mmToPt(report_.page.marginBottom)
                  - mmToPt(report_.pageFooter.height);
    if (std::optional<Block> header = renderer_.render(report_.pageHeader, scope_)) {
        const double h = header->height;
        addToPage(*header, y_);
        y_ += h;
    }
    // bodyTop_ is taken before the repeated group headers, so capacity checks subtract the stack
    // height separately.
    bodyTop_ = y_;
    if (repeat) {
        for (const auto &h : *repeat) {
            Block copy = *h;
            addToPage(copy, y_);
            y_ += h->height;
        }
    }
    // fresh_ marks a page with nothing placed after its repeated headers, and it stops a block
    // from moving on to yet another page.
    fresh_ = true;
}

void Paginator::finishPage()
{
    tail_.valid = false;
    headerRun_.valid = false;
    pageHasContent_ = false;
    if (!page_)
        return;
    if (std::optional<Block> footer = renderer_.render(report_.pageFooter, scope_))
        addToPage(*footer, bodyBottom_);
    pageItems_ = std::max(pageItems_, page_->items.size());
    doc_.appendPage(std::move(page_));
    page_.reset();
}

namespace {

// The height of a block up to its first break point: what must fit for it
// to start on a page.
double firstLine(const Block &block)
{
    // With breaks {12, 30} and height 40, a block needs 12 points free to start; with no breaks it
    // needs all 40.
    return block.breaks.empty() ? block.height : std::min(block.height, block.breaks.front());
}

}  // namespace

void Paginator::put(Block block)
{
    if (block.role == BlockRole::GroupHeader && !block.pageBreakBefore) {
        heldHeaders_.push_back(std::move(block));
        return;
    }
    if (!heldHeaders_.empty())
        placeHeldHeaders(block);
    if (block.role == BlockRole::Footer)
        keepFooterWithLastRow(block);
    putNow(std::move(block));
}

void Paginator::placeHeldHeaders(const Block &next)
{
    std::vector<Block> headers;
    headers.swap(heldHeaders_);
    // On a fresh page, or before a page break, moving the headers would gain nothing.
    if (page_ && !fresh_ && !next.pageBreakBefore) {
        double need = firstLine(next);
        for (const Block &h : headers)
            need += h.height;
        const double avail = bodyBottom_ - y_;
        const double capacity = bodyBottom_ - bodyTop_ - stackHeight(headers.front().openHeaders);
        // The headers and the next block's first line go to a new page only when they do not fit
        // here but do fit an empty page: need 50, 30 left and capacity 700 starts a page.
        if (need > avail + kEpsilon && need <= capacity + kEpsilon)
            finishPage();
    }
    for (Block &h : headers)
        putNow(std::move(h));
}

void Paginator::keepFooterWithLastRow(const Block &footer)
{
    // Nothing moves when the footer's first line fits the room left or when no whole row was noted
    // on this page.
    if (!page_ || !tail_.valid || firstLine(footer) <= bodyBottom_ - y_ + kEpsilon)
        return;
    if (!tail_.contentBefore)
        return;  // moving the row would leave a page of headers
    // The tail runs from its top to the cursor, covering the row, the headers just before it and
    // any footers after it.
    const double tailHeight = y_ - tail_.top;
    const double capacity = bodyBottom_ - bodyTop_ - stackHeight(tail_.openHeaders);
    // A row and footer that together would not fit even an empty page stay where they are.
    if (tailHeight + firstLine(footer) > capacity + kEpsilon)
        return;
    for (const PageCountText &p : page_->pageCounts)
        if (p.item >= tail_.firstItem)
            return;  // a page count among them stays where it is
    Block moved;
    moved.height = tailHeight;
    moved.openHeaders = tail_.openHeaders;
    moved.role = BlockRole::Detail;
    auto first = page_->items.begin() + static_cast<std::ptrdiff_t>(tail_.firstItem);
    moved.items.assign(std::make_move_iterator(first), std::make_move_iterator(page_->items.end()));
    page_->items.erase(first, page_->items.end());
    for (Item &item : moved.items)
        moveItem(item, -left_, -tail_.top);
    y_ = tail_.top;
    finishPage();
    // putNow opens a new page with the tail's header stack and places the moved rows there; the
    // caller's putNow then adds the footer below them.
    putNow(std::move(moved));
}

void Paginator::noteTail(BlockRole role, size_t firstItem, double top,
                         const std::shared_ptr<const HeaderStack> &openHeaders)
{
    const Tail here{true, firstItem, top, openHeaders, pageHasContent_};
    switch (role) {
    case BlockRole::GroupHeader:
        // Only the first header of a run is noted, so the tail starts at the outermost header
        // placed right before the row.
        if (!headerRun_.valid)
            headerRun_ = here;
        return;
    case BlockRole::Detail:
        tail_ = headerRun_.valid ? headerRun_ : here;
        break;
    case BlockRole::Footer:
        break;
    case BlockRole::Other:
        // Any other band ends the tail, so a row above it never moves with a footer.
        tail_.valid = false;
        break;
    }
    headerRun_.valid = false;
    pageHasContent_ = true;
}

void Paginator::putNow(Block block)
{
    if (block.pageBreakBefore) {
        // A page break on a fresh page, or with no page open, is dropped, so consecutive breaks
        // give no blank page.
        if (page_ && !fresh_)
            finishPage();
        return;
    }
    if (block.height <= kEpsilon && block.items.empty())
        return;  // an empty band starts no page
    for (;;) {
        if (!page_)
            startPage(block.openHeaders);
        const double avail = bodyBottom_ - y_;
        if (block.height <= avail + kEpsilon) {
            const double h = block.height;
            const size_t firstItem = page_->items.size();
            const double top = y_;
            addToPage(block, y_);
            y_ += h;
            // A zero-height block keeps the page fresh.
            fresh_ = fresh_ && h <= kEpsilon;
            noteTail(block.role, firstItem, top, block.openHeaders);
            return;
        }
        // Split or moved on: the page's tail is no longer a whole row.
        tail_.valid = false;
        headerRun_.valid = false;
        const double capacity = bodyBottom_ - bodyTop_ - stackHeight(block.openHeaders);
        // A block that fits an empty page moves on whole instead of splitting, unless this page is
        // already fresh.
        if (!fresh_ && block.height <= capacity + kEpsilon) {
            finishPage();  // it fits a page of its own
            continue;
        }
        // Taller than a page: split at the last break point that fits.
        double cut = 0;
        // Breaks ascend, so the last one within the room wins: with {10, 25, 40} and 30 left, cut
        // is 25.
        for (double b : block.breaks) {
            if (b <= avail + kEpsilon)
                cut = b;
        }
        if (cut <= 0) {
            if (!fresh_) {
                finishPage();
                continue;
            }
            if (avail <= kEpsilon) {  // not even a line fits: print it and go on
                addToPage(block, y_);
                finishPage();
                return;
            }
            // On a fresh page with no break that fits, the block is cut at the room left, even in
            // the middle of a line.
            cut = avail;
        }
        Block first;
        Block rest;
        rest.openHeaders = block.openHeaders;
        std::vector<size_t> newIndex(block.items.size());
        std::vector<bool> inFirst(block.items.size());
        for (size_t i = 0; i < block.items.size(); ++i) {
            Item &item = block.items[i];
            // Items that start above the cut stay whole on this page even if they reach past it;
            // the rest shift up by cut.
            if (itemTop(item) < cut - kEpsilon) {
                inFirst[i] = true;
                newIndex[i] = first.items.size();
                first.items.push_back(std::move(item));
            } else {
                moveItem(item, 0, -cut);
                newIndex[i] = rest.items.size();
                rest.items.push_back(std::move(item));
            }
        }
        for (PendingText p : block.pending) {
            const size_t old = p.item;
            p.item = newIndex[old];
            (inFirst[old] ? first : rest).pending.push_back(p);
        }
        // Breaks after the cut are kept relative to the rest, and a break at the cut itself is
        // dropped.
        for (double b : block.breaks) {
            if (b > cut + kEpsilon)
                rest.breaks.push_back(b - cut);
        }
        rest.height = block.height - cut;
        addToPage(first, y_);
        finishPage();
        block = std::move(rest);
        if (block.height <= kEpsilon && block.items.empty())
            return;
    }
}

void Paginator::place(Block block)
{
    // While a keep-together run is open, blocks wait here so that their total height can be judged
    // when it ends.
    if (keepDepth_ > 0)
        kept_.push_back(std::move(block));
    else
        put(std::move(block));
}

void Paginator::pageBreak()
{
    Block marker;
    marker.pageBreakBefore = true;
    place(std::move(marker));
}

void Paginator::beginKeepTogether()
{
    ++keepDepth_;
}

void Paginator::endKeepTogether()
{
    // An unmatched end is ignored, and nested runs flush only when the outermost one ends.
    if (keepDepth_ == 0)
        return;
    if (--keepDepth_ == 0)
        flushKept();
}

void Paginator::flushKept()
{
    // kept_ is empty again while its blocks are placed; both vectors keep
    // their room from one group to the next.
    std::vector<Block> &blocks = flushing_;
    blocks.swap(kept_);
    struct Clear {
        std::vector<Block> &v;
        ~Clear() { v.clear(); }
    } clear{blocks};
    if (blocks.empty())
        return;
    // Headers still waiting for their first row go with the group.
    double total = 0;
    for (const Block &h : heldHeaders_)
        total += h.height;
    for (const Block &b : blocks) {
        // Heights are summed only up to the first page break, since the blocks after it go to
        // another page anyway.
        if (b.pageBreakBefore)
            break;
        total += b.height;
    }
    if (page_ && !fresh_) {
        const double avail = bodyBottom_ - y_;
        const Block &first = heldHeaders_.empty() ? blocks.front() : heldHeaders_.front();
        const double capacity = bodyBottom_ - bodyTop_ - stackHeight(first.openHeaders);
        if (total > avail + kEpsilon && total <= capacity + kEpsilon)
            finishPage();
    }
    for (Block &b : blocks)
        put(std::move(b));
}

void Paginator::blankPage()
{
    auto page = std::make_unique<Page>();
    page->size = QSizeF(mmToPt(report_.page.pageWidth()), mmToPt(report_.page.pageHeight()));
    doc_.appendPage(std::move(page));
}

void Paginator::finish()
{
    keepDepth_ = 0;
    flushKept();
    for (Block &h : std::exchange(heldHeaders_, {}))
        putNow(std::move(h));
    // A document without any page still gets one, with its header and footer.
    if (!page_ && doc_.pageCount() == 0)
        startPage(nullptr);
    finishPage();
    // Pages handed over already show the count from their output's own
    // record of it.
    const QString total = QString::number(doc_.pageCount());
    TextCache &texts = doc_.texts();
    // Each held page's page-count items are shaped with the final total and realigned in their
    // box, and the list is then cleared.
    for (int i = doc_.firstHeldPage(); i < doc_.pageCount(); ++i) {
        Page &page = doc_.mutablePage(i);
        for (const PageCountText &p : page.pageCounts) {
            auto &item = std::get<TextItem>(page.items.at(p.item));
            const ShapedText &shaped = texts.shape(p.fontId, total);
            item.origin.setX(pageCountLeft(p, shaped.width));
            item.text = &shaped;
        }
        page.pageCounts.clear();
    }
}

}  // namespace korva::report
