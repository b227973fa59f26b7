/*
 * Implements the lookups of the layout model. Elements and groups are found by name without regard
 * to case, and pipelines by name through the chain of enclosing reports. Element lookup descends
 * into subreports, whose child report is linked to the band's owner when added, so lookups from
 * inside can reach the parent.
 */
#include "platform/report/engine/layout.h"

#include "platform/report/engine/pipeline.h"

namespace korva::report {

SubReport &Band::addSubReport(const QString &name)
{
    SubReport &sub = add<SubReport>(name);
    sub.attachTo(owner_);
    return sub;
}

Element *Band::find(const QString &name) const
{
    for (const auto &e : elements) {
        if (e->name.compare(name, Qt::CaseInsensitive) == 0)
            return e.get();
        if (e->kind() == ElementKind::SubReport) {
            // A subreport's own elements are searched right after it and before the band's later
            // elements, so the first match in band order wins.
            if (Element *inner = static_cast<SubReport &>(*e).report().findElement(name))
                return inner;
        }
    }
    return nullptr;
}

Report::Report(QString name)
    : name(std::move(name)), title(BandKind::Title, this), pageHeader(BandKind::PageHeader, this),
      pageFooter(BandKind::PageFooter, this), detail(BandKind::Detail, this),
      summary(BandKind::Summary, this)
{
}

Report::~Report() = default;

Group &Report::addGroup(const QString &groupName)
{
    groups.push_back(std::make_unique<Group>(groupName, this));
    return *groups.back();
}

Group *Report::group(const QString &groupName) const
{
    const int i = groupIndex(groupName);
    return i < 0 ? nullptr : groups[static_cast<size_t>(i)].get();
}

int Report::groupIndex(const QString &groupName) const
{
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->name.compare(groupName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void Report::setPipeline(Pipeline *p)
{
    pipeline_ = p;
}

void Report::addPipeline(Pipeline *p)
{
    pipelines_.push_back(p);
}

Pipeline *Report::findPipeline(const QString &pipelineName) const
{
    // The nearest report wins, and each report's main pipeline is checked before its added ones.
    for (const Report *r = this; r; r = r->parent_) {
        if (r->pipeline_ && r->pipeline_->name().compare(pipelineName, Qt::CaseInsensitive) == 0)
            return r->pipeline_;
        for (Pipeline *p : r->pipelines_) {
            if (p->name().compare(pipelineName, Qt::CaseInsensitive) == 0)
                return p;
        }
    }
    return nullptr;
}

const Report &Report::root() const
{
    const Report *r = this;
    while (r->parent_)
        r = r->parent_;
    return *r;
}

std::vector<Band *> Report::bands() const
{
    auto *self = const_cast<Report *>(this);
    // With groups A then B the order is pageHeader, title, A header, B header, detail, B footer, A
    // footer, summary, pageFooter.
    std::vector<Band *> out{&self->pageHeader, &self->title};
    for (const auto &g : groups)
        out.push_back(&g->header);
    out.push_back(&self->detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        out.push_back(&(*it)->footer);
    out.push_back(&self->summary);
    out.push_back(&self->pageFooter);
    return out;
}

Element *Report::findElement(const QString &elementName) const
{
    for (Band *b : bands()) {
        if (Element *e = b->find(elementName))
            return e;
    }
    return nullptr;
}

SubReport::SubReport(QString n)
    : Element(ElementKind::SubReport, std::move(n)), child_(std::make_unique<Report>(name))
{
}

}  // namespace korva::report
