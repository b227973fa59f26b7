/*
 * Turns laid-out report pages into PDF objects and content streams, written through File. Pages
 * pass through two steps: planPage reserves every object number a page needs (new images,
 * page-count forms, content, page) and gathers glyph outlines for faces that cannot be embedded.
 * writePage then emits the page's images, its operator stream and its page dictionary from that
 * plan, taking the plan's lists in the same item order. After the last page, writePageCount fills
 * in the page-count forms with the final count, and finish writes the fonts, the shared resources,
 * the page tree, the catalog and the info dictionary.
 */
#include "platform/report/pdf/internal/pdf_writer.h"

#include "platform/report/engine/text_cache.h"

#include <QDateTime>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <bit>

namespace korva::report::pdf {

// Numbers as appendNumber writes them, remembered by value: the rows of a
// report repeat the same offsets, widths and colours page after page.
class NumberCache {
public:
    // Writes v as appendNumber would, reusing the bytes kept for an earlier identical (v,
    // decimals) pair instead of formatting again.
    void append(ByteBuffer &out, double v, int decimals)
    {
        const auto bits = std::bit_cast<quint64>(v);
        const quint64 key = bits ^ static_cast<quint64>(decimals);
        // The key is multiplied by a constant and its top kBits bits pick one of 256 slots;
        // different values can share a slot, so each hit is checked against the full bits and
        // decimals.
        Slot &slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        // length 0 marks an unused slot, so a value that formats to nothing is never taken as
        // cached.
        if (slot.length > 0 && slot.bits == bits && slot.decimals == decimals) {
            out.append(slot.text.data(), slot.length);
            return;
        }
        const size_t at = out.size();
        appendNumber(out, v, decimals);
        const size_t length = out.size() - at;
        // Text that does not fit the 24-byte slot is written but not kept; otherwise the slot is
        // overwritten, so the last value to land in it wins.
        if (length <= slot.text.size()) {
            slot.bits = bits;
            slot.decimals = decimals;
            slot.length = length;
            std::copy_n(out.data() + at, length, slot.text.data());
        }
    }

private:
    static constexpr int kBits = 8;
    struct Slot {
        quint64 bits = 0;
        int decimals = 0;
        size_t length = 0;  // 0: empty
        std::array<char, 24> text{};
    };
    std::array<Slot, 1 << kBits> slots_{};
};

namespace {

// The graphics state a content stream has set, so that each operator is
// written only when its value changes.
class Content {
public:
    // pageHeight flips y, since Qt's y grows downwards and PDF's grows upwards from the bottom.
    Content(ByteBuffer &out, double pageHeight, NumberCache &numbers)
        : out_(out), height_(pageHeight), numbers_(numbers)
    {
    }

    // Each number is followed by a space so the operator can be appended directly.
    void number(double v, int decimals = 2)
    {
        numbers_.append(out_, v, decimals);
        out_.append(' ');
    }
    // With pageHeight 842, the Qt point (50, 100) is written as "50 742 ".
    void point(QPointF p)
    {
        number(p.x());
        number(height_ - p.y());
    }
    void fill(QRgb c)
    {
        if (fillSet_ && c == fill_)
            return;
        color(c);
        out_.append("rg\n");
        fill_ = c;
        fillSet_ = true;
    }
    void stroke(QRgb c)
    {
        if (strokeSet_ && c == stroke_)
            return;
        color(c);
        out_.append("RG\n");
        stroke_ = c;
        strokeSet_ = true;
    }
    // The same cap value is written as both line cap (J) and line join (j); each is emitted only
    // when it differs from the last value written.
    void pen(double weight, int cap)
    {
        if (weight != weight_) {
            number(weight);
            out_.append("w\n");
            weight_ = weight;
        }
        if (cap != cap_) {
            out_.appendInteger(cap).append(" J ");
            out_.appendInteger(cap).append(" j\n");
            cap_ = cap;
        }
    }

    // Text: one text object for consecutive strings, each moved from the
    // one before, so rows of the same shape repeat the same bytes.
    void text(const TextItem &t, const EncodedText &e)
    {
        // BT resets the text position to the origin, so the tracked x_ and y_ restart at 0.
        if (!inText_) {
            out_.append("BT\n");
            inText_ = true;
            x_ = y_ = 0;
        }
        // face_ starts at -2, which no encoded face has, so the first string always selects its
        // font.
        if (e.face != face_ || e.size != size_) {
            // Font resource names are /F followed by face + 1.
            out_.append("/F").appendInteger(e.face + 1).append(' ');
            number(e.size);
            out_.append("Tf\n");
            face_ = e.face;
            size_ = e.size;
        }
        fill(t.color);
        // Offsets are rounded to hundredths before being added to x_ and y_, so the tracked
        // position equals what was written. With origins at x 10.004 and then 20.004, both moves
        // are written as "10", and later rows repeat the same bytes.
        const double dx = rounded(t.origin.x() - x_);
        const double dy = rounded(height_ - t.origin.y() - y_);
        number(dx);
        number(dy);
        out_.append("Td ").append(e.show).append('\n');
        x_ += dx;
        y_ += dy;
    }
    // Safe to call outside a text object; it then writes nothing.
    void endText()
    {
        if (inText_)
            out_.append("ET\n");
        inText_ = false;
    }
    // Glyphs of a face that cannot be embedded, as filled outlines.
    void outlines(const TextItem &t, const std::vector<QPainterPath> &paths)
    {
        // Path operators cannot appear inside a text object, so any open one is closed first.
        endText();
        fill(t.color);
        for (const QPainterPath &path : paths) {
            for (int k = 0; k < path.elementCount(); ++k) {
                const QPainterPath::Element el = path.elementAt(k);
                point(el);
                // A curveTo element holds the first control point; the next two elements are the
                // second control point and the end point, which is why k skips two.
                if (el.isMoveTo())
                    out_.append("m\n");
                else if (el.isLineTo())
                    out_.append("l\n");
                else if (el.isCurveTo()) {
                    point(path.elementAt(k + 1));
                    point(path.elementAt(k + 2));
                    out_.append("c\n");
                    k += 2;
                }
            }
        }
        // A single fill paints the outlines of every glyph of the text.
        out_.append("f\n");
    }

private:
    static double rounded(double v) { return std::round(v * 100) / 100; }
    // Writes red, green and blue as fractions of 1 with three decimals; the alpha of c is not
    // written.
    void color(QRgb c)
    {
        number(qRed(c) / 255.0, 3);
        number(qGreen(c) / 255.0, 3);
        number(qBlue(c) / 255.0, 3);
    }

    ByteBuffer &out_;
    double height_;
    NumberCache &numbers_;
    // True between BT and ET; text() and endText() keep it in step with the stream.
    bool inText_ = false;
    double x_ = 0, y_ = 0;
    int face_ = -2;
    double size_ = 0;
    bool fillSet_ = false, strokeSet_ = false;
    QRgb fill_ = 0, stroke_ = 0;
    double weight_ = 1;
    int cap_ = 0;
};

// The outlines of a text's glyphs where the page shows them, read from its
// font (on the thread that owns the font).
std::vector<QPainterPath> glyphOutlines(const TextItem &t, const QRawFont &font)
{
    // Each glyph's path is moved by the text's origin plus its own position, and glyphs are taken
    // only as far as the shorter of the two lists.
    std::vector<QPainterPath> paths;
    const QList<quint32> glyphs = t.text->run.glyphIndexes();
    const QList<QPointF> positions = t.text->run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        paths.push_back(font.pathForGlyph(glyphs[i]).translated(t.origin + positions[i]));
    return paths;
}

}  // namespace

// The first four reserved numbers (1 to 4) go to the catalog, the page tree, the info dictionary
// and the resources shared by every page and form; finish writes them.
Writer::Writer(const QString &fileName, const TextCache &texts, const QString &title)
    : file_(fileName), texts_(texts), fonts_(file_), title_(title),
      numbers_(std::make_unique<NumberCache>())
{
    catalog_ = file_.reserve();
    pages_ = file_.reserve();
    info_ = file_.reserve();
    resources_ = file_.reserve();
}

Writer::~Writer() = default;

// Images are shared by cacheKey, so an image drawn on many pages is written once. A new one is
// added to plan.newImages for writePage to write, with its soft mask reserved first when it has
// alpha.
int Writer::imageObject(const std::shared_ptr<const QImage> &image, PagePlan &plan)
{
    auto known = images_.find(image->cacheKey());
    if (known != images_.end())
        return known->second;
    // Mask 0 means no mask, since reserve never returns 0.
    PagePlan::NewImage made{image, 0, 0};
    if (image->hasAlphaChannel())
        made.mask = file_.reserve();
    made.number = file_.reserve();
    images_.emplace(image->cacheKey(), made.number);
    plan.newImages.push_back(made);
    return made.number;
}

void Writer::writeImage(const PagePlan::NewImage &made)
{
    const QImage &image = *made.image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(static_cast<qsizetype>(rgb.width()) * rgb.height() * 3);
    // Rows are copied one at a time, width × 3 bytes each, because scanlines can carry padding at
    // their end.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    const QByteArray size = " /Width " + QByteArray::number(rgb.width()) + " /Height "
                            + QByteArray::number(rgb.height()) + " /BitsPerComponent 8";
    QByteArray entries = " /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size;
    if (made.mask != 0) {
        // The alpha channel becomes a separate DeviceGray image, linked through /SMask.
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray mask;
        for (int y = 0; y < alpha.height(); ++y)
            mask.append(reinterpret_cast<const char *>(alpha.constScanLine(y)), alpha.width());
        file_.writeStream(made.mask,
                          " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size, mask);
        entries.append(" /SMask ").append(reference(made.mask));
    }
    file_.writeStream(made.number, entries, pixels);
}

int Writer::pageCountForm(const PageCountText &text, QRgb color)
{
    // Forms are shared by font, alignment, box width and colour. boxLeft is not compared, because
    // each page places the form with its own translation.
    for (const PageCountForm &form : pageCountForms_) {
        if (form.box.fontId == text.fontId && form.box.alignment == text.alignment
            && form.box.boxWidth == text.boxWidth && form.color == color)
            return form.object;
    }
    pageCountForms_.push_back(PageCountForm{text, color, file_.reserve()});
    return pageCountForms_.back().object;
}

// Runs once every page has been planned, so pageObjects_.size() is the final page count. Each
// form's stream is written only now, though pages have referred to it since planning.
void Writer::writePageCount(const Shaper &shape)
{
    const QString count = QString::number(pageObjects_.size());
    for (const PageCountForm &form : pageCountForms_) {
        // In the form's space the box starts at 0 on the baseline.
        const ShapedText &shaped = shape(form.box.fontId, count);
        PageCountText box = form.box;
        box.boxLeft = 0;
        // boxLeft is set to 0 so that pageCountLeft gives the text's x inside the form's own
        // space.
        const TextItem item{QPointF(pageCountLeft(box, shaped.width), 0), &shaped, form.color};
        ByteBuffer content;
        // A height of 0 makes point() write -y, which puts an origin on baseline 0 at y 0.
        Content c(content, 0, *numbers_);
        const EncodedText &e = fonts_.encode(shaped, texts_);
        if (e.face < 0)
            c.outlines(item, glyphOutlines(item, texts_.rawFont(shaped.fontId)));
        else
            c.text(item, e);
        c.endText();
        // The BBox reaches ascent + descent beyond the text and the box on every side, so no glyph
        // is clipped.
        const double margin = shaped.ascent + shaped.descent;
        QByteArray entries(" /Type /XObject /Subtype /Form /BBox [");
        for (double v : {std::min(0.0, item.origin.x()) - margin, -margin,
                         std::max(box.boxWidth, item.origin.x() + shaped.width) + margin, margin}) {
            appendNumber(entries, v);
            entries.append(' ');
        }
        entries.append("] /Resources ").append(reference(resources_));
        file_.writeStream(form.object, entries, content.toByteArray());
    }
}

namespace {

const PageCountText *pageCountOf(const Page &page, size_t index)
{
    // Returns the page-count entry that belongs to item index, or null for ordinary text.
    const auto count = std::find_if(page.pageCounts.begin(), page.pageCounts.end(),
                                    [&](const PageCountText &p) { return p.item == index; });
    return count == page.pageCounts.end() ? nullptr : &*count;
}

}  // namespace

// Object numbers are reserved here, in the order the page's items ask for
// them, so the file is the same whichever thread writes the page.
PagePlan Writer::planPage(const Page &page)
{
    // Planning runs on one thread in page order, and this loop's order matters: writePage reads
    // plan.pageCountForms, plan.outlines and plan.images with cursors, in the same item order and
    // under the same conditions used here.
    PagePlan plan;
    for (size_t index = 0; index < page.items.size(); ++index) {
        const Item &item = page.items[index];
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (const PageCountText *count = pageCountOf(page, index)) {
                plan.pageCountForms.push_back(pageCountForm(*count, t->color));
                continue;
            }
            // Encoding here records the result on the shaped text, where writePage reads it.
            const EncodedText &e = fonts_.encode(*t->text, texts_);
            if (!e.blank && e.face < 0)
                plan.outlines.push_back(glyphOutlines(*t, texts_.rawFont(t->text->fontId)));
        } else if (const auto *i = std::get_if<ImageItem>(&item)) {
            if (i->image && !i->image->isNull())
                plan.images.push_back(imageObject(i->image, plan));
        }
    }
    // The content stream and the page are numbered after the page's images and forms.
    plan.contents = file_.reserve();
    plan.page = file_.reserve();
    // pageObjects_ gives the order of the pages in the page tree.
    pageObjects_.push_back(plan.page);
    return plan;
}

void Writer::writePage(const Page &page, const PagePlan &plan)
{
    // Only images new to this page are written; images that were shared keep the objects already
    // written.
    for (const PagePlan::NewImage &image : plan.newImages)
        writeImage(image);
    size_t counts = 0;
    size_t images = 0;
    size_t outlined = 0;
    // content_ is reused from page to page and cleared, so its allocation carries over.
    content_.clear();
    Content c(content_, page.size.height(), *numbers_);
    for (size_t index = 0; index < page.items.size(); ++index) {
        const Item &item = page.items[index];
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (const PageCountText *count = pageCountOf(page, index)) {
                c.endText();
                // The form is drawn translated to the box's left edge and the text's baseline; the
                // count is not known yet.
                content_.append("q 1 0 0 1 ");
                c.point(QPointF(count->boxLeft, t->origin.y()));
                content_.append("cm /Pc")
                    .appendInteger(plan.pageCountForms.at(counts++))
                    .append(" Do Q\n");
                continue;
            }
            const EncodedText &e = t->text->encoded;  // made by planPage
            if (e.blank)
                continue;
            if (e.face < 0)
                c.outlines(*t, plan.outlines.at(outlined++));
            else
                c.text(*t, e);
            continue;
        }
        // Lines, rectangles and images cannot be drawn inside a text object.
        c.endText();
        if (const auto *l = std::get_if<LineItem>(&item)) {
            c.stroke(l->color);
            c.pen(l->weight, 0);
            c.point(l->from);
            content_.append("m ");
            c.point(l->to);
            content_.append("l S\n");
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            const QRectF &rect = r->rect;
            // A fill or border with zero alpha is skipped; any other alpha is drawn opaque.
            if (qAlpha(r->fill) != 0) {
                c.fill(r->fill);
                c.point(rect.bottomLeft());
                // re takes the lower-left corner, which is Qt's bottomLeft once y is flipped,
                // followed by width and height.
                c.number(rect.width());
                c.number(rect.height());
                content_.append("re f\n");
            }
            if (qAlpha(r->border) != 0 && r->borderWeight > 0) {
                // The outline lies inside the box, as the painter draws it.
                const double h = r->borderWeight / 2.0;
                // With weight 2, the rectangle (0, 0, 100, 50) is stroked as (1, 1, 98, 48).
                const QRectF inner = rect.adjusted(h, h, -h, -h);
                c.stroke(r->border);
                c.pen(r->borderWeight, 2);
                c.point(inner.bottomLeft());
                c.number(inner.width());
                c.number(inner.height());
                content_.append("re S\n");
            }
        } else if (const auto *i = std::get_if<ImageItem>(&item)) {
            // Same condition as planPage, so the image cursor stays in step.
            if (!i->image || i->image->isNull())
                continue;
            // The matrix scales the unit square of the image to the rect's size and moves it to
            // the rect's lower-left corner.
            content_.append("q ");
            c.number(i->rect.width());
            content_.append("0 0 ");
            c.number(i->rect.height());
            c.point(i->rect.bottomLeft());
            content_.append("cm /Im").appendInteger(plan.images.at(images++)).append(" Do Q\n");
        }
    }
    c.endText();

    file_.writeStream(plan.contents, {}, content_.toByteArray());
    QByteArray dict("<< /Type /Page /Parent ");
    dict.append(reference(pages_)).append(" /MediaBox [0 0 ");
    appendNumber(dict, page.size.width());
    dict.append(' ');
    appendNumber(dict, page.size.height());
    dict.append("] /Resources ").append(reference(resources_));
    dict.append(" /Contents ").append(reference(plan.contents)).append(" >>");
    file_.writeObject(plan.page, dict);
}

void Writer::finish()
{
    // Fonts are written first so the resources can list them.
    fonts_.writeAll();
    QByteArray resources("<< /Font << ");
    resources.append(fonts_.resources()).append(">> /XObject << ");
    // XObject names carry the object number, which is why pages could name images and forms before
    // this dictionary existed.
    for (const auto &image : images_)
        resources.append("/Im")
            .append(QByteArray::number(image.second))
            .append(' ')
            .append(reference(image.second) + ' ');
    for (const PageCountForm &form : pageCountForms_)
        resources.append("/Pc")
            .append(QByteArray::number(form.object))
            .append(' ')
            .append(reference(form.object) + ' ');
    resources.append(">> >>");
    file_.writeObject(resources_, resources);

    QByteArray kids("<< /Type /Pages /Kids [");
    for (int p : pageObjects_)
        kids.append(reference(p)).append(' ');
    kids.append("] /Count ").append(QByteArray::number(pageObjects_.size())).append(" >>");
    file_.writeObject(pages_, kids);
    file_.writeObject(catalog_, "<< /Type /Catalog /Pages " + reference(pages_) + " >>");
    // The creation date is the current UTC time.
    file_.writeObject(
        info_,
        "<< /Title " + textString(title_)
            + " /Creator (korva) /Producer "
              "(korva) /CreationDate (D:"
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
            + "Z) >>");
    // Writes the cross-reference table and the trailer; this throws if any reserved object was
    // never written.
    file_.finish(catalog_, info_);
}

}  // namespace korva::report::pdf
