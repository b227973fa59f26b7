#pragma once
// Writes display-list pages straight into a PDF file: one content stream
// per page, text as strings of embedded subset fonts (one text object per
// run of strings, each placed relative to the one before), images once
// however many pages show them. Pages go to the file as they are added.
#include "platform/report/engine/display_list.h"
#include "platform/report/pdf/internal/pdf_file.h"
#include "platform/report/pdf/internal/pdf_fonts.h"

#include <QPainterPath>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korva::report {
class TextCache;
}

namespace korva::report::pdf {

class NumberCache;

// What a page's content refers to, settled on the thread that shapes the
// report's text: its strings' encodings (kept with the strings), the
// outlines of glyphs that cannot be embedded, the numbers of its objects
// (reserved in file order) and the pictures first shown on it. Writing the
// page from its plan needs no font, so it can run on another thread.
struct PagePlan {
    int contents = 0;
    int page = 0;
    std::vector<int> pageCountForms;  // per page-count text, in item order
    struct NewImage {
        std::shared_ptr<const QImage> image;
        int number = 0;
        int mask = 0;  // 0: no alpha channel
    };
    std::vector<NewImage> newImages;                  // written before the content, in item order
    std::vector<int> images;                          // per picture, in item order
    std::vector<std::vector<QPainterPath>> outlines;  // per outlined text, in item order
};

class Writer {
public:
    // Throws ReportError when the file cannot be created.
    Writer(const QString &fileName, const TextCache &texts, const QString &title);
    ~Writer();
    void addPage(const Page &page) { writePage(page, planPage(page)); }
    // addPage in two halves: planPage on the thread that makes the page's
    // strings, then writePage with that plan on any one thread, page after
    // page in the order they were planned.
    PagePlan planPage(const Page &page);
    void writePage(const Page &page, const PagePlan &plan);
    // Pages added before their generation ended show its page count from a
    // form per distinct box, written here once the count (the pages added)
    // is known; `shape` shapes it in a font. Call before finish() then.
    using Shaper = std::function<const ShapedText &(int fontId, const QString &text)>;
    void writePageCount(const Shaper &shape);
    // Fonts, page tree and cross references; throws ReportError on a write error.
    void finish();

private:
    int imageObject(const std::shared_ptr<const QImage> &image, PagePlan &plan);
    void writeImage(const PagePlan::NewImage &image);
    int pageCountForm(const PageCountText &text, QRgb color);

    File file_;
    const TextCache &texts_;
    Fonts fonts_;
    QString title_;
    int catalog_, pages_, info_, resources_;
    std::vector<int> pageObjects_;
    std::unordered_map<qint64, int> images_;  // by QImage::cacheKey
    struct PageCountForm {
        PageCountText box;  // its font, width and alignment
        QRgb color;
        int object;
    };
    std::vector<PageCountForm> pageCountForms_;
    ByteBuffer content_;                    // the page being written
    std::unique_ptr<NumberCache> numbers_;  // formatted numbers, by value
};

}  // namespace korva::report::pdf
