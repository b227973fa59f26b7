/*
 * Turns one band of a report layout into a Block of display items positioned in points. render
 * first runs the band's beforePrint handlers. Next, measure formats each visible memo's text and
 * renders each visible subreport, and the largest overflow past design height becomes the band's
 * growth. placeElement then walks the same visible elements in the same order, consuming those
 * results by index, and adds line, shape, image, text and memo items. A per-element font entry
 * keeps the font id and the last shaped string, so repeated text skips the cache lookup.
 * Page-count texts leave a blank placeholder and a pending record.
 */
#include "platform/report/engine/internal/band_renderer.h"

#include "platform/report/engine/text_cache.h"
#include "platform/report/engine/internal/units.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace korva::report {

namespace {

// Every band reads its formatting from the root report, so subreport bands format values like the
// main report.
const FormatSettings &settingsOf(const Band &band)
{
    return band.report().root().format;
}

}  // namespace

// Entries are keyed by the element's address. An entry is reused only while the element's font
// spec still equals the one it was made for. Otherwise it is replaced by a fresh id and an empty
// last string, and the replacement drops the old TextRef, so the old shaped string's holder count
// falls.
BandRenderer::ElementFont &BandRenderer::fontEntry(const TextElement &element)
{
    auto it = fonts_.find(&element);
    if (it != fonts_.end() && it->second.font == element.font)
        return it->second;
    const int id = texts_.fontId(element.font);
    return fonts_.insert_or_assign(&element, ElementFont{element.font, id, {}}).first->second;
}

int BandRenderer::fontOf(const TextElement &element)
{
    return fontEntry(element).id;
}

// Labels give their caption. Data fields and field-bound memos read the current value through the
// scope, and calculations and variables format their own value. A memo with an empty field name
// gives its fixed text, and kinds not listed give an empty string.
QString BandRenderer::textOf(const TextElement &element, const Report &owner,
                             DataScope &scope) const
{
    const FormatSettings &fs = owner.root().format;
    switch (element.kind()) {
    case ElementKind::Label:
        return static_cast<const Label &>(element).caption;
    case ElementKind::DBText: {
        const auto &field = static_cast<const DBText &>(element);
        return fs.formatValue(scope.fieldValue(owner, field.pipeline, field.field),
                              field.displayFormat);
    }
    case ElementKind::DBCalc: {
        const auto &calc = static_cast<const DBCalc &>(element);
        return fs.formatNumber(calc.value(), calc.displayFormat);
    }
    case ElementKind::Variable: {
        const auto &var = static_cast<const Variable &>(element);
        return fs.formatValue(var.value, var.displayFormat);
    }
    case ElementKind::Memo: {
        const auto &memo = static_cast<const Memo &>(element);
        return memo.field.isEmpty()
                   ? memo.text
                   : fs.formatValue(scope.fieldValue(owner, memo.pipeline, memo.field),
                                    memo.displayFormat);
    }
    default:
        return {};
    }
}

// A number wider than its box never loses digits: it prints in a smaller
// size down to two thirds of its design size, and as "###" (as spreadsheets
// mark a column too narrow) when even that is too wide. It keeps the
// baseline of its design size, so it lines up with its neighbours.
const ShapedText &BandRenderer::fitNumber(const TextElement &element, const QString &text,
                                          double boxWidth)
{
    const int font = fontOf(element);
    // Trace: a 10 pt number 60 pt wide in a 45 pt box starts at 10 × 45 / 60 = 7.5 pt. If that
    // still overflows it tries 7.4, 7.3 and so on while the size stays at or above 6.67 pt, so the
    // last try is 6.7 pt.
    const ShapedText &full = texts_.shape(font, text);
    constexpr double kSmallest = 2.0 / 3.0;
    FontSpec smaller = element.font;
    // tenths of a point, rounded down, so that nearby widths share a font
    smaller.size = std::floor(element.font.size * boxWidth / full.width * 10) / 10;
    while (smaller.size >= element.font.size * kSmallest) {
        const ShapedText &shrunk = texts_.shape(texts_.fontId(smaller), text);
        // The small tolerance keeps an exact fit from being rejected by floating-point rounding.
        if (shrunk.width <= boxWidth + 1e-6)
            return shrunk;
        smaller.size -= 0.1;
    }
    // The fallback uses as many design-size marks as fit whole in the box, and at least one. A 45
    // pt box with 5 pt marks gets 9, and a box narrower than one mark still shows one.
    const QString mark(QLatin1Char('#'));
    const double markWidth = texts_.shape(font, mark).width;
    const auto count = std::max<qsizetype>(1, static_cast<qsizetype>(boxWidth / markWidth));
    return texts_.shape(font, mark.repeated(count));
}

// Adds an optional background rectangle and the text. Empty text adds nothing, not even the
// background. number chooses the number-fitting rule when the text is wider than a fixed-size box.
void BandRenderer::placeText(Block &block, const TextElement &element, const QString &text,
                             double xOffset, bool number)
{
    if (text.isEmpty())
        return;
    ElementFont &entry = fontEntry(element);
    const int font = entry.id;
    const double boxLeft = xOffset + mmToPt(element.left);
    const double boxWidth = mmToPt(element.width);
    const double top = mmToPt(element.top);
    // Captions, and values that repeat row after row, print what the
    // element printed last time without a lookup in the cache.
    if (!entry.last || entry.last->fontId != font || entry.last->text != text)
        entry.last = &texts_.shape(font, text);
    // entry.last is a TextRef, so keeping the last string here also keeps it counted as in use by
    // the cache between prints.
    const ShapedText *shaped = entry.last.get();
    // The ascent is taken from the design-size shaping before any fitting, so shrunk or trimmed
    // text keeps the design baseline.
    const double ascent = shaped->ascent;
    // Auto-sized elements are never shrunk or trimmed, so their text may run past the box.
    if (!element.autoSize && shaped->width > boxWidth) {
        shaped = number ? &fitNumber(element, text, boxWidth)
                        : &texts_.shapeFitting(font, text, boxWidth,
                                               element.alignment == Alignment::Right);
    }
    double x = boxLeft;
    if (element.alignment == Alignment::Right)
        x = boxLeft + boxWidth - shaped->width;
    else if (element.alignment == Alignment::Center)
        x = boxLeft + (boxWidth - shaped->width) / 2;
    if (!element.transparent) {
        // For auto-sized elements the background widens to cover text that runs past the box and
        // starts at whichever is further left, box or text. A height of zero or less falls back to
        // the shaped text's ascent plus descent.
        const double w = element.autoSize ? std::max(boxWidth, shaped->width) : boxWidth;
        const double left = element.autoSize ? std::min(boxLeft, x) : boxLeft;
        const double h = element.height > 0 ? mmToPt(element.height) : ascent + shaped->descent;
        block.items.push_back(
            RectItem{QRectF(left, top, w, h), element.backgroundColor.rgba(), 0, 0});
    }
    // The origin is the baseline's left end, hence top plus the design ascent.
    block.items.push_back(TextItem{QPointF(x, top + ascent), shaped, element.color.rgba()});
}

// Lays out the memo's lines; returns the height they need. With emit false
// only measures.
double BandRenderer::memoLines(Block &block, const Memo &memo, const QString &text, double xOffset,
                               bool draw)
{
    const int font = fontOf(memo);
    const double lineHeight = texts_.lineHeight(font);
    const double width = mmToPt(memo.width);
    const double space = texts_.measure(font, QStringLiteral(" "));
    // Words join a line while the line plus one space plus the word fits the width. Trace with
    // width 100, space 3 and words 40, 50, 20 wide: 40 fits, then 40 + 3 + 50 = 93 fits, then 93 +
    // 3 + 20 = 116 does not. The first two words form one line and the third starts the next. A
    // word wider than the box still takes a line of its own, unbroken.
    QStringList lines;
    // Windows line ends become plain newlines. Each paragraph wraps on its own, and an empty
    // paragraph gives an empty line that keeps its height.
    const QStringList paragraphs =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        // Runs of spaces collapse, since empty parts are skipped and words are rejoined with
        // single spaces.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        double lineWidth = 0;
        for (const QString &word : words) {
            const double w = texts_.measure(font, word);
            if (!line.isEmpty() && lineWidth + space + w > width) {
                lines << line;
                line.clear();
                lineWidth = 0;
            }
            if (!line.isEmpty()) {
                line += QLatin1Char(' ');
                lineWidth += space;
            }
            line += word;
            lineWidth += w;
        }
        lines << line;
    }
    // Trailing empty lines are dropped so they add no height; blank lines between paragraphs stay.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (draw) {
        const double top = mmToPt(memo.top);
        const double boxLeft = xOffset + mmToPt(memo.left);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Blank lines add no item but still move later lines down, since the position comes
            // from i.
            if (lines[i].isEmpty())
                continue;
            const ShapedText *shaped = &texts_.shape(font, lines[i]);
            if (shaped->width > width)
                shaped = &texts_.shapeFitting(font, lines[i], width, false);
            double x = boxLeft;
            if (memo.alignment == Alignment::Right)
                x = boxLeft + width - shaped->width;
            else if (memo.alignment == Alignment::Center)
                x = boxLeft + (width - shaped->width) / 2;
            const double lineTop = top + static_cast<double>(i) * lineHeight;
            block.items.push_back(
                TextItem{QPointF(x, lineTop + shaped->ascent), shaped, memo.color.rgba()});
            // The top of each line after the first is recorded as a break, a height where the
            // block can be divided between lines.
            if (i > 0)
                block.breaks.push_back(lineTop);
        }
    }
    // The height counts every kept line, blank ones included; no lines give zero.
    return static_cast<double>(lines.size()) * lineHeight;
}

// What the band's memos and subreports add to its height, and what they
// print, in element order.
struct BandRenderer::Stretched {
    // The largest amount by which a stretching memo or subreport needs more than its design
    // height. It is zero when none do and never negative.
    double grow = 0;
    std::vector<std::pair<SubReport *, Block>> subBlocks;
    // Every visible memo's text, stretching or not, so each memo's field is read once per band
    // print.
    std::vector<std::pair<const Memo *, QString>> memoTexts;
    // Read cursors into memoTexts and subBlocks. placeElement advances one per visible memo or
    // subreport, which matches measure because both passes skip the same invisible elements.
    size_t memoIndex = 0;
    size_t subIndex = 0;
};

std::optional<Block> BandRenderer::render(Band &band, DataScope &scope)
{
    // Handlers run before the visibility check, so they can hide the band or change what it
    // prints. They run even when the band then prints nothing.
    for (auto &handler : band.beforePrint)
        handler();
    if (!band.visible)
        return std::nullopt;

    const FormatSettings &fs = settingsOf(band);
    Stretched stretched = measure(band, scope, fs);

    Block block;
    // The band's height is its design height plus the single growth shared by all stretching
    // elements.
    block.height = mmToPt(band.height) + stretched.grow;
    // a text element places at most a box and its text
    size_t items = 2 * band.elements.size();
    // Subreport items are moved into this block, so they count toward the reservation too.
    for (const auto &sub : stretched.subBlocks)
        items += sub.second.items.size();
    block.items.reserve(items);
    for (auto &e : band.elements) {
        if (e->visible)
            placeElement(block, *e, band.report(), scope, fs, stretched);
    }
    // Breaks from memos and subreports arrive unordered and may repeat. Those at or above the top,
    // or at or past the bottom, would divide nothing, so they are dropped.
    std::sort(block.breaks.begin(), block.breaks.end());
    block.breaks.erase(std::unique(block.breaks.begin(), block.breaks.end()), block.breaks.end());
    std::erase_if(block.breaks, [&](double b) { return b <= 0 || b >= block.height; });
    return block;
}

// First pass: what stretches, and by how much.
BandRenderer::Stretched BandRenderer::measure(Band &band, DataScope &scope,
                                              const FormatSettings &fs)
{
    const Report &owner = band.report();
    const double xOffset = 0;
    Stretched stretched;
    for (auto &e : band.elements) {
        if (!e->visible)
            continue;
        if (e->kind() == ElementKind::Memo) {
            auto &memo = static_cast<Memo &>(*e);
            // The text is formatted once here and stored for placement, so both passes use the
            // same value.
            QString text = memo.field.isEmpty()
                               ? memo.text
                               : fs.formatValue(scope.fieldValue(owner, memo.pipeline, memo.field),
                                                memo.displayFormat);
            if (memo.stretch) {
                Block scratch;
                // This measures into a throwaway block. Trace: 5 lines of 12 pt need 60 pt, so a
                // 40 pt memo gives a growth of 20 pt.
                const double needed = memoLines(scratch, memo, text, xOffset, false);
                stretched.grow = std::max(stretched.grow, needed - mmToPt(memo.height));
            }
            stretched.memoTexts.emplace_back(&memo, std::move(text));
        } else if (e->kind() == ElementKind::SubReport) {
            auto &sub = static_cast<SubReport &>(*e);
            // The subreport is rendered fully here, with its own rows, and the block is kept for
            // placement instead of being rendered twice.
            Block inner = scope.renderSubReport(sub, mmToPt(sub.width));
            stretched.grow = std::max(stretched.grow, inner.height - mmToPt(sub.height));
            stretched.subBlocks.emplace_back(&sub, std::move(inner));
        }
    }
    return stretched;
}

// Second pass: one visible element's items in the band's block.
void BandRenderer::placeElement(Block &block, Element &e, const Report &owner, DataScope &scope,
                                const FormatSettings &fs, Stretched &stretched)
{
    // Element positions are in millimetres from the band's top-left corner and are turned into
    // points here.
    const double xOffset = 0;
    const double grow = stretched.grow;
    const double left = xOffset + mmToPt(e.left);
    const double top = mmToPt(e.top);
    const double width = mmToPt(e.width);
    const double height = mmToPt(e.height);
    switch (e.kind()) {
    case ElementKind::Label: {
        const auto &label = static_cast<const Label &>(e);
        placeText(block, label, label.caption, xOffset);
        break;
    }
    case ElementKind::DBText: {
        const auto &field = static_cast<const DBText &>(e);
        const auto printed = fs.printValue(scope.fieldValue(owner, field.pipeline, field.field),
                                           field.displayFormat);
        placeText(block, field, printed.text, xOffset, printed.number);
        break;
    }
    case ElementKind::DBCalc: {
        const auto &calc = static_cast<const DBCalc &>(e);
        placeText(block, calc, fs.formatNumber(calc.value(), calc.displayFormat), xOffset, true);
        break;
    }
    case ElementKind::Variable: {
        const auto &var = static_cast<const Variable &>(e);
        const auto printed = fs.printValue(var.value, var.displayFormat);
        placeText(block, var, printed.text, xOffset, printed.number);
        break;
    }
    case ElementKind::SystemVariable:
        placeSystemValue(block, static_cast<const SystemVariable &>(e), scope, fs);
        break;
    case ElementKind::Line: {
        const auto &line = static_cast<const Line &>(e);
        const double w = line.weight;
        // Offsetting by half the weight makes the stroke run inward from the element's left or top
        // edge over its full weight. Only vertical lines stretch with the band; a horizontal
        // line's length is the element width.
        if (line.vertical) {
            const double h = height + (line.stretchWithBand ? grow : 0);
            block.items.push_back(LineItem{QPointF(left + w / 2, top),
                                           QPointF(left + w / 2, top + h), static_cast<float>(w),
                                           line.color.rgba()});
        } else {
            block.items.push_back(LineItem{QPointF(left, top + w / 2),
                                           QPointF(left + width, top + w / 2),
                                           static_cast<float>(w), line.color.rgba()});
        }
        break;
    }
    case ElementKind::Shape: {
        const auto &shape = static_cast<const Shape &>(e);
        // Invalid colours become 0, whose alpha is zero, so that fill or border is not painted.
        // With no border the weight is zero as well.
        const double h = height + (shape.stretchWithBand ? grow : 0);
        block.items.push_back(
            RectItem{QRectF(left, top, width, h), shape.fill.isValid() ? shape.fill.rgba() : 0u,
                     shape.border && shape.borderColor.isValid() ? shape.borderColor.rgba() : 0u,
                     shape.border ? static_cast<float>(shape.borderWeight) : 0.0f});
        break;
    }
    case ElementKind::Image: {
        const auto &image = static_cast<const Image &>(e);
        if (!image.picture.isNull()) {
            // one shared copy per picture state: pages repeat the same logo
            if (!lastImage_ || lastImage_->cacheKey() != image.picture.cacheKey())
                lastImage_ = std::make_shared<const QImage>(image.picture);
            block.items.push_back(ImageItem{QRectF(left, top, width, height), lastImage_});
        }
        break;
    }
    case ElementKind::Memo: {
        // measure stored memo texts in this same order, so the next entry belongs to this memo.
        const auto &[memo, text] = stretched.memoTexts[stretched.memoIndex++];
        memoLines(block, *memo, text, xOffset, true);
        break;
    }
    case ElementKind::SubReport: {
        Block &inner = stretched.subBlocks[stretched.subIndex++].second;
        // Pending page-count records hold item indexes, so the subreport's indexes shift by the
        // number of items already here. Items and breaks move by the element's position, while
        // pending boxes move only horizontally because they hold no vertical position.
        const size_t base = block.items.size();
        for (Item &item : inner.items) {
            moveItem(item, left, top);
            block.items.push_back(std::move(item));
        }
        for (PendingText p : inner.pending) {
            p.item += base;
            p.boxLeft += left;
            block.pending.push_back(p);
        }
        for (double b : inner.breaks)
            block.breaks.push_back(top + b);
        break;
    }
    }
}

void BandRenderer::placeSystemValue(Block &block, const SystemVariable &sys, DataScope &scope,
                                    const FormatSettings &fs)
{
    const double xOffset = 0;
    switch (sys.what) {
    case SystemValue::PrintDate:
        placeText(block, sys, fs.formatDate(scope.printTime().date()), xOffset);
        break;
    case SystemValue::PrintDateTime:
        placeText(block, sys,
                  fs.formatDate(scope.printTime().date()) + QLatin1Char(' ')
                      + scope.printTime().time().toString(fs.longTimeFormat),
                  xOffset);
        break;
    case SystemValue::PageNumber:
        placeText(block, sys, QString::number(scope.pageNumber()), xOffset);
        break;
    case SystemValue::PageCount: {
        // Known when generation ends; a placeholder holds the place.
        const int font = fontOf(sys);
        const double left = xOffset + mmToPt(sys.left);
        const double top = mmToPt(sys.top);
        PendingText p;
        // The index is taken before the placeholder is pushed, so it names that placeholder.
        p.item = block.items.size();
        p.fontId = font;
        p.boxLeft = left;
        p.boxWidth = mmToPt(sys.width);
        p.alignment = sys.alignment;
        p.what = sys.what;
        p.pageNumber = scope.pageNumber();
        // An empty string shaped in the element's font supplies the ascent, so the placeholder
        // sits on the baseline the count will use.
        const ShapedText &blank = texts_.shape(font, QString());
        block.items.push_back(
            TextItem{QPointF(left, top + blank.ascent), &blank, sys.color.rgba()});
        block.pending.push_back(p);
        break;
    }
    }
}

}  // namespace korva::report
