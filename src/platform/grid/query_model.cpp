/*
 * Exposes a data::TQuery result as a Qt table whose cells are read from the query when a view asks
 * for them. Every structural change runs through beginChange() and endChange(), which share the
 * resetting_ flag so that nested calls make a single model reset. endChange() rebuilds the
 * column-to-field map and the announced row count. Query signals drive resets, row repaints and
 * appends, while canFetchMore() and fetchMore() pull further pages as the view scrolls. Column
 * definitions, when present, choose and order the fields; without them each result field is one
 * column.
 */
#include "platform/grid/query_model.h"

#include "platform/data/query.h"
#include "platform/data/value_text.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"

#include <QDateTime>

#include <algorithm>

namespace korva::grid {

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryModel::setQuery(data::TQuery *query)
{
    beginChange();
    // Cuts the old query's signals so a replaced query can no longer reset or append to this
    // model.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_) {
        // Raises the first page to at least kFetchRows and keeps a larger value already set.
        query_->setFirstFetch(std::max(query_->firstFetch(), kFetchRows));
        connect(query_, &data::TQuery::resultAboutToChange, this, &QueryModel::beginChange);
        connect(query_, &data::TQuery::resultChanged, this, &QueryModel::endChange);
        connect(query_, &data::TQuery::rowsAppended, this, &QueryModel::appendRows);
        connect(query_, &data::TQuery::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        // Resetting with query_ null makes endChange() set rows_ to 0 and clear the field map, so
        // views stop reading the destroyed query.
        connect(query_, &QObject::destroyed, this, [this] {
            beginChange();
            query_ = nullptr;
            endChange();
        });
    }
    endChange();
}

void QueryModel::setColumns(std::vector<GridColumn> columns)
{
    beginChange();
    columns_ = std::move(columns);
    endChange();
}

void QueryModel::beginChange()
{
    // A second begin before the matching end is ignored, so nested changes produce one
    // beginResetModel()/endResetModel() pair.
    if (resetting_)
        return;
    resetting_ = true;
    beginResetModel();
}

void QueryModel::endChange()
{
    if (!resetting_)
        return;
    resolveFields();
    // Rows come from the query only while it is active; a closed or absent query shows none.
    rows_ = query_ && query_->active() ? query_->recordCount() : 0;
    resetting_ = false;
    endResetModel();
}

void QueryModel::appendRows()
{
    // During a reset endChange() reads the full count anyway, so appends are ignored until it
    // runs.
    if (resetting_ || !query_ || !query_->active())
        return;
    const int rows = query_->recordCount();
    if (rows <= rows_)
        return;
    // Announces only the new rows: with 256 announced and 512 fetched, rows 256 to 511 are
    // inserted.
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !columns_.empty()
        && columns_[static_cast<size_t>(index.column())].checkBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()
        || columns_.empty() || !columns_[static_cast<size_t>(index.column())].checkBox)
        return false;
    // A checkbox column whose field the result lacks (index -1) cannot be written.
    const int field = fieldIndex_[static_cast<size_t>(index.column())];
    if (field < 0)
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    return ui::guard([&] {
        // Record numbers start at 1, hence row + 1; the return value is what ui::guard reports for
        // this edit.
        query_->setRecNo(index.row() + 1);
        query_->edit();
        query_->fields(field).setValue(ticked ? 1 : 0);
        query_->post();
    });
}

bool QueryModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level can fetch, and never during a reset, while the row count is not yet
    // settled.
    return !parent.isValid() && !resetting_ && query_ && query_->active() && query_->canFetchMore();
}

void QueryModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        ui::guard([this] { query_->fetchMore(kFetchRows); });
}

void QueryModel::resolveFields()
{
    resultFields_ = query_ && query_->active() ? query_->fieldNames() : QStringList();
    fieldIndex_.clear();
    if (columns_.empty()) {
        for (int i = 0; i < resultFields_.size(); ++i)
            fieldIndex_.push_back(i);
        return;
    }
    for (const GridColumn &c : columns_) {
        int found = -1;
        // Matching ignores case and stops at the first result field with the name.
        for (int i = 0; i < resultFields_.size() && found < 0; ++i)
            if (resultFields_[i].compare(c.field, Qt::CaseInsensitive) == 0)
                found = i;
        // A column whose field the result lacks keeps its place with -1, and no value is read for
        // it.
        fieldIndex_.push_back(found);
    }
}

QString QueryModel::fieldName(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    if (!columns_.empty()) {
        const int i = fieldIndex_[static_cast<size_t>(column)];
        // A column whose field the result lacks still reports the field name it was configured
        // with.
        return i >= 0 ? resultFields_[i] : columns_[static_cast<size_t>(column)].field;
    }
    return resultFields_[column];
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    // Reports no rows while a reset is open, so views never index rows the query may no longer
    // hold.
    return parent.isValid() || resetting_ ? 0 : rows_;
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fieldIndex_.size());
}

QString QueryModel::displayText(const QVariant &value)
{
    const ui::FormatSettings &fs = ui::formatSettings();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString text = fs.formatDate(dt.date());
        // A time of exactly midnight shows the date alone; any other time is appended as "
        // HH:mm:ss".
        if (dt.time() != QTime(0, 0))
            text += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    case QMetaType::Double: {
        QString text = data::numberText(value.toDouble(), false);
        // The number is formatted with '.' and then takes the user's decimal separator.
        text.replace(u'.', fs.decimalSeparator);
        return text;
    }
    default:
        return data::valueText(value);
    }
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int field = fieldIndex_[static_cast<size_t>(index.column())];
    const QVariant value = field >= 0 ? query_->valueAt(index.row(), field) : QVariant();
    // Checkbox cells carry only a check state, ticked when the value's text is "1"; their display
    // text is empty.
    if (!columns_.empty() && columns_[static_cast<size_t>(index.column())].checkBox) {
        if (role == Qt::CheckStateRole)
            return data::valueText(value) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole: {
        if (!columns_.empty() && columns_[static_cast<size_t>(index.column())].alignment)
            return QVariant::fromValue(columns_[static_cast<size_t>(index.column())].alignment);
        // Without a column alignment, LongLong and Double values align right and all others left,
        // vertically centred.
        const bool number =
            value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        if (!columns_.empty() && !columns_[static_cast<size_t>(section)].caption.isEmpty())
            return columns_[static_cast<size_t>(section)].caption;
        return fieldName(section);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

}  // namespace korva::grid
