/*
 * Maps Qt driver names to the three dialects and turns Oracle SQL into a plan of statements for a
 * dialect. Native Oracle runs the text unchanged. SQLite and PostgreSQL go through the Oracle
 * translators, whose errors become DatabaseError and whose result is copied into Qt types step by
 * step.
 */
#include "platform/data/dialect.h"

#include "platform/data/database_error.h"
#include "platform/data/postgres_connection.h"
#include "platform/data/sql_params.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"
#include "platform/oracle/translator/sqlite/sqlite_schema.h"
#include "platform/oracle/translator/translator.h"

namespace korva::data {

bool isSupportedDriver(const QString &driverName)
{
    return driverName == QLatin1String("QSQLITE") || driverName == QLatin1String("QPSQL")
           || driverName == QLatin1String("QOCI") || driverName == QLatin1String("QODBC");
}

// Unlike isSupportedDriver, this throws for any other name instead of answering false.
Dialect dialectForDriver(const QString &driverName)
{
    if (driverName == QLatin1String("QSQLITE"))
        return Dialect::SqliteOracle;
    if (driverName == QLatin1String("QPSQL"))
        return Dialect::PostgresOracle;
    if (driverName == QLatin1String("QOCI") || driverName == QLatin1String("QODBC"))
        return Dialect::NativeOracle;
    throw DatabaseError(QStringLiteral("Unsupported database driver '%1'").arg(driverName));
}

Plan makePlan(Dialect dialect, const QString &oracleSql, sqlite3 *db, const PostgresContext *pg)
{
    Plan plan;
    if (dialect == Dialect::NativeOracle) {
        // One step with the SQL unchanged; bind names come from scanning the text, and whether it
        // returns rows is left undecided.
        PlanStep step;
        step.sql = oracleSql;
        step.binds = scanParamNames(oracleSql);
        step.rowsUnknown = true;
        plan.steps.push_back(std::move(step));
        return plan;
    }
    std::shared_ptr<const korva::oracle::Translation> t;
    try {
        if (dialect == Dialect::PostgresOracle) {
            // Without a context, translation uses a default-constructed one.
            const PostgresContext none;
            const PostgresContext &c = pg ? *pg : none;
            t = korva::oracle::translateForPostgres(oracleSql.toStdString(), c.schema, c.binds);
        } else {
            const korva::oracle::SqliteSchema schema(db);
            // A null db translates without a schema.
            t = korva::oracle::translate(oracleSql.toStdString(), db ? &schema : nullptr);
        }
    } catch (const korva::oracle::TranslationError &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
    // SET ROLE gives a plan with no steps, carrying only the role and its password.
    if (t->kind == korva::oracle::StatementKind::SetRole) {
        plan.setRole = true;
        plan.role = QString::fromStdString(t->role);
        plan.rolePassword = QString::fromStdString(t->rolePassword);
        return plan;
    }
    // Each translated statement becomes one step, keeping its binds, column names and whether it
    // returns rows.
    plan.ddl = t->kind == korva::oracle::StatementKind::Ddl;
    plan.control = t->control;
    plan.savepoint = QString::fromStdString(t->savepoint);
    plan.steps.reserve(t->statements.size());
    for (const korva::oracle::SqliteStatement &s : t->statements) {
        PlanStep step;
        step.sql = QString::fromStdString(s.sql);
        for (const std::string &b : s.binds)
            step.binds << QString::fromStdString(b);
        for (const std::string &c : s.columns)
            step.columns << QString::fromStdString(c);
        step.returnsRows = s.returnsRows;
        plan.steps.push_back(std::move(step));
    }
    return plan;
}

}  // namespace korva::data
