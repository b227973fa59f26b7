#pragma once
// TQuery: one Oracle statement (a list of SQL lines) on a database named by
// alias, with named parameters and a buffered result.
//
// Open() runs a statement that returns rows and keeps all of them in memory
// (one flat vector of QVariant cells), so navigation, record count and
// bookmarks never go back to the database. ExecSQL() runs anything else.
//
// With FetchOnDemand on, Open() reads only the first row (or the first
// FirstFetch rows: a grid asks for a screenful) and keeps the statement
// running; further rows are read into the same buffer as they are
// asked for (Next past the rows read, setRecNo, Last, fetchMore). Until the
// statement is exhausted recordCount() is the number of rows read so far.
// A new sort or filter is a new statement: change the SQL and open again.
//
// With UniDirectional on, rows are read as the cursor moves and only the
// current row is kept: recordCount() is the rows read so far, First() after
// the cursor moved on runs the statement again, Prior() and SetRecNo() to a
// row behind throw, a bookmark of a row behind is invalid and valueAt() of a
// row behind is NULL. A block of several statements is read whole.
//
// Opening the same text again on the same connection reuses the prepared
// statement with the new parameter values. It is finalized when the text,
// the database or its connection changes, when the database closes and
// after an error.
// Navigation follows the usual dataset rules: after Open the cursor is on
// the first row with Bof true; Next on the last row sets Eof and stays;
// Last sets Eof, First sets Bof.
//
// Values: NULL is an invalid QVariant; integers qint64; other numbers
// double; text QString; blobs QByteArray; dates QDateTime. On SQLite a text
// value becomes a QDateTime when its column is declared DATE or TIMESTAMP
// and the text reads as 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD', or when the
// column is an expression (no declared type) and the text is exactly
// 'YYYY-MM-DD HH:MM:SS' (how the dialect layer writes every date value).
//
// With CachedUpdates on, Edit / Fields[i].setValue / Post change the
// buffered row only; nothing is written to the database.
//
// A field's data type comes from the column's declared type (DATE and
// TIMESTAMP: DateTime; INTEGER, or NUMBER(p) / NUMBER(p,0) with p up to 9:
// Integer; other numbers: Float; texts: String). A column without a declared
// type (an expression) takes the type of its first non-null value among the
// rows read by Open, String when there is none. A field's display label
// lives as long as the result: set it after Open.
#include "platform/data/sql_params.h"

#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

namespace korva::data {

class RowSource;
class TDatabase;
class TQuery;

enum class DataSetState { Inactive, Browse, Edit };

class TField {
public:
    const QString &fieldName() const { return name_; }
    int index() const { return index_; }
    FieldType dataType() const { return type_; }
    // The heading a person sees: the display label, or the name without one.
    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void setDisplayLabel(const QString &label) { label_ = label; }
    // The value as shown on screen (the library's text of asString).
    QString displayText() const { return asString(); }
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    // Text as the library shows values: numbers without trailing zeros,
    // dates 'YYYY-MM-DD HH:MM:SS'; NULL is empty.
    QString asString() const;
    double asFloat() const { return value().toDouble(); }
    qint64 asInteger() const;
    QDateTime asDateTime() const { return value().toDateTime(); }
    // Only while the query is in Edit state.
    void setValue(const QVariant &v);
    void clear() { setValue(QVariant()); }

private:
    friend class TQuery;
    TField(TQuery *q, int index, QString name, FieldType type)
        : query_(q), index_(index), name_(std::move(name)), type_(type)
    {
    }
    TQuery *query_;
    int index_;
    QString name_;
    FieldType type_;
    QString label_;
};

struct TBookmark {
    qint64 row = -1;
    quint64 generation = 0;
    bool isValid() const { return row >= 0; }
};

class TQuery : public QObject {
    Q_OBJECT
public:
    explicit TQuery(QObject *parent = nullptr);
    ~TQuery() override;

    // The alias of the database ("Data_Base"); resolved when the query runs.
    void setDatabaseName(const QString &alias);
    QString databaseName() const { return alias_; }
    // Binds the query to a database object directly instead of by alias.
    void setDatabase(TDatabase *db);
    TDatabase *database() const;

    // Statement lines; the text is the lines joined with "\n". Changing the
    // statement closes the query and rebuilds the parameter list, keeping
    // the values of parameters whose names stay.
    QStringList sql() const { return sql_; }
    QString sqlText() const { return text_; }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    void addSql(const QString &line);
    void clearSql();

    TParams &params() { return params_; }
    TParam &paramByName(const QString &name) { return params_.paramByName(name); }

    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on) { cachedUpdates_ = on; }

    // Takes effect at the next open; off by default.
    bool fetchOnDemand() const { return fetchOnDemand_; }
    void setFetchOnDemand(bool on) { fetchOnDemand_ = on; }
    // Rows an on-demand Open() reads before it returns (at least 1, the
    // default); takes effect at the next open.
    int firstFetch() const { return firstFetch_; }
    void setFirstFetch(int rows) { firstFetch_ = std::max(1, rows); }
    // Takes effect at the next open; off by default.
    bool uniDirectional() const { return uniDirectional_; }
    void setUniDirectional(bool on) { uniDirectional_ = on; }
    // Whether the running statement may still have unread rows.
    bool canFetchMore() const { return cursor_ != nullptr; }
    // Reads up to n more rows into the buffer; returns how many arrived.
    // Throws DatabaseError when the database fails while reading.
    int fetchMore(int n);

    // Runs a statement that returns rows and buffers them. Opens the database
    // first when it is closed. Throws DatabaseError; on SQLite a statement
    // that returns no rows is refused before it runs.
    void open();
    // Runs a statement; rows it may return are read and dropped.
    void execSQL();
    // Runs any statement: if it returns rows they are buffered as by open()
    // and the result is true; otherwise as execSQL() and false.
    bool run();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    // Rows changed by the last execSQL()/run() (sum over a block's statements).
    int rowsAffected() const { return rowsAffected_; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return rowCount_ == 0; }
    // Rows in the buffer (see FetchOnDemand for a statement still running).
    int recordCount() const { return static_cast<int>(rowCount_); }
    // 1-based number of the current row; 0 when empty or closed.
    int recNo() const;
    void setRecNo(int recNo);

    // A cell of the rows read by 0-based row and column, without moving the
    // cursor or reading on (what a grid asks while it paints); the current
    // row shows its pending edit. NULL outside the rows read.
    QVariant valueAt(int row, int column) const;

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    QStringList fieldNames() const;
    TField &fields(int index);
    TField *findField(const QString &name);
    // Throws DatabaseError "Field 'NAME' not found".
    TField &fieldByName(const QString &name);

    TBookmark bookmark() const;
    bool bookmarkValid(const TBookmark &b) const;
    // Throws DatabaseError for a bookmark of another result.
    void gotoBookmark(const TBookmark &b);

    // Cached edits of the current row.
    void edit();
    void post();
    void cancel();
    bool updatesPending() const { return updatesPending_; }

signals:
    // Around every change of the buffered result as a whole (open, close,
    // a new statement), so a view can drop what it knew before the rows go.
    void resultAboutToChange();
    void resultChanged();
    // A cell of one row (0-based) changed through an edit.
    void rowChanged(int row);
    // Rows read on demand were appended to the result (fetchMore, or
    // navigation past the rows read).
    void rowsAppended(int count);

private:
    friend class TField;
    friend class TDatabase;
    TDatabase *resolveDatabase();
    bool execute(bool wantRows, bool requireRows = false);
    const TParam *bindParam(size_t step, qsizetype bind);
    struct Columns;  // names, types and kinds of a result's columns
    Columns describe(QSqlQuery &q, const QStringList &columns) const;
    void startResult(QSqlQuery &q, const QStringList &columns);
    qint64 readRows(RowSource &rows, qint64 limit);
    void fetchTo(qint64 rows);
    void settleFieldTypes();
    void finishCursor();
    void releaseDates();  // outside a transaction, once a result was read
    bool inTransaction() const;
    void dropRowsBehind();
    void dropStatement();
    size_t cellIndex(qint64 row, size_t column) const;  // of a buffered row
    void checkActive() const;
    void checkBrowseMode();
    QVariant cell(int column) const;
    void setCell(int column, const QVariant &v);

    QString alias_;
    QPointer<TDatabase> database_;
    QPointer<TDatabase> attachedTo_;
    QStringList sql_;
    QString text_;  // sql_ joined
    TParams params_;
    bool cachedUpdates_ = false;
    bool fetchOnDemand_ = false;
    bool uniDirectional_ = false;
    int firstFetch_ = 1;

    DataSetState state_ = DataSetState::Inactive;
    std::vector<TField> fields_;
    std::vector<QVariant> cells_;  // rows firstBuffered_.., fields_.size() each, row-major
    struct Reader;                 // column kinds of the result
    std::unique_ptr<Reader> reader_;
    struct DateCache;  // date texts read and what they became
    std::unique_ptr<DateCache> dates_;
    struct Prepared;  // the plan and prepared statement of the last text run
    std::unique_ptr<Prepared> prepared_;
    RowSource *cursor_ = nullptr;  // the running statement (on demand), owned by reader_
    qint64 rowCount_ = 0;
    qint64 firstBuffered_ = 0;  // rows before it were dropped (UniDirectional)
    qint64 row_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    quint64 generation_ = 0;
    std::vector<QVariant> editBuffer_;
    bool updatesPending_ = false;
    int rowsAffected_ = 0;
};

}  // namespace korva::data
