#pragma once
// BandRenderer: turns one band of the layout into a Block, running the
// band's before-print handlers first. Values come through a DataScope.
#include "platform/report/engine/internal/block.h"

#include <QDateTime>
#include <optional>
#include <unordered_map>

namespace korva::report {

class TextCache;

class DataScope {
public:
    virtual ~DataScope() = default;
    // A field of the row the owner report is on (pipeline "" = its main one).
    virtual QVariant fieldValue(const Report &owner, const QString &pipeline,
                                const QString &field) = 0;
    virtual int pageNumber() const = 0;
    virtual QDateTime printTime() const = 0;
    // Lays out a subreport completely (it runs its own traversal).
    virtual Block renderSubReport(SubReport &sub, double width) = 0;
};

class BandRenderer {
public:
    explicit BandRenderer(TextCache &texts) : texts_(texts) {}

    // nullopt when a handler hid the band (or it was hidden already).
    std::optional<Block> render(Band &band, DataScope &scope);
    // The text a text element prints for the current row.
    QString textOf(const TextElement &element, const Report &owner, DataScope &scope) const;

private:
    struct Stretched;
    Stretched measure(Band &band, DataScope &scope, const FormatSettings &fs);
    void placeElement(Block &block, Element &e, const Report &owner, DataScope &scope,
                      const FormatSettings &fs, Stretched &stretched);
    void placeSystemValue(Block &block, const SystemVariable &sys, DataScope &scope,
                          const FormatSettings &fs);
    int fontOf(const TextElement &element);
    void placeText(Block &block, const TextElement &element, const QString &text, double xOffset,
                   bool number = false);
    const ShapedText &fitNumber(const TextElement &element, const QString &text, double boxWidth);
    double memoLines(Block &block, const Memo &memo, const QString &text, double xOffset,
                     bool draw);

    struct ElementFont {
        FontSpec font;
        int id = 0;
        TextRef last;  // the whole text the element printed last
    };
    ElementFont &fontEntry(const TextElement &element);

    TextCache &texts_;
    std::shared_ptr<const QImage> lastImage_;
    // The font id of each text element printed so far, kept with the font it
    // was made from (a handler that changes the font gets the new one), and
    // the last text it printed.
    std::unordered_map<const TextElement *, ElementFont> fonts_;
};

}  // namespace korva::report
