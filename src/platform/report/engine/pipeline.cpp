/*
 * Keeps a report's rows in memory behind the Pipeline cursor. addRow checks each row's width
 * against the field list. first() and next() move one position, and value() or valueAt() read the
 * row there, giving an invalid QVariant once the position passes the last row.
 */
#include "platform/report/engine/pipeline.h"

#include <stdexcept>

namespace korva::report {

QVariant Pipeline::valueAt(int column) const
{
    // The base version fetches the whole field list on every call and resolves the name through
    // value().
    const QStringList names = fieldNames();
    return column >= 0 && column < names.size() ? value(names[column]) : QVariant();
}

TablePipeline::TablePipeline(QString name, QStringList fields)
    : name_(std::move(name)), fields_(std::move(fields))
{
}

void TablePipeline::addRow(std::vector<QVariant> row)
{
    if (row.size() != static_cast<size_t>(fields_.size()))
        throw std::invalid_argument("TablePipeline::addRow: row has the wrong number of values");
    rows_.push_back(std::move(row));
}

void TablePipeline::clear()
{
    rows_.clear();
    pos_ = 0;
}

QVariant TablePipeline::value(const QString &field) const
{
    if (pos_ >= rows_.size())
        return {};
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        // When two names differ only in case, the first matching field wins.
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return rows_[pos_][static_cast<size_t>(i)];
    }
    return {};
}

QVariant TablePipeline::valueAt(int column) const
{
    if (pos_ >= rows_.size() || column < 0 || column >= fields_.size())
        return {};
    return rows_[pos_][static_cast<size_t>(column)];
}

}  // namespace korva::report
