/*
 * Walks a report's pipeline row by row and places its bands into a Sink. begin() must run first,
 * then stepRow() once per row (it returns at once past the end), then end(). Each step copies the
 * row, compares every group's break value with the stored one, and closes the groups from the
 * first changed level while the previous row is active. It then opens them again, adds the row to
 * the sums and places the detail band. Headers of groups marked for reprinting are kept per level,
 * and every placed block shares a fresh HeaderStack snapshot of them.
 */
#include "platform/report/engine/internal/traversal.h"

#include "platform/report/engine/pipeline.h"

namespace korva::report {

namespace {

void collectSums(Band &band, std::vector<DBCalc *> &out)
{
    for (auto &e : band.elements) {
        if (e->kind() == ElementKind::DBCalc)
            out.push_back(static_cast<DBCalc *>(e.get()));
    }
}

}  // namespace

Traversal::Traversal(Report &report, Sink &sink, BandRenderer &renderer, DataScope &scope)
    : report_(report), sink_(sink), renderer_(renderer), scope_(scope),
      headers_(std::make_shared<HeaderStack>())
{
    for (Band *band : report_.bands())
        collectSums(*band, sums_);
    for (DBCalc *sum : sums_) {
        // Level -1 means no group resets the sum; only begin() clears it.
        int level = -1;
        if (!sum->resetGroup.isEmpty()) {
            level = report_.groupIndex(sum->resetGroup);
            if (level < 0)
                throw ReportError("sum " + sum->name.toStdString() + ": no group named "
                                  + sum->resetGroup.toStdString());
        }
        sumResetLevel_.push_back(level);
    }
    for (const auto &group : report_.groups) {
        if (group->breakField.isEmpty() && group->breakElement.isEmpty())
            throw ReportError("group " + group->name.toStdString() + " has no break field");
        if (!group->breakElement.isEmpty() && !report_.find<TextElement>(group->breakElement))
            throw ReportError("group " + group->name.toStdString() + ": no element named "
                              + group->breakElement.toStdString());
    }
    // Each group level gets one slot for its last break value, its open keep-together state and
    // its kept header.
    const size_t n = report_.groups.size();
    breakValues_.resize(n);
    keptTogether_.assign(n, false);
    headerByLevel_.resize(n);
}

void Traversal::begin()
{
    for (auto &handler : report_.beforePrint)
        handler();
    breakElements_.clear();
    for (const auto &group : report_.groups)
        breakElements_.push_back(group->breakElement.isEmpty()
                                     ? nullptr
                                     : report_.find<TextElement>(group->breakElement));
    for (DBCalc *sum : sums_)
        sum->total_ = 0;
    Pipeline *pipeline = report_.pipeline();
    if (pipeline) {
        fields_ = pipeline->fieldNames();
        fieldIndex_.clear();
        spelledIndex_.clear();
        for (qsizetype i = 0; i < fields_.size(); ++i) {
            // Names are indexed upper-cased for case-blind lookup; of two names that differ only
            // in case, the first column wins.
            const QString key = fields_[i].toUpper();
            if (!fieldIndex_.contains(key))
                fieldIndex_.insert(key, static_cast<int>(i));
        }
        breakColumns_.clear();
        // A group that breaks on an element gets -1, since its value is rendered text, not a
        // column.
        for (const auto &group : report_.groups)
            breakColumns_.push_back(group->breakElement.isEmpty() ? columnOf(group->breakField)
                                                                  : -1);
        pipeline->first();
        hasRows_ = !pipeline->eof();
    } else {
        singlePass_ = true;
        hasRows_ = true;
    }
    atEnd_ = !hasRows_;
    // The title is placed only when a row exists; with an empty pipeline, stepRow() and end()
    // place nothing either.
    if (hasRows_)
        placeBand(report_.title, BlockRole::Other);
}

bool Traversal::ownsPipeline(const QString &name) const
{
    const Pipeline *p = report_.pipeline();
    return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
}

QVariant Traversal::rowValue(const QString &field) const
{
    if (singlePass_)
        throw ReportError("field " + field.toStdString() + ": report " + report_.name.toStdString()
                          + " has no pipeline");
    const int column = columnOf(field);
    if (column < 0)
        throw ReportError("pipeline " + report_.pipeline()->name().toStdString() + " has no field "
                          + field.toStdString());
    const auto &row = *active_;
    return static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : QVariant();
}

int Traversal::columnOf(const QString &field) const
{
    // Spellings already seen are answered as typed, which spares the upper-casing: "Amount" is
    // upper-cased once, then found directly.
    const auto spelled = spelledIndex_.constFind(field);
    if (spelled != spelledIndex_.constEnd())
        return spelled.value();
    const auto it = fieldIndex_.constFind(field.toUpper());
    if (it == fieldIndex_.constEnd())
        return -1;
    spelledIndex_.insert(field, it.value());
    return it.value();
}

QVariant Traversal::breakValue(size_t g)
{
    const Group &group = *report_.groups[g];
    if (!group.breakElement.isEmpty()) {
        // When the slot from begin() is empty or missing, the element is searched by name.
        const TextElement *element = g < breakElements_.size() && breakElements_[g]
                                         ? breakElements_[g]
                                         : report_.find<TextElement>(group.breakElement);
        return renderer_.textOf(*element, report_, scope_);
    }
    const int column = g < breakColumns_.size() ? breakColumns_[g] : -1;
    // The fast path reads the column from the active row; otherwise rowValue() resolves the name,
    // and it throws for a report without a pipeline or an unknown field.
    if (column >= 0 && !singlePass_ && static_cast<size_t>(column) < active_->size())
        return (*active_)[static_cast<size_t>(column)];
    return rowValue(group.breakField);
}

void Traversal::rebuildHeaderStack()
{
    // A new stack is built each time, so blocks already placed keep their snapshot; levels without
    // a kept header are skipped, outer levels first.
    auto stack = std::make_shared<HeaderStack>();
    stack->reserve(headerByLevel_.size());
    for (const auto &h : headerByLevel_) {
        if (h)
            stack->push_back(h);
    }
    headers_ = std::move(stack);
}

void Traversal::placeBand(Band &band, BlockRole role, size_t headerLevel)
{
    std::optional<Block> block = renderer_.render(band, scope_);
    // A band the renderer skips leaves no block and keeps no header.
    if (!block)
        return;
    block->openHeaders = headers_;
    block->role = role;
    // headerLevel SIZE_MAX marks a band that is no group header. The kept copy drops its stack and
    // its breaks, so a reprint carries neither.
    if (headerLevel != SIZE_MAX && report_.groups[headerLevel]->reprintHeader) {
        auto copy = std::make_shared<Block>(*block);
        copy->openHeaders.reset();
        copy->breaks.clear();
        headerByLevel_[headerLevel] = std::move(copy);
    }
    sink_.place(std::move(*block));
}

void Traversal::openGroups(size_t from)
{
    for (size_t g = from; g < report_.groups.size(); ++g) {
        Group &group = *report_.groups[g];
        // No page break comes before the first row, so the report does not open with one.
        if (group.newPage && !firstRow_)
            sink_.pageBreak();
        // Sums tied to this level restart as the group opens, before the row that opened it is
        // added.
        for (size_t i = 0; i < sums_.size(); ++i) {
            if (sumResetLevel_[i] == static_cast<int>(g))
                sums_[i]->total_ = 0;
        }
        if (group.keepTogether) {
            sink_.beginKeepTogether();
            keptTogether_[g] = true;
        }
        const Block *before = headerByLevel_[g].get();
        placeBand(group.header, BlockRole::GroupHeader, g);
        // The pointer comparison tells whether placeBand() kept a new header; the stack is rebuilt
        // only then.
        if (headerByLevel_[g].get() != before)
            rebuildHeaderStack();
    }
}

void Traversal::closeGroups(size_t from)
{
    // Innermost first, so footers nest: with groups Country and City, City's footer comes before
    // Country's.
    for (size_t g = report_.groups.size(); g-- > from;) {
        placeBand(report_.groups[g]->footer, BlockRole::Footer);
        if (keptTogether_[g]) {
            sink_.endKeepTogether();
            keptTogether_[g] = false;
        }
        if (headerByLevel_[g]) {
            headerByLevel_[g].reset();
            rebuildHeaderStack();
        }
    }
}

void Traversal::accumulate()
{
    for (DBCalc *sum : sums_) {
        const QVariant v = sum->pipeline.isEmpty() || ownsPipeline(sum->pipeline)
                               ? rowValue(sum->field)
                               : scope_.fieldValue(report_, sum->pipeline, sum->field);
        if (!v.isValid() || v.isNull())
            continue;
        if (const auto number = report_.root().format.numberOf(v)) {
            sum->total_ += *number;
        } else if (v.typeId() != QMetaType::QString || !v.toString().trimmed().isEmpty()) {
            throw ReportError("sum " + sum->name.toStdString() + ": " + sum->field.toStdString()
                              + " holds \"" + v.toString().toStdString()
                              + "\", which is not a number");
        }
    }
}

void Traversal::stepRow()
{
    if (atEnd_)
        return;
    Pipeline *pipeline = report_.pipeline();
    if (pipeline) {
        current_.resize(static_cast<size_t>(fields_.size()));
        for (qsizetype i = 0; i < fields_.size(); ++i)
            current_[static_cast<size_t>(i)] = pipeline->valueAt(static_cast<int>(i));
    }
    active_ = &current_;

    const size_t n = report_.groups.size();
    std::vector<QVariant> &values = rowBreaks_;
    values.resize(n);
    for (size_t g = 0; g < n; ++g)
        values[g] = breakValue(g);
    size_t level = n;
    // The first row opens every group from level 0. With groups Country then City, a later row
    // with a new city in the same country gives level 1, so only City closes and reopens.
    if (firstRow_) {
        level = 0;
    } else {
        for (size_t g = 0; g < n; ++g) {
            if (values[g] != breakValues_[g]) {
                level = g;
                break;
            }
        }
        if (level < n) {
            // Footers and their sums must show the row that ended the group, so previous_ is
            // active while they are placed.
            active_ = &previous_;
            closeGroups(level);
            active_ = &current_;
        }
    }
    for (size_t g = level; g < n; ++g)
        breakValues_[g] = values[g];
    openGroups(level);

    // Sums are added after openGroups(), so a reset from a group that just opened does not wipe
    // this row.
    accumulate();
    placeBand(report_.detail, BlockRole::Detail);
    ++rowsDone_;
    firstRow_ = false;

    if (pipeline) {
        // After the swap, previous_ holds the row just printed and stays active, so end() and
        // reads between steps see it.
        previous_.swap(current_);
        active_ = &previous_;
        pipeline->next();
        atEnd_ = pipeline->eof();
    } else {
        atEnd_ = true;
    }
}

void Traversal::end()
{
    if (!hasRows_)
        return;
    active_ = &previous_;
    if (singlePass_)
        active_ = &current_;
    // firstRow_ still set means no row was stepped, so no group is open.
    if (!firstRow_)
        closeGroups(0);
    placeBand(report_.summary, BlockRole::Footer);
}

}  // namespace korva::report
