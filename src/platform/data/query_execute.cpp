// Running a query's text: its plan on the connection (made once and kept
// while the text, the connection and the binds' types stay), then each step
// of the plan, a block of several as one statement, the last step that
// returns rows read into the query as its result.
#include "platform/data/query.h"

#include "platform/data/connection_setup.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/internal/error_text.h"
#include "platform/data/internal/query_parts.h"
#include "platform/data/postgres_connection.h"

#include <QSqlError>

#include <algorithm>

namespace korva::data {

namespace {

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

// A session statement (SET ROLE or transaction control), run instead of a
// plan; it returns no rows.
void runSessionStatement(TDatabase &db, const Plan &plan, bool requireRows)
{
    if (requireRows)
        throw DatabaseError(QStringLiteral("The statement returns no rows"));
    if (plan.control != TransactionControl::None) {
        runTransactionControl(db, plan);
    } else {
        QSqlDatabase connection = db.connection();
        checkSetRole(connection, plan.role, plan.rolePassword);
    }
}

// The binds' types a PostgreSQL plan is printed for, as one text.
QString bindTypesText(const PostgresContext &pg)
{
    QString text;
    for (const auto &[name, type] : pg.binds)
        text += QString::fromStdString(name) + u'=' + QString::number(int(type)) + u';';
    return text;
}

// The last step that returns rows is the result; -1 when none does.
int resultStepOf(const Plan &plan)
{
    int resultStep = -1;
    for (size_t i = 0; i < plan.steps.size(); ++i)
        if (plan.steps[i].returnsRows || plan.steps[i].rowsUnknown)
            resultStep = static_cast<int>(i);
    return resultStep;
}

// A block runs as one statement: all of it or nothing (on PostgreSQL
// outside a transaction, as a transaction of its own). Inside a
// transaction on PostgreSQL every statement read whole is one as well,
// so that a failed statement leaves the transaction usable, as in
// Oracle (PostgreSQL would refuse everything up to a ROLLBACK); not in a
// read snapshot (read_transaction.h), where a failure ends the run.
class BlockScope {
public:
    BlockScope(const QSqlDatabase &conn, bool atomic, bool ownTransaction)
        : conn_(conn), atomic_(atomic), own_(ownTransaction)
    {
    }
    void begin()
    {
        if (own_)
            control("BEGIN");
        else if (atomic_)
            control("SAVEPOINT korva_block");
    }
    void commit()
    {
        if (own_)
            control("COMMIT");
        else if (atomic_)
            control("RELEASE korva_block");
    }
    void rollBack()
    {
        if (own_) {
            control("ROLLBACK");
        } else if (atomic_) {
            control("ROLLBACK TO korva_block");
            control("RELEASE korva_block");
        }
    }

private:
    void control(const char *sql)
    {
        QSqlQuery c(conn_);
        c.exec(QString::fromLatin1(sql));
    }
    QSqlDatabase conn_;
    bool atomic_;
    bool own_;
};

}  // namespace

class TQuery::Prepared::Execution {
public:
    Execution(TQuery &query, TDatabase &db, bool wantRows)
        : query_(query), db_(db), conn_(db.connection()), dialect_(db.dialect()),
          sqlite_(dialect_ == Dialect::SqliteOracle),
          postgres_(dialect_ == Dialect::PostgresOracle), plan_(query.prepared_->plan),
          resultStep_(resultStepOf(plan_)), wantRows_(wantRows)
    {
    }
    int resultStep() const { return resultStep_; }
    // Runs every step; true when a result was read into the query.
    bool run();

private:
    void runStep(size_t i);
    // PostgreSQL prepares queries and DML only: a statement without binds
    // (DDL among them) runs as it is.
    bool direct(const PlanStep &step) const { return postgres_ && step.binds.isEmpty(); }
    QSqlQuery &stepQuery(const PlanStep &step, std::unique_ptr<QSqlQuery> &ownStep);
    void takeBindValues(size_t i);
    void execThroughQt(QSqlQuery &q, const PlanStep &step);
    void readResult(QSqlQuery &q, const PlanStep &step, std::unique_ptr<RowSource> stepped,
                    bool ownStep);

    TQuery &query_;
    TDatabase &db_;
    QSqlDatabase conn_;
    const Dialect dialect_;
    const bool sqlite_;
    const bool postgres_;
    const Plan &plan_;
    const int resultStep_;
    const bool wantRows_;
    bool buffered_ = false;
    bool announced_ = false;        // resultAboutToChange went out
    std::vector<QVariant> values_;  // of one step's binds
};

bool TQuery::Prepared::ready(TQuery &query, TDatabase &db, bool requireRows)
{
    QSqlDatabase conn = db.connection();
    const Dialect dialect = db.dialect();
    const bool postgres = dialect == Dialect::PostgresOracle;
    sqlite3 *handle = dialect == Dialect::SqliteOracle ? sqliteHandle(conn) : nullptr;
    const QString text = query.sqlText();
    PostgresContext pg;
    QString bindTypes;
    if (postgres) {
        pg.schema = &postgresSchema(conn);
        pg.binds = postgresBindTypes(query.params_);
        bindTypes = bindTypesText(pg);
    }
    if (query.prepared_ && query.prepared_->runs(&db, conn, handle, text, bindTypes))
        return true;
    query.dropStatement();
    Plan plan = makePlan(dialect, text, handle, postgres ? &pg : nullptr);
    if (plan.setRole || plan.control != TransactionControl::None) {
        runSessionStatement(db, plan, requireRows);
        return false;
    }
    auto made = std::make_unique<Prepared>();
    made->db = &db;
    made->connection = conn.connectionName();
    made->handle = handle;
    made->text = text;
    made->bindTypes = bindTypes;
    made->plan = std::move(plan);
    for (const PlanStep &step : made->plan.steps)
        made->targets.emplace_back(static_cast<size_t>(step.binds.size()));
    query.prepared_ = std::move(made);
    db.holdStatement(&query);
    return true;
}

bool TQuery::Prepared::Execution::run()
{
    db_.attach(&query_);
    query_.attachedTo_ = &db_;
    const bool inside = postgres_ && postgresInTransaction(conn_);
    const bool atomic = ((sqlite_ || postgres_) && plan_.steps.size() > 1)
                        || (inside && !query_.fetchOnDemand_ && !query_.uniDirectional_
                            && !postgresInReadSnapshot(conn_));
    BlockScope block(conn_, atomic, atomic && postgres_ && !inside);
    block.begin();
    try {
        for (size_t i = 0; i < plan_.steps.size(); ++i)
            runStep(i);
    } catch (...) {
        block.rollBack();
        const bool unannounced = announced_ && query_.state_ == DataSetState::Inactive;
        query_.close();
        // a statement that failed is prepared again next time
        query_.dropStatement();
        if (unannounced)
            emit query_.resultChanged();  // close() announces only a result it drops
        throw;
    }
    block.commit();
    if (plan_.ddl && postgres_)
        forgetPostgresSchema(conn_);
    if (!buffered_)
        query_.close();
    return buffered_;
}

void TQuery::Prepared::Execution::runStep(size_t i)
{
    const PlanStep &step = plan_.steps[i];
    // A single statement keeps its prepared form for the next open; the
    // steps of a block are prepared each time.
    std::unique_ptr<QSqlQuery> ownStep;
    QSqlQuery &q = stepQuery(step, ownStep);
    takeBindValues(i);
    const bool result = wantRows_ && static_cast<int>(i) == resultStep_;
    // The result of a SQLite statement is stepped here; everything else
    // runs through Qt.
    std::unique_ptr<RowSource> stepped;
    if (sqlite_ && result && step.returnsRows)
        stepped = stepSqlite(q, step.sql, values_);
    if (!stepped) {
        // Qt reads a forward-only PostgreSQL result row by row from the
        // connection, which then runs nothing else until the result is read
        // out; a result read on while other statements run (a PDF run's
        // titles, a lookup's next page) is therefore taken whole by the
        // client library.
        if (postgres_)
            q.setForwardOnly(!(result && (query_.fetchOnDemand_ || query_.uniDirectional_)));
        execThroughQt(q, step);
    }
    const bool rows = stepped || step.returnsRows || (step.rowsUnknown && q.isSelect());
    if (result && rows) {
        readResult(q, step, std::move(stepped), ownStep != nullptr);
    } else if (q.isSelect()) {
        while (q.next()) {}
        if (q.lastError().isValid())
            throw DatabaseError(errorMessage(q.lastError(), dialect_, step.sql));
        endOfRows(q);
    } else {
        query_.rowsAffected_ += std::max(0, q.numRowsAffected());
    }
}

QSqlQuery &TQuery::Prepared::Execution::stepQuery(const PlanStep &step,
                                                  std::unique_ptr<QSqlQuery> &ownStep)
{
    Prepared &prepared = *query_.prepared_;
    // A '*' can stand for other columns after a schema change, which
    // SQLite finds only when the statement runs, while Qt sizes a row
    // by the column count the statement had before: prepare such a
    // text each time.
    if (prepared.query && step.sql.contains(u'*'))
        prepared.query.reset();
    if (prepared.query)
        return *prepared.query;
    auto fresh = std::make_unique<QSqlQuery>(conn_);
    fresh->setForwardOnly(true);
    if (!direct(step) && !fresh->prepare(step.sql))
        throw DatabaseError(errorMessage(fresh->lastError(), dialect_, step.sql));
    QSqlQuery &q = *fresh;
    if (plan_.steps.size() == 1)
        prepared.query = std::move(fresh);
    else
        ownStep = std::move(fresh);
    return q;
}

// The values of step i's binds, from the query's parameters by name.
void TQuery::Prepared::Execution::takeBindValues(size_t i)
{
    const PlanStep &step = plan_.steps[i];
    values_.clear();
    for (qsizetype b = 0; b < step.binds.size(); ++b) {
        const TParam *p = query_.bindParam(i, b);
        if (!p || !p->isBound())
            throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(step.binds[b]));
        values_.push_back(sqlite_ || postgres_ ? sqliteBindValue(*p) : oracleBindValue(*p));
    }
}

void TQuery::Prepared::Execution::execThroughQt(QSqlQuery &q, const PlanStep &step)
{
    for (size_t b = 0; b < values_.size(); ++b) {
        if (sqlite_ || postgres_)
            q.bindValue(static_cast<int>(b), values_[b]);
        else
            q.bindValue(u':' + step.binds[static_cast<qsizetype>(b)], values_[b]);
    }
    if (!(direct(step) ? q.exec(step.sql) : q.exec()))
        throw DatabaseError(errorMessage(q.lastError(), dialect_, step.sql));
}

void TQuery::Prepared::Execution::readResult(QSqlQuery &q, const PlanStep &step,
                                             std::unique_ptr<RowSource> stepped, bool ownStep)
{
    announced_ = true;
    emit query_.resultAboutToChange();
    query_.startResult(q, step.columns);
    query_.reader_->rows = stepped ? std::move(stepped) : queryRows(q, dialect_);
    buffered_ = true;
    // A block's result is read whole, so nothing of it runs on past the
    // savepoint's release.
    if ((query_.fetchOnDemand_ || query_.uniDirectional_) && !ownStep) {
        query_.cursor_ = query_.reader_->rows.get();
        query_.reader_->forwardOnly = query_.uniDirectional_;
        query_.fetchTo(query_.fetchOnDemand_ ? query_.firstFetch_ : 1);
    } else {
        query_.readRows(*query_.reader_->rows, -1);
    }
    query_.settleFieldTypes();
    emit query_.resultChanged();
}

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

// Makes the text's plan ready, then runs its steps (the statement's rows
// read into the query when it has a result).
bool TQuery::execute(bool wantRows, bool requireRows)
{
    close();
    rowsAffected_ = 0;
    TDatabase *db = resolveDatabase();
    db->open();
    if (!Prepared::ready(*this, *db, requireRows))
        return false;  // a session statement, which ran
    Prepared::Execution execution(*this, *db, wantRows);
    if (wantRows && requireRows && execution.resultStep() < 0)
        throw DatabaseError(QStringLiteral("The statement returns no rows"));  // nothing ran
    return execution.run();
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

}  // namespace korva::data
