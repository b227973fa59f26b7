#pragma once
// Paginator: places a report's blocks on pages. It prints the page header
// and footer of every page, reprints the headers of the groups that continue
// on a new page, splits blocks taller than the room left at their break
// points, and holds kept-together groups until it knows whether they fit.
// A group header never ends a page: headers wait for the block after them
// and go to the next page with its first line when that does not fit. A
// footer (or the summary) that would open a page alone takes the last detail
// row before it (and the footers placed after that row) along, unless that
// row is the first on its page. Internal to the generator.
#include "platform/report/engine/internal/band_renderer.h"

namespace korva::report {

class Paginator : public Sink {
public:
    Paginator(Document &document, Report &report, BandRenderer &renderer, DataScope &scope);

    void place(Block block) override;
    void pageBreak() override;
    void beginKeepTogether() override;
    void endKeepTogether() override;

    // Ends the last page and fills in the page counts.
    void finish();
    // The page of a report without rows.
    void blankPage();
    int currentPageNumber() const;

private:
    void put(Block block);
    void putNow(Block block);
    void placeHeldHeaders(const Block &next);
    void keepFooterWithLastRow(const Block &footer);
    void noteTail(BlockRole role, size_t firstItem, double top,
                  const std::shared_ptr<const HeaderStack> &openHeaders);
    void startPage(const std::shared_ptr<const HeaderStack> &repeat);
    void finishPage();
    void addToPage(Block &block, double top);
    void flushKept();
    double stackHeight(const std::shared_ptr<const HeaderStack> &stack) const;

    Document &doc_;
    Report &report_;
    BandRenderer &renderer_;
    DataScope &scope_;

    std::unique_ptr<Page> page_;
    double left_ = 0;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    bool fresh_ = false;
    size_t pageItems_ = 0;  // the most items a page held so far: room for the next

    std::vector<Block> heldHeaders_;  // group headers waiting for the block after them
    // The last detail row placed whole on this page with the group headers
    // placed right before it and the footers placed whole after it; and the
    // run of headers placed since the last row or footer.
    struct Tail {
        bool valid = false;
        size_t firstItem = 0;
        double top = 0;
        std::shared_ptr<const HeaderStack> openHeaders;
        bool contentBefore = false;  // a row, footer or band of the page lies above it
    } tail_, headerRun_;
    bool pageHasContent_ = false;

    int keepDepth_ = 0;
    std::vector<Block> kept_;
    std::vector<Block> flushing_;  // the blocks flushKept() is placing
};

}  // namespace korva::report
