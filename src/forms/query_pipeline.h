#pragma once
// A query as the rows of a report: the report engine's pipeline over a
// TQuery of the data layer (the engine itself never sees the data layer).
// The pipeline reads the query's current row, so a pipeline that is no
// report's main pipeline prints the row the query stands on.
#include "platform/data/query.h"
#include "platform/report/engine/pipeline.h"

namespace korva::forms {

class QueryPipeline : public report::Pipeline {
public:
    QueryPipeline(QString name, data::TQuery *query) : name_(std::move(name)), query_(query) {}
    QString name() const override { return name_; }
    // A closed query reads as a pipeline without rows.
    void first() override
    {
        if (query_->active())
            query_->first();
    }
    void next() override
    {
        if (query_->active())
            query_->next();
    }
    bool eof() const override { return !query_->active() || query_->eof(); }
    QStringList fieldNames() const override { return query_->fieldNames(); }
    QVariant value(const QString &field) const override
    {
        data::TField *f = query_->findField(field);
        return f ? f->value() : QVariant();
    }
    QVariant valueAt(int column) const override
    {
        return column >= 0 && column < query_->fieldCount() ? query_->fields(column).value()
                                                            : QVariant();
    }
    int rowCount() const override { return query_->recordCount(); }
    data::TQuery *query() const { return query_; }

private:
    QString name_;
    data::TQuery *query_;
};

}  // namespace korva::forms
