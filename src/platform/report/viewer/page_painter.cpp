/*
 * Turns generated pages into drawing on a QPainter and builds three outputs on it: an image at a
 * resolution, a PDF file through pdf::Writer, and a print job. paintPage works in page points and
 * leaves the scale to its caller, so renderPage and printDocument each set dots-per-inch / 72
 * first. writePdf and printDocument call Document::requireComplete before any output starts, so a
 * failed or stopped generation throws instead of writing partial pages.
 */
#include "platform/report/viewer/page_painter.h"

#include "platform/report/engine/layout.h"
#include "platform/report/pdf/internal/pdf_writer.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace korva::report {

namespace {

// QPageSize gets the portrait form and the orientation is set apart: 842 x 595 points becomes a
// 595 x 842 size with Landscape. FuzzyMatch lets a size close to a standard paper take that
// paper's identity. Zero margins, together with setFullPage, put page point 0,0 on the paper
// corner.
QPageLayout layoutFor(QSizeF pagePoints)
{
    const bool landscape = pagePoints.width() > pagePoints.height();
    const QSizeF portrait = landscape ? pagePoints.transposed() : pagePoints;
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// QPainter::begin has already opened the first page, so newPage is only called before the second
// and later pages. save/restore keeps each page's scale from compounding onto the next.
void paintPages(QPainter &painter, const Document &document, const std::vector<int> &pages,
                double scale, const std::function<bool()> &newPage)
{
    bool first = true;
    for (int index : pages) {
        if (!first && !newPage())
            throw ReportError("the output device refused a new page");
        first = false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, document.page(index));
        painter.restore();
    }
}

}  // namespace

void paintPage(QPainter &painter, const Page &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The text pen is changed only when the colour differs from the last text item; line and rect
    // items set their own pens and clear penSet, so the next text item sets its colour again.
    QRgb penColor = 0;
    bool penSet = false;
    for (const Item &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (t->text->run.glyphIndexes().isEmpty())
                continue;
            if (!penSet || penColor != t->color) {
                painter.setPen(QColor::fromRgba(t->color));
                penColor = t->color;
                penSet = true;
            }
            painter.drawGlyphRun(t->origin, t->text->run);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(QColor::fromRgba(l->color), l->weight, Qt::SolidLine, Qt::FlatCap));
            penSet = false;
            painter.drawLine(l->from, l->to);
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            if (qAlpha(r->fill) != 0)
                painter.fillRect(r->rect, QColor::fromRgba(r->fill));
            if (qAlpha(r->border) != 0 && r->borderWeight > 0) {
                painter.setPen(QPen(QColor::fromRgba(r->border), r->borderWeight));
                painter.setBrush(Qt::NoBrush);
                penSet = false;
                // The stroke is centred on the path, so insetting by half the weight keeps the
                // border inside rect: weight 2 on a 0,0 100 x 50 rect strokes the rect 1,1 98 x
                // 48.
                const double h = r->borderWeight / 2;
                painter.drawRect(r->rect.adjusted(h, h, -h, -h));
            }
        } else if (const auto *i = std::get_if<ImageItem>(&item)) {
            if (i->image)
                painter.drawImage(i->rect, *i->image);
        }
    }
    painter.restore();
}

QImage renderPage(const Page &page, double dpi)
{
    // dpi 144 gives scale 2, so an A4 page of 595.3 x 841.9 points becomes qCeil(1190.6) x
    // qCeil(1683.8) = 1191 x 1684 pixels.
    const double scale = dpi / 72.0;
    QImage image(qCeil(page.size.width() * scale), qCeil(page.size.height() * scale),
                 QImage::Format_RGB32);
    // paintPage paints no background, so the image is filled white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}

void writePdf(const Document &document, const QString &fileName)
{
    document.requireComplete();
    pdf::Writer writer(fileName, document.texts(), document.title());
    for (int i = 0; i < document.pageCount(); ++i)
        writer.addPage(document.page(i));
    writer.finish();
}

void printDocument(const Document &document, QPrinter &printer)
{
    document.requireComplete();
    std::vector<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    for (int i = 0; i < document.pageCount(); ++i) {
        // Printer ranges count from 1 and document pages from 0; an empty range selects every
        // page.
        if (ranges.isEmpty() || ranges.contains(i + 1))
            pages.push_back(i);
    }
    // A range that matches no page ends here, before any print job is started.
    if (pages.empty())
        return;
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(document.pageSize()));
    // A document name already set on the printer is kept; the title only fills an empty one.
    if (printer.docName().isEmpty())
        printer.setDocName(document.title());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError("the printer could not start printing");
    // Maps page points to printer dots: a resolution of 600 gives a scale of about 8.33.
    paintPages(painter, document, pages, printer.resolution() / 72.0,
               [&] { return printer.newPage(); });
    painter.end();
}

}  // namespace korva::report
