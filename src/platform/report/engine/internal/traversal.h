#pragma once
// Traversal: walks one report's (or subreport's) main pipeline row by row
// and hands its bands to a Sink in band order: title, group headers, detail,
// group footers (innermost first), summary. It keeps the sums, the break
// values and the headers of the open groups. Internal to the generator.
#include "platform/report/engine/internal/band_renderer.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace korva::report {

class Traversal {
public:
    Traversal(Report &report, Sink &sink, BandRenderer &renderer, DataScope &scope);

    // Runs the report's before-print handlers, resets its sums and moves its
    // pipeline to the first row; prints the title when there are rows.
    void begin();
    bool hasRows() const { return hasRows_; }
    bool atEnd() const { return atEnd_; }
    // One row: footers of the groups it closes, headers of those it opens,
    // then the detail.
    void stepRow();
    // Footers of the open groups, then the summary.
    void end();

    Report &report() const { return report_; }
    bool ownsPipeline(const QString &name) const;
    // A field of the row the bands being printed belong to.
    QVariant rowValue(const QString &field) const;
    int rowsDone() const { return rowsDone_; }

private:
    QVariant breakValue(size_t group);
    int columnOf(const QString &field) const;  // -1 when the pipeline has no such field
    void openGroups(size_t from);
    void closeGroups(size_t from);
    void accumulate();
    void placeBand(Band &band, BlockRole role, size_t headerLevel = SIZE_MAX);
    void rebuildHeaderStack();

    Report &report_;
    Sink &sink_;
    BandRenderer &renderer_;
    DataScope &scope_;

    QStringList fields_;
    QHash<QString, int> fieldIndex_;  // upper-case name -> column (the first of that name)
    // Names as the elements spell them -> column, so that a row's values are
    // found without upper-casing the name each time.
    mutable QHash<QString, int> spelledIndex_;
    std::vector<int> breakColumns_;  // per group: the break field's column, -1 for an element
    std::vector<const TextElement *> breakElements_;  // per group: its break element, if any
    std::vector<QVariant> current_;
    std::vector<QVariant> previous_;
    const std::vector<QVariant> *active_ = &current_;

    std::vector<DBCalc *> sums_;
    std::vector<int> sumResetLevel_;  // -1: whole report
    std::vector<QVariant> breakValues_;
    std::vector<QVariant> rowBreaks_;  // the break values of the row being stepped
    std::vector<bool> keptTogether_;
    std::vector<std::shared_ptr<const Block>> headerByLevel_;
    std::shared_ptr<const HeaderStack> headers_;

    bool hasRows_ = false;
    bool atEnd_ = false;
    bool firstRow_ = true;
    bool singlePass_ = false;  // no pipeline: the bands print once
    int rowsDone_ = 0;
};

}  // namespace korva::report
