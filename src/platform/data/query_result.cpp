#include "platform/data/query.h"

#include "platform/data/internal/query_parts.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace korva::data {

using namespace query_values;

// The result's columns as read from a statement that ran.
TQuery::Columns TQuery::describe(QSqlQuery &q, const QStringList &columns) const
{
    Columns d;
    sqlite3_stmt *stmt = reader_->sqlite ? statementHandle(q) : nullptr;
    // A statement stepped here never ran through Qt: its columns are the
    // statement's (named as Qt's driver names them, without quotes).
    const QSqlRecord rec = stmt ? QSqlRecord() : q.record();
    const int n = stmt ? sqlite3_column_count(stmt) : rec.count();
    d.kinds = columnKinds(q, n, reader_->sqlite);
    for (int i = 0; i < n; ++i) {
        d.types.push_back(stmt ? declaredType(sqlite3_column_decltype(stmt, i))
                               : valueType(QVariant(rec.field(i).metaType())));
        if (columns.size() == n)
            d.names << columns[i];
        else if (stmt)
            d.names << QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"');
        else
            d.names << rec.fieldName(i);
    }
    for (int i = 0; stmt && i < sqlite3_column_count(stmt); ++i) {
        const char *name = sqlite3_column_name(stmt, i);
        const char *decl = sqlite3_column_decltype(stmt, i);
        d.declared.emplace_back(name ? name : "");
        d.declared.emplace_back(decl ? decl : "");
    }
    return d;
}

void TQuery::startResult(QSqlQuery &q, const QStringList &columns)
{
    reader_ = std::make_unique<Reader>();
    sqlite3_stmt *stmt = q.driver() ? statementHandle(q) : nullptr;
    reader_->sqlite = stmt != nullptr;
    // A statement opened again mostly has the columns it had: the
    // description is kept with it.
    Prepared *kept = prepared_ && prepared_->query.get() == &q ? prepared_.get() : nullptr;
    Columns fresh;
    const Columns *cols = nullptr;
    if (kept && stmt && sameColumns(stmt, kept->columns.declared)) {
        cols = &kept->columns;
    } else if (kept) {
        kept->columns = describe(q, columns);
        cols = &kept->columns;
    } else {
        fresh = describe(q, columns);
        cols = &fresh;
    }
    reader_->kinds = cols->kinds;
    if (!dates_)
        dates_ = std::make_unique<DateCache>();
    else if (!inTransaction())
        dates_->values.clear();
    fields_.clear();
    fields_.reserve(cols->types.size());
    for (size_t i = 0; i < cols->types.size(); ++i)
        fields_.push_back(TField(this, static_cast<int>(i), cols->names[static_cast<qsizetype>(i)],
                                 cols->types[i]));
    cells_.clear();
    rowCount_ = 0;
    firstBuffered_ = 0;
    state_ = DataSetState::Browse;
    ++generation_;
    updatesPending_ = false;
    row_ = -1;
    bof_ = true;
    eof_ = true;
}

// Appends up to limit rows (all when limit < 0) from q; returns how many.
qint64 TQuery::readRows(RowSource &q, qint64 limit)
{
    const size_t n = fields_.size();
    const std::vector<ColumnKind> &kinds = reader_->kinds;
    QHash<QString, QVariant> &dates = dates_->values;
    qint64 read = 0;
    bool more = true;
    while ((limit < 0 || read < limit) && (more = q.next())) {
        for (size_t c = 0; c < n; ++c) {
            const QVariant v = q.value(static_cast<int>(c));
            if (kinds[c] != ColumnKind::Plain && v.typeId() == QMetaType::QString && !v.isNull()) {
                const QString text = v.toString();
                if (!hasDateShape(text, kinds[c] == ColumnKind::Date)) {
                    cells_.push_back(v);  // stays text
                    continue;
                }
                const auto key = kinds[c] == ColumnKind::Date ? text : u'~' + text;
                auto it = dates.constFind(key);
                if (it == dates.constEnd()) {
                    if (dates.size() >= 100000)
                        dates.clear();
                    it = dates.insert(key, normalise(v, kinds[c]));
                }
                cells_.push_back(it.value());
            } else {
                cells_.push_back(normalise(v, kinds[c]));
            }
        }
        ++read;
        ++rowCount_;
    }
    if (!more) {
        cells_.shrink_to_fit();
        if (cursor_ == &q)
            finishCursor();
        else
            releaseDates();
    }
    if (row_ < 0 && rowCount_ > 0) {
        row_ = 0;
        eof_ = false;
    }
    return read;
}

// Reads on until the buffer holds `rows` rows or the statement is exhausted
// (all rows when rows < 0).
void TQuery::fetchTo(qint64 rows)
{
    if (!cursor_ || (rows >= 0 && rowCount_ >= rows))
        return;
    qint64 read = 0;
    try {
        read = readRows(*cursor_, rows < 0 ? -1 : rows - rowCount_);
    } catch (...) {
        finishCursor();
        dropStatement();
        throw;
    }
    if (read > 0)
        emit rowsAppended(static_cast<int>(read));
}

// Fields without a declared type take the type of their first non-null
// value read so far.
void TQuery::settleFieldTypes()
{
    const size_t n = fields_.size();
    for (size_t c = 0; c < n; ++c) {
        TField &f = fields_[c];
        for (size_t at = c; f.type_ == FieldType::Unknown && at < cells_.size(); at += n)
            f.type_ = valueType(cells_[at]);
        if (f.type_ == FieldType::Unknown)
            f.type_ = FieldType::String;
    }
}

void TQuery::dropRowsBehind()
{
    if (!reader_ || !reader_->forwardOnly || row_ <= firstBuffered_)
        return;
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row_, 0)));
    firstBuffered_ = row_;
}

void TQuery::finishCursor()
{
    // Ends a statement left running (a no-op once it ran to its end), so it
    // holds no read lock; it stays prepared.
    if (cursor_)
        cursor_->finish();
    cursor_ = nullptr;
    releaseDates();
}

void TQuery::releaseDates()
{
    if (dates_ && !inTransaction())
        dates_->values.clear();
}

bool TQuery::inTransaction() const
{
    return prepared_ && prepared_->handle && sqlite3_get_autocommit(prepared_->handle) == 0;
}

int TQuery::fetchMore(int n)
{
    checkActive();
    const qint64 before = rowCount_;
    fetchTo(rowCount_ + std::max(0, n));
    return static_cast<int>(rowCount_ - before);
}

}  // namespace korva::data
