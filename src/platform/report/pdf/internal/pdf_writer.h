#pragma once
// Writes display-list pages straight into a PDF file: one content stream
// per page, text as strings of embedded subset fonts (one text object per
// run of strings, each placed relative to the one before), images once
// however many pages show them. Pages go to the file as they are added.
#include "platform/report/engine/display_list.h"
#include "platform/report/pdf/internal/pdf_file.h"
#include "platform/report/pdf/internal/pdf_fonts.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korva::report {
class TextCache;
}

namespace korva::report::pdf {

class NumberCache;

class Writer {
public:
    // Throws ReportError when the file cannot be created.
    Writer(const QString &fileName, const TextCache &texts, const QString &title);
    ~Writer();
    void addPage(const Page &page);
    // Pages added before their generation ended show its page count from a
    // form per distinct box, written here once the count (the pages added)
    // is known; `shape` shapes it in a font. Call before finish() then.
    using Shaper = std::function<const ShapedText &(int fontId, const QString &text)>;
    void writePageCount(const Shaper &shape);
    // Fonts, page tree and cross references; throws ReportError on a write error.
    void finish();

private:
    int imageObject(const QImage &image);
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
