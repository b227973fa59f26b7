#include "platform/data/query.h"

#include "platform/data/connection_setup.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/database_registry.h"
#include "platform/data/dialect.h"
#include "platform/data/error_text.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/row_source.h"
#include "platform/data/value_text.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <sqlite3.h>

#include <cstdint>

namespace korva::data {

namespace {

enum class ColumnKind { Plain, Date, Expression };

bool isDigits(const QString &s, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

// Whether a text is as long as a date text and has its dashes, the test
// that spares other texts of a date column or expression the conversion.
bool hasDateShape(const QString &s, bool dateOnlyToo)
{
    return (s.size() == 19 || (dateOnlyToo && s.size() == 10)) && s[4] == u'-' && s[7] == u'-';
}

// 'YYYY-MM-DD HH:MM:SS' (or 'YYYY-MM-DD' when dateOnlyToo) as a QDateTime;
// an invalid QDateTime otherwise.
QDateTime parseDateText(const QString &s, bool dateOnlyToo)
{
    if (!hasDateShape(s, dateOnlyToo))
        return {};
    const bool full = s.size() == 19;
    if (!isDigits(s, 0, 4) || !isDigits(s, 5, 2) || !isDigits(s, 8, 2))
        return {};
    const QDate date(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    if (!date.isValid())
        return {};
    if (!full)
        return QDateTime(date, QTime(0, 0));
    if (s[10] != u' ' || !isDigits(s, 11, 2) || s[13] != u':' || !isDigits(s, 14, 2)
        || s[16] != u':' || !isDigits(s, 17, 2))
        return {};
    const QTime time(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt());
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

// The field type of an Oracle declared column type; Unknown without one.
FieldType declaredType(const char *decl)
{
    if (!decl)
        return FieldType::Unknown;
    const QByteArray t = QByteArray(decl).trimmed().toUpper();
    if (t.contains("DATE") || t.contains("TIMESTAMP"))
        return FieldType::DateTime;
    if (t.contains("INT"))
        return FieldType::Integer;
    if (t.startsWith("NUMBER")) {
        // NUMBER(p) and NUMBER(p,0) with p up to 9 digits fit 32 bits.
        const qsizetype open = t.indexOf('(');
        if (open < 0)
            return FieldType::Float;
        const QList<QByteArray> parts = t.mid(open + 1).chopped(1).split(',');
        bool ok = false;
        const int precision = parts.value(0).trimmed().toInt(&ok);
        const bool noScale = parts.size() == 1 || parts.value(1).trimmed().toInt() == 0;
        return ok && noScale && precision <= 9 ? FieldType::Integer : FieldType::Float;
    }
    if (t.contains("FLOAT") || t.contains("REAL") || t.contains("DOUB") || t.contains("DEC")
        || t.contains("NUMERIC"))
        return FieldType::Float;
    return FieldType::String;
}

// The field type of a value (of a column without a declared type).
FieldType valueType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qint64 i = v.toLongLong();
        return i >= INT32_MIN && i <= INT32_MAX ? FieldType::Integer : FieldType::Float;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        return v.isNull() ? FieldType::Unknown : FieldType::String;
    }
}

std::vector<ColumnKind> columnKinds(const QSqlQuery &q, int count, bool sqlite)
{
    std::vector<ColumnKind> kinds(static_cast<size_t>(count), ColumnKind::Plain);
    sqlite3_stmt *stmt = sqlite ? statementHandle(q) : nullptr;
    if (!stmt)
        return kinds;
    for (int i = 0; i < count && i < sqlite3_column_count(stmt); ++i) {
        const char *decl = sqlite3_column_decltype(stmt, i);
        if (!decl) {
            kinds[static_cast<size_t>(i)] = ColumnKind::Expression;
            continue;
        }
        const QByteArray t = QByteArray(decl).toUpper();
        if (t.contains("DATE") || t.contains("TIMESTAMP"))
            kinds[static_cast<size_t>(i)] = ColumnKind::Date;
    }
    return kinds;
}

QVariant normalise(const QVariant &v, ColumnKind kind)
{
    if (v.isNull())
        return QVariant();
    if (kind != ColumnKind::Plain && v.typeId() == QMetaType::QString) {
        const QDateTime dt = parseDateText(v.toString(), kind == ColumnKind::Date);
        if (dt.isValid())
            return dt;
    }
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt
        || v.typeId() == QMetaType::ULongLong)
        return v.toLongLong();
    return v;
}

// COMMIT, ROLLBACK, SAVEPOINT and ROLLBACK TO on the database's connection.
void runTransactionControl(TDatabase &db, const Plan &plan)
{
    QSqlDatabase conn = db.connection();
    const auto unknownSavepoint = [&] {
        return DatabaseError(QStringLiteral("ORA-01086: savepoint '%1' never established in "
                                            "this session or is invalid")
                                 .arg(plan.savepoint));
    };
    const auto run = [&](const QString &sql) {
        QSqlQuery q(conn);
        if (!q.exec(sql)) {
            if (plan.control == TransactionControl::RollbackTo)
                throw unknownSavepoint();
            throw DatabaseError(errorMessage(q.lastError(), db.dialect(), sql));
        }
    };
    const QString name =
        u'"' + QString(plan.savepoint).replace(u'"', QStringLiteral("\"\"")) + u'"';
    switch (plan.control) {
    case TransactionControl::Commit:
        db.commit();
        break;
    case TransactionControl::Rollback:
        if (db.inTransaction())
            run(QStringLiteral("ROLLBACK"));
        break;
    case TransactionControl::Savepoint:
        db.startTransaction();
        run(QStringLiteral("SAVEPOINT ") + name);
        break;
    case TransactionControl::RollbackTo:
        if (db.dialect() == Dialect::PostgresOracle && db.inTransaction()) {
            // A failed ROLLBACK TO would leave PostgreSQL's transaction
            // refusing everything: a savepoint of ours (which the rollback
            // drops when it succeeds) takes it back.
            run(QStringLiteral("SAVEPOINT korva_block"));
            QSqlQuery q(conn);
            if (!q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name)) {
                QSqlQuery(conn).exec(QStringLiteral("ROLLBACK TO SAVEPOINT korva_block"));
                QSqlQuery(conn).exec(QStringLiteral("RELEASE SAVEPOINT korva_block"));
                throw unknownSavepoint();
            }
            break;
        }
        run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
        break;
    case TransactionControl::None:
        break;
    }
}

}  // namespace

// --- TField -----------------------------------------------------------------

QVariant TField::value() const
{
    return query_->cell(index_);
}

QString TField::asString() const
{
    return valueText(value());
}

qint64 TField::asInteger() const
{
    const QVariant v = value();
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
    close();
    dropStatement();
}

void TQuery::setDatabaseName(const QString &alias)
{
    close();
    dropStatement();
    alias_ = alias;
    database_ = nullptr;
}

void TQuery::setDatabase(TDatabase *db)
{
    close();
    dropStatement();
    database_ = db;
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
    params_.rebuild(scanParamNames(text_));
}

void TQuery::setSqlText(const QString &text)
{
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

struct TQuery::Reader {
    std::vector<ColumnKind> kinds;
    bool sqlite = false;
    bool forwardOnly = false;  // rows behind the cursor are dropped
    std::unique_ptr<RowSource> rows;
};

// Building a local QDateTime costs a time-zone lookup (a stat of the zone
// file in glibc) while results repeat the same dates over and over: each
// distinct text is converted once per result and, inside a transaction (a
// run reading one snapshot, such as a PDF run opening the titles of every
// client), once for all the results read in it. Outside a transaction a
// result starts afresh, so a change of the process's time zone is seen by
// the next result.
struct TQuery::DateCache {
    QHash<QString, QVariant> values;  // keys of expression columns start with '~'
};

struct TQuery::Columns {
    std::vector<ColumnKind> kinds;
    std::vector<FieldType> types;
    QStringList names;
    std::vector<QByteArray> declared;  // name and declared type, per column
};

// What a text became on one connection: its plan and, for a single
// statement, the statement prepared for it, kept for the next open of the
// same text (reset and bound again) together with the description of its
// columns.
struct TQuery::Prepared {
    QPointer<TDatabase> db;
    QString connection;  // the Qt connection name
    sqlite3 *handle = nullptr;
    QString text;
    QString bindTypes;  // PostgreSQL: the binds' types the plan was printed for
    Plan plan;
    std::unique_ptr<QSqlQuery> query;  // plan.steps[0], when it is the only step
    Columns columns;                   // the result's columns as the last open found them
    // Per step and bind, the index of the parameter it named when last
    // looked up, and that parameter's name, so a changed list is noticed.
    struct Target {
        int index = -1;
        QString name;
    };
    std::vector<std::vector<Target>> targets;

    bool runs(const TDatabase *d, const QSqlDatabase &c, sqlite3 *h, const QString &t,
              const QString &types) const
    {
        return db == d && handle == h && connection == c.connectionName() && text == t
               && bindTypes == types;
    }
};

void TQuery::dropStatement()
{
    if (!prepared_)
        return;
    if (cursor_ && cursor_->query() == prepared_->query.get())
        cursor_ = nullptr;
    if (prepared_->db)
        prepared_->db->releaseStatement(this);
    prepared_.reset();
}

bool TQuery::execute(bool wantRows, bool requireRows)
{
    close();
    rowsAffected_ = 0;
    TDatabase *db = resolveDatabase();
    db->open();
    QSqlDatabase conn = db->connection();
    const Dialect dialect = db->dialect();
    const bool sqlite = dialect == Dialect::SqliteOracle;
    const bool postgres = dialect == Dialect::PostgresOracle;
    sqlite3 *handle = sqlite ? sqliteHandle(conn) : nullptr;
    const QString text = sqlText();
    PostgresContext pg;
    QString bindTypes;
    if (postgres) {
        pg.schema = &postgresSchema(conn);
        pg.binds = postgresBindTypes(params_);
        for (const auto &[name, type] : pg.binds)
            bindTypes += QString::fromStdString(name) + u'=' + QString::number(int(type)) + u';';
    }
    if (!prepared_ || !prepared_->runs(db, conn, handle, text, bindTypes)) {
        dropStatement();
        Plan plan = makePlan(dialect, text, handle, postgres ? &pg : nullptr);
        if (plan.setRole || plan.control != TransactionControl::None) {
            if (requireRows)
                throw DatabaseError(QStringLiteral("The statement returns no rows"));
            if (plan.control != TransactionControl::None)
                runTransactionControl(*db, plan);
            else if (postgres)
                // The stand-in's roles live in its SQLite files only.
                throw DatabaseError(
                    QStringLiteral("ORA-01924: role '%1' not granted or does not exist")
                        .arg(plan.role));
            else
                checkSetRole(handle, plan.role, plan.rolePassword);
            return false;
        }
        prepared_ = std::make_unique<Prepared>();
        prepared_->db = db;
        prepared_->connection = conn.connectionName();
        prepared_->handle = handle;
        prepared_->text = text;
        prepared_->bindTypes = bindTypes;
        prepared_->plan = std::move(plan);
        for (const PlanStep &step : prepared_->plan.steps)
            prepared_->targets.emplace_back(static_cast<size_t>(step.binds.size()));
        db->holdStatement(this);
    }
    const Plan &plan = prepared_->plan;
    // The last statement that returns rows is the result.
    int resultStep = -1;
    for (size_t i = 0; i < plan.steps.size(); ++i)
        if (plan.steps[i].returnsRows || plan.steps[i].rowsUnknown)
            resultStep = static_cast<int>(i);

    if (wantRows && requireRows && resultStep < 0)
        throw DatabaseError(QStringLiteral("The statement returns no rows"));  // nothing ran

    db->attach(this);
    attachedTo_ = db;
    // A block runs as one statement: all of it or nothing (on PostgreSQL
    // outside a transaction, as a transaction of its own). Inside a
    // transaction on PostgreSQL every statement read whole is one as well,
    // so that a failed statement leaves the transaction usable, as in
    // Oracle (PostgreSQL would refuse everything up to a ROLLBACK).
    const bool inside = postgres && postgresInTransaction(conn);
    const bool atomic = ((sqlite || postgres) && plan.steps.size() > 1)
                        || (inside && !fetchOnDemand_ && !uniDirectional_);
    const bool ownTransaction = atomic && postgres && !inside;
    auto control = [&](const char *sql) {
        QSqlQuery c(conn);
        c.exec(QString::fromLatin1(sql));
    };
    if (ownTransaction)
        control("BEGIN");
    else if (atomic)
        control("SAVEPOINT korva_block");
    bool buffered = false;
    bool announced = false;        // resultAboutToChange went out
    std::vector<QVariant> values;  // of one step's binds
    try {
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const PlanStep &step = plan.steps[i];
            // A single statement keeps its prepared form for the next open;
            // the steps of a block are prepared each time.
            std::unique_ptr<QSqlQuery> ownStep;
            // A '*' can stand for other columns after a schema change, which
            // SQLite finds only when the statement runs, while Qt sizes a row
            // by the column count the statement had before: prepare such a
            // text each time.
            if (prepared_->query && step.sql.contains(u'*'))
                prepared_->query.reset();
            QSqlQuery *q = prepared_->query.get();
            // PostgreSQL prepares queries and DML only: a statement without
            // binds (DDL among them) runs as it is.
            const bool direct = postgres && step.binds.isEmpty();
            if (!q) {
                auto fresh = std::make_unique<QSqlQuery>(conn);
                fresh->setForwardOnly(true);
                if (!direct && !fresh->prepare(step.sql))
                    throw DatabaseError(errorMessage(fresh->lastError(), dialect, step.sql));
                q = fresh.get();
                if (plan.steps.size() == 1)
                    prepared_->query = std::move(fresh);
                else
                    ownStep = std::move(fresh);
            }
            values.clear();
            for (qsizetype b = 0; b < step.binds.size(); ++b) {
                const TParam *p = bindParam(i, b);
                if (!p || !p->isBound())
                    throw DatabaseError(
                        QStringLiteral("No value for parameter '%1'").arg(step.binds[b]));
                values.push_back(sqlite || postgres ? sqliteBindValue(*p) : oracleBindValue(*p));
            }
            const bool result = wantRows && static_cast<int>(i) == resultStep;
            // The result of a SQLite statement is stepped here; everything
            // else runs through Qt.
            std::unique_ptr<RowSource> stepped;
            if (sqlite && result && step.returnsRows)
                stepped = stepSqlite(*q, step.sql, values);
            if (!stepped) {
                for (size_t b = 0; b < values.size(); ++b) {
                    if (sqlite || postgres)
                        q->bindValue(static_cast<int>(b), values[b]);
                    else
                        q->bindValue(u':' + step.binds[static_cast<qsizetype>(b)], values[b]);
                }
                if (!(direct ? q->exec(step.sql) : q->exec()))
                    throw DatabaseError(errorMessage(q->lastError(), dialect, step.sql));
            }
            const bool rows = stepped || step.returnsRows || (step.rowsUnknown && q->isSelect());
            if (result && rows) {
                announced = true;
                emit resultAboutToChange();
                startResult(*q, step.columns);
                reader_->rows = stepped ? std::move(stepped) : queryRows(*q, dialect);
                buffered = true;
                // A block's result is read whole, so nothing of it runs on
                // past the savepoint's release.
                if ((fetchOnDemand_ || uniDirectional_) && !ownStep) {
                    cursor_ = reader_->rows.get();
                    reader_->forwardOnly = uniDirectional_;
                    fetchTo(fetchOnDemand_ ? firstFetch_ : 1);
                } else {
                    readRows(*reader_->rows, -1);
                }
                settleFieldTypes();
                emit resultChanged();
            } else if (q->isSelect()) {
                while (q->next()) {}
                if (q->lastError().isValid())
                    throw DatabaseError(errorMessage(q->lastError(), dialect, step.sql));
            } else {
                rowsAffected_ += std::max(0, q->numRowsAffected());
            }
        }
    } catch (...) {
        if (ownTransaction) {
            control("ROLLBACK");
        } else if (atomic) {
            control("ROLLBACK TO korva_block");
            control("RELEASE korva_block");
        }
        const bool unannounced = announced && state_ == DataSetState::Inactive;
        close();
        // a statement that failed is prepared again next time
        dropStatement();
        if (unannounced)
            emit resultChanged();  // close() announces only a result it drops
        throw;
    }
    if (ownTransaction)
        control("COMMIT");
    else if (atomic)
        control("RELEASE korva_block");
    if (plan.ddl && postgres)
        forgetPostgresSchema(conn);
    if (!buffered)
        close();
    return buffered;
}

// The parameter bind b of step i names, looked up by name once per plan.
const TParam *TQuery::bindParam(size_t i, qsizetype b)
{
    Prepared::Target &t = prepared_->targets[i][static_cast<size_t>(b)];
    if (t.index >= 0 && t.index < params_.count() && params_[t.index].name() == t.name)
        return &params_[t.index];
    const int k = params_.indexOf(prepared_->plan.steps[i].binds[b]);
    if (k < 0)
        return nullptr;
    t = {k, params_[k].name()};
    return &params_[k];
}

namespace {

// Whether a prepared statement still has the columns described before (a
// statement SQLite prepared again after a schema change may not).
bool sameColumns(sqlite3_stmt *stmt, const std::vector<QByteArray> &declared)
{
    const int n = sqlite3_column_count(stmt);
    if (static_cast<size_t>(n) * 2 != declared.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_column_name(stmt, i);
        const char *decl = sqlite3_column_decltype(stmt, i);
        if (declared[static_cast<size_t>(2 * i)] != (name ? name : "")
            || declared[static_cast<size_t>(2 * i + 1)] != (decl ? decl : ""))
            return false;
    }
    return true;
}

}  // namespace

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

void TQuery::close()
{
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
    if (state_ == DataSetState::Edit)
        post();
}

void TQuery::first()
{
    checkBrowseMode();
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
    fetchTo(row_ + 2);
    if (row_ + 1 < rowCount_) {
        ++row_;
        bof_ = false;
        eof_ = false;
        dropRowsBehind();
    } else {
        eof_ = true;
    }
}

void TQuery::prior()
{
    checkBrowseMode();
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
    return {row_, generation_};
}

bool TQuery::bookmarkValid(const TBookmark &b) const
{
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
    if (!cachedUpdates_)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (row_ < 0)
        throw DatabaseError(QStringLiteral("Cannot edit an empty dataset"));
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
    editBuffer_[static_cast<size_t>(column)] = v.isNull() ? QVariant() : v;
    emit rowChanged(static_cast<int>(row_));
}

QVariant TQuery::valueAt(int row, int column) const
{
    const auto n = static_cast<qint64>(fields_.size());
    if (!active() || row < firstBuffered_ || row >= rowCount_ || column < 0 || column >= n)
        return QVariant();
    if (state_ == DataSetState::Edit && row == row_)
        return editBuffer_[static_cast<size_t>(column)];
    return cells_[cellIndex(row, static_cast<size_t>(column))];
}

}  // namespace korva::data
