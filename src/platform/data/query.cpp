/*
 * Gives the fields and navigation of a query over a buffer of rows it has already read. TField
 * reads and writes through its query's cell and setCell, so a field always shows the current row,
 * or the pending edit while in Edit state. Every setter that changes the alias, the database or
 * the SQL first closes the query and drops its prepared statement. Navigation moves row_ over
 * cells_, which holds rows firstBuffered_ up to rowCount_; fetchTo reads further rows and
 * dropRowsBehind discards rows a forward-only reader has passed. Edit copies the current row into
 * editBuffer_, and Post copies it back.
 */
#include "platform/data/query.h"

#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/internal/database_registry.h"
#include "platform/data/internal/query_parts.h"
#include "platform/data/value_text.h"

#include <algorithm>

namespace korva::data {

// --- TField -----------------------------------------------------------------

QVariant TField::value() const
{
    // On a closed query, or before any row, cell returns an invalid QVariant, so the field reads
    // as NULL.
    return query_->cell(index_);
}

QString TField::asString() const
{
    return valueText(value());
}

qint64 TField::asInteger() const
{
    const QVariant v = value();
    // static_cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    return v.toLongLong();
}

void TField::setValue(const QVariant &v)
{
    query_->setCell(index_, v);
}

// --- TQuery -----------------------------------------------------------------

TQuery::TQuery(QObject *parent) : QObject(parent) {}

TQuery::~TQuery()
{
    // Close runs before dropStatement, so the running cursor is finished while the prepared
    // statement it may read from still exists.
    close();
    dropStatement();
}

void TQuery::setDatabaseName(const QString &alias)
{
    close();
    dropStatement();
    alias_ = alias;
    // With no database object held, database() looks up the alias on every call.
    database_ = nullptr;
}

void TQuery::setDatabase(TDatabase *db)
{
    close();
    dropStatement();
    database_ = db;
    // If the database object is destroyed, the QPointer becomes null and database() falls back to
    // finding this alias.
    alias_ = db ? db->databaseName() : QString();
}

TDatabase *TQuery::database() const
{
    return database_ ? database_.data() : findDatabase(alias_);
}

void TQuery::setSql(const QStringList &lines)
{
    close();
    dropStatement();
    sql_ = lines;
    text_ = sql_.join(u'\n');
    // The parameter names are scanned from the joined text, so a parameter written across two
    // lines is not found.
    params_.rebuild(scanParamNames(text_));
}

void TQuery::setSqlText(const QString &text)
{
    // Splitting on '\n' is the inverse of the join in setSql: the text "a\nb" becomes the lines a
    // and b and joins back to the same text.
    setSql(text.split(u'\n'));
}

void TQuery::addSql(const QString &line)
{
    QStringList lines = sql_;
    lines << line;
    setSql(lines);
}

void TQuery::clearSql()
{
    setSql({});
}

TDatabase *TQuery::resolveDatabase()
{
    TDatabase *db = database();
    if (!db)
        throw DatabaseError(QStringLiteral("Unknown database '%1'").arg(alias_));
    return db;
}

void TQuery::open()
{
    if (active())
        return;
    // Execute returns false when a session statement ran, or when a statement ran without
    // buffering rows; either case is refused here.
    if (!execute(true, true))
        throw DatabaseError(QStringLiteral("The statement returns no rows"));
}

void TQuery::execSQL()
{
    close();
    execute(false);
}

bool TQuery::run()
{
    close();
    return execute(true);
}

void TQuery::close()
{
    // The signals fire only when a result existed, so closing an inactive query is silent.
    const bool hadResult = state_ != DataSetState::Inactive;
    if (hadResult)
        emit resultAboutToChange();
    if (cursor_)
        cursor_->finish();
    cursor_ = nullptr;
    reader_.reset();
    if (attachedTo_)
        attachedTo_->detach(this);
    attachedTo_ = nullptr;
    state_ = DataSetState::Inactive;
    fields_.clear();
    // Swapping with an empty vector frees the memory as well as the contents.
    std::vector<QVariant>().swap(cells_);
    std::vector<QVariant>().swap(editBuffer_);
    rowCount_ = 0;
    firstBuffered_ = 0;
    row_ = -1;
    eof_ = bof_ = true;
    updatesPending_ = false;
    if (hadResult)
        emit resultChanged();
}

void TQuery::checkActive() const
{
    if (!active())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TQuery::checkBrowseMode()
{
    checkActive();
    // Moving away from the row posts its pending edit first.
    if (state_ == DataSetState::Edit)
        post();
}

void TQuery::first()
{
    checkBrowseMode();
    // Rows before firstBuffered_ were dropped, so the only way back to row 0 is to run the
    // statement again.
    if (firstBuffered_ > 0) {
        // read forward only and moved on: the first row is read again
        execute(true, true);
        bof_ = true;
        return;
    }
    row_ = rowCount_ > 0 ? 0 : -1;
    bof_ = true;
    eof_ = rowCount_ == 0;
}

void TQuery::last()
{
    checkBrowseMode();
    // Each pass reads one more row, moves onto it and drops the row behind; the loop ends once
    // cursor_ is cleared.
    if (reader_ && reader_->forwardOnly) {
        // one row at a time, so the rows passed over are never all held
        while (cursor_) {
            fetchTo(rowCount_ + 1);
            row_ = rowCount_ - 1;
            dropRowsBehind();
        }
    }
    fetchTo(-1);
    row_ = rowCount_ - 1;
    dropRowsBehind();
    eof_ = true;
    bof_ = rowCount_ == 0;
}

void TQuery::next()
{
    checkBrowseMode();
    // row_ is 0-based, so reaching the next row needs row_ + 2 rows read: on row 4, index 5 needs
    // 6 rows.
    fetchTo(row_ + 2);
    if (row_ + 1 < rowCount_) {
        ++row_;
        bof_ = false;
        eof_ = false;
        dropRowsBehind();
    } else {
        // The cursor stays on the last row; only Eof changes.
        eof_ = true;
    }
}

void TQuery::prior()
{
    checkBrowseMode();
    // With firstBuffered_ at 7 and row_ at 7, row 6 is already gone, so moving back throws.
    if (row_ > 0 && row_ - 1 < firstBuffered_)
        throw DatabaseError(
            QStringLiteral("Cannot go back on a dataset read forward only (UniDirectional)"));
    if (row_ > 0) {
        --row_;
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

int TQuery::recNo() const
{
    return active() && row_ >= 0 ? static_cast<int>(row_ + 1) : 0;
}

void TQuery::setRecNo(int recNo)
{
    checkBrowseMode();
    if (recNo >= 1 && recNo - 1 < firstBuffered_)
        throw DatabaseError(
            QStringLiteral("Cannot go back on a dataset read forward only (UniDirectional)"));
    // A recNo below 1 or past the rows the statement yields fails the range check that follows.
    fetchTo(recNo);
    if (recNo < 1 || recNo > rowCount_)
        throw DatabaseError(QStringLiteral("Record %1 not found").arg(recNo));
    row_ = recNo - 1;
    bof_ = eof_ = false;
    dropRowsBehind();
}

QStringList TQuery::fieldNames() const
{
    QStringList names;
    for (const TField &f : fields_)
        names << f.fieldName();
    return names;
}

TField &TQuery::fields(int index)
{
    checkActive();
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index %1 out of range").arg(index));
    return fields_[static_cast<size_t>(index)];
}

TField *TQuery::findField(const QString &name)
{
    for (TField &f : fields_)
        if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

TField &TQuery::fieldByName(const QString &name)
{
    if (TField *f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

TBookmark TQuery::bookmark() const
{
    if (!active() || row_ < 0)
        return {};
    // The generation ties the bookmark to this result, so bookmarkValid rejects a bookmark taken
    // from another result.
    return {row_, generation_};
}

bool TQuery::bookmarkValid(const TBookmark &b) const
{
    // A row before firstBuffered_ has been dropped and cannot be returned to.
    return active() && b.isValid() && b.generation == generation_ && b.row >= firstBuffered_
           && b.row < rowCount_;
}

void TQuery::gotoBookmark(const TBookmark &b)
{
    checkBrowseMode();
    if (!bookmarkValid(b))
        throw DatabaseError(QStringLiteral("Invalid bookmark"));
    row_ = b.row;
    bof_ = eof_ = false;
    dropRowsBehind();
}

void TQuery::edit()
{
    checkActive();
    if (state_ == DataSetState::Edit)
        return;
    // Edits stay in the buffer only; nothing is written back to the database.
    if (!cachedUpdates_)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (row_ < 0)
        throw DatabaseError(QStringLiteral("Cannot edit an empty dataset"));
    // The whole current row is copied, so field reads in Edit state come from editBuffer_.
    const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row_, 0));
    editBuffer_.assign(from, from + static_cast<std::ptrdiff_t>(fields_.size()));
    state_ = DataSetState::Edit;
}

void TQuery::post()
{
    if (state_ != DataSetState::Edit)
        return;
    std::copy(editBuffer_.begin(), editBuffer_.end(),
              cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row_, 0)));
    editBuffer_.clear();
    state_ = DataSetState::Browse;
    // The flag stays set until close; cancel never sets it.
    updatesPending_ = true;
    emit rowChanged(static_cast<int>(row_));
}

void TQuery::cancel()
{
    if (state_ != DataSetState::Edit)
        return;
    editBuffer_.clear();
    state_ = DataSetState::Browse;
    emit rowChanged(static_cast<int>(row_));
}

size_t TQuery::cellIndex(qint64 row, size_t column) const
{
    // With firstBuffered_ at 10 and 3 fields, row 12, column 1 gives (12-10)*3+1 = 7.
    return static_cast<size_t>(row - firstBuffered_) * fields_.size() + column;
}

QVariant TQuery::cell(int column) const
{
    if (!active() || row_ < 0)
        return QVariant();
    if (state_ == DataSetState::Edit)
        return editBuffer_[static_cast<size_t>(column)];
    return cells_[cellIndex(row_, static_cast<size_t>(column))];
}

void TQuery::setCell(int column, const QVariant &v)
{
    if (state_ != DataSetState::Edit)
        throw DatabaseError(QStringLiteral("Dataset not in edit mode"));
    // Any null variant is stored as an invalid QVariant, which is how this code represents NULL.
    editBuffer_[static_cast<size_t>(column)] = v.isNull() ? QVariant() : v;
    emit rowChanged(static_cast<int>(row_));
}

QVariant TQuery::valueAt(int row, int column) const
{
    const auto n = static_cast<qint64>(fields_.size());
    if (!active() || row < firstBuffered_ || row >= rowCount_ || column < 0 || column >= n)
        return QVariant();
    // The current row shows its pending edit, as cell does.
    if (state_ == DataSetState::Edit && row == row_)
        return editBuffer_[static_cast<size_t>(column)];
    return cells_[cellIndex(row, static_cast<size_t>(column))];
}

}  // namespace korva::data
