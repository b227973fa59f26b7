#pragma once
// Block: one printed band (or a whole subreport) laid out from its own top,
// ready to be placed on a page. Internal to the generator.
#include "platform/report/engine/display_list.h"

#include <memory>
#include <vector>

namespace korva::report {

struct Block;
using HeaderStack = std::vector<std::shared_ptr<const Block>>;

// A text item whose text is known only when generation ends (page count).
struct PendingText {
    size_t item = 0;  // index in the block's (later the page's) items
    int fontId = 0;
    double boxLeft = 0;  // points, page or block coordinates as the items
    double boxWidth = 0;
    Alignment alignment = Alignment::Left;
    SystemValue what = SystemValue::PageCount;
    int pageNumber = 0;
};

// What a block prints, for where a page may end around it: a group header
// never ends a page (it goes with what follows it), and a footer that would
// start a page takes the last detail row before it along.
enum class BlockRole { Other, GroupHeader, Detail, Footer };

struct Block {
    double height = 0;           // points
    std::vector<Item> items;     // relative to the block's top-left (x from the paper edge)
    std::vector<double> breaks;  // offsets where the block may be split, ascending
    std::vector<PendingText> pending;
    // Headers of the groups open while this block prints, outermost first:
    // reprinted at the top of a page this block starts on.
    std::shared_ptr<const HeaderStack> openHeaders;
    bool pageBreakBefore = false;  // a marker only: no content
    BlockRole role = BlockRole::Other;
};

// Where a traversal puts its blocks: pages for the report, one tall block
// for a subreport.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void place(Block block) = 0;
    virtual void pageBreak() = 0;
    virtual void beginKeepTogether() = 0;
    virtual void endKeepTogether() = 0;
};

}  // namespace korva::report
