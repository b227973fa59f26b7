/*
 * Drives report generation. Generator::Impl owns the text cache, band renderer, document,
 * paginator and main traversal. It also serves as the data scope they query for field values, page
 * number, print time and subreports. The first step resets variables and starts the main
 * traversal. Each later step advances up to a budget of rows, and when the rows run out it ends
 * the traversal, finishes the paginator and marks the document complete.
 */
#include "platform/report/engine/generator.h"

#include "platform/report/engine/internal/paginator.h"
#include "platform/report/engine/pipeline.h"
#include "platform/report/engine/text_cache.h"
#include "platform/report/engine/internal/traversal.h"
#include "platform/report/engine/internal/units.h"

namespace korva::report {

namespace {

// Stacks a subreport's blocks into one tall block; page breaks and
// keep-together have no meaning inside it.
class StackSink : public Sink {
public:
    void place(Block b) override
    {
        // Each block goes below those already stacked, and each seam between blocks is recorded as
        // a break, except the first at height zero. Pending indexes shift by the item count
        // already here.
        const double top = block.height;
        if (top > 0)
            block.breaks.push_back(top);
        const size_t base = block.items.size();
        for (Item &item : b.items)
            moveItem(item, 0, top);
        block.items.insert(block.items.end(), std::make_move_iterator(b.items.begin()),
                           std::make_move_iterator(b.items.end()));
        for (PendingText p : b.pending) {
            p.item += base;
            block.pending.push_back(p);
        }
        for (double br : b.breaks)
            block.breaks.push_back(top + br);
        block.height += b.height;
    }
    void pageBreak() override {}
    void beginKeepTogether() override {}
    void endKeepTogether() override {}
    Block block;
};

// Variables of the report and its subreports back at their initial values.
void resetVariables(Report &report)
{
    // Recurses into subreports so their variables reset too.
    for (Band *band : report.bands()) {
        for (auto &e : band->elements) {
            if (e->kind() == ElementKind::Variable) {
                auto &variable = static_cast<Variable &>(*e);
                variable.value = variable.initialValue;
            } else if (e->kind() == ElementKind::SubReport) {
                resetVariables(static_cast<SubReport &>(*e).report());
            }
        }
    }
}

}  // namespace

struct Generator::Impl : DataScope {
    // Members are built in declaration order, which this list follows: the cache before the
    // renderer that uses it, the document before the paginator, and the paginator before the main
    // traversal.
    Impl(Report &r)
        : report(r), texts(std::make_shared<TextCache>()), renderer(*texts),
          document(std::make_shared<Document>(
              QSizeF(mmToPt(r.page.pageWidth()), mmToPt(r.page.pageHeight())), texts,
              r.documentName)),
          paginator(*document, r, renderer, *this), main(r, paginator, renderer, *this),
          printTime_(QDateTime::currentDateTime())
    {
    }

    QVariant fieldValue(const Report &owner, const QString &pipeline, const QString &field) override
    {
        // The innermost active traversal is checked first, so a subreport's rows win over the
        // outer report's. Without a pipeline name, the traversal of the owning report answers;
        // with one, the traversal that owns that pipeline. A named pipeline not being traversed
        // gives its current value, and an unnamed field of a report not being printed throws.
        for (auto it = active.rbegin(); it != active.rend(); ++it) {
            Traversal *t = *it;
            if (pipeline.isEmpty() ? &t->report() == &owner : t->ownsPipeline(pipeline))
                return t->rowValue(field);
        }
        if (pipeline.isEmpty())
            throw ReportError("field " + field.toStdString() + ": report "
                              + owner.name.toStdString() + " is not being printed");
        Pipeline *p = owner.findPipeline(pipeline);
        if (!p)
            throw ReportError("no pipeline named " + pipeline.toStdString());
        return p->value(field);
    }

    int pageNumber() const override { return paginator.currentPageNumber(); }
    QDateTime printTime() const override { return printTime_; }

    Block renderSubReport(SubReport &sub, double) override
    {
        StackSink sink;
        Traversal traversal(sub.report(), sink, renderer, *this);
        active.push_back(&traversal);
        // The guard pops the nested traversal even when it throws, so the active stack stays
        // matched.
        struct Pop {
            std::vector<Traversal *> &v;
            ~Pop() { v.pop_back(); }
        } pop{active};
        traversal.begin();
        if (traversal.hasRows()) {
            while (!traversal.atEnd())
                traversal.stepRow();
            traversal.end();
        }
        return std::move(sink.block);
    }

    Report &report;
    std::shared_ptr<TextCache> texts;
    BandRenderer renderer;
    std::shared_ptr<Document> document;
    Paginator paginator;
    Traversal main;
    QDateTime printTime_;
    std::vector<Traversal *> active;
    enum class State { NotStarted, Rows, Done } state = State::NotStarted;
};

Generator::Generator(Report &report) : d_(std::make_unique<Impl>(report)) {}

Generator::~Generator() = default;

std::shared_ptr<Document> Generator::document() const
{
    return d_->document;
}

void Generator::setPrintTime(const QDateTime &time)
{
    d_->printTime_ = time;
}

bool Generator::step(int rowBudget)
{
    try {
        // Any exception marks the document failed before it propagates, so its partial pages are
        // not taken for a whole report.
        return stepRows(rowBudget);
    } catch (...) {
        d_->document->markFailed(std::current_exception());
        throw;
    }
}

bool Generator::stepRows(int rowBudget)
{
    Impl &d = *d_;
    if (d.state == Impl::State::Done)
        return false;
    // Runtime format settings and variable resets are applied once per generation, before the
    // first row.
    if (d.state == Impl::State::NotStarted) {
        d.active.assign(1, &d.main);
        d.state = Impl::State::Rows;
        d.report.format.followRunTimeSettings();
        resetVariables(d.report);
        d.main.begin();
        // A report with no rows still gets one blank page and completes in the first step.
        if (!d.main.hasRows()) {
            d.paginator.blankPage();
            d.state = Impl::State::Done;
            d.document->markComplete();
            return false;
        }
    }
    // A budget of zero or less processes no rows. Trace: with 2500 rows, run() stops after 1000,
    // 2000 and 2500 rows, and the third step returns false.
    for (int i = 0; i < rowBudget && !d.main.atEnd(); ++i)
        d.main.stepRow();
    if (d.main.atEnd()) {
        d.main.end();
        d.paginator.finish();
        d.state = Impl::State::Done;
        d.document->markComplete();
        return false;
    }
    return true;
}

void Generator::run()
{
    while (step(1000)) {}
}

bool Generator::isFinished() const
{
    return d_->state == Impl::State::Done;
}

int Generator::rowsDone() const
{
    return d_->main.rowsDone();
}

int Generator::rowsTotal() const
{
    // This is -1 only when the report has no pipeline; otherwise it is the pipeline's own count.
    const Pipeline *p = d_->report.pipeline();
    return p ? p->rowCount() : -1;
}

int Generator::pageCount() const
{
    return d_->document->pageCount();
}

std::shared_ptr<Document> generate(Report &report)
{
    // The document is shared, so it outlives the generator.
    Generator g(report);
    g.run();
    return g.document();
}

}  // namespace korva::report
