/*
 * Prints INSERT, UPDATE, DELETE, procedure calls and DDL for PostgreSQL, converting each value
 * stored into a column to that column's declared type the way Oracle converts implicitly. Each
 * statement pushes a scope for name resolution and pops it when done. printDdl moves the built
 * text into the Translation with take(), possibly preceded by a CREATE SCHEMA and followed by a
 * view. A global temporary table becomes a shared rows table with a leading session-key column
 * plus a view filtered to the reading session, which is why index creation is redirected to that
 * rows table.
 */
#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include <algorithm>
#include <string>

namespace korva::oracle::printing {

// The declared type of a column of a table, for a value stored into it.
KnownType PostgresPrinter::storedType(const std::vector<Name> &table,
                                      const std::string &column) const
{
    // A column the catalog doesn't declare yields Unknown, so no target type is imposed.
    return declared(table, column).value_or(KnownType::Unknown);
}

void PostgresPrinter::printDml(const Statement &s)
{
    if (s.kind == Statement::Kind::Insert) {
        const Insert &ins = *s.insert;
        out_ += "INSERT INTO " + postgresObjectName(ins.table);
        if (!ins.columns.empty()) {
            out_ += " (";
            for (std::size_t i = 0; i < ins.columns.size(); ++i)
                out_ += (i > 0 ? ", " : "") + quote(ins.columns[i].text);
            out_ += ")";
        }
        // INSERT ... SELECT prints the query as it stands, with no conversion to the target
        // columns' types.
        if (ins.query) {
            out_ += " ";
            printQuery(*ins.query);
        } else {
            // Without a column list, the target types come from the catalog's column order: value
            // i converts to column i's type, and any value beyond the known columns gets Unknown.
            scopes_.push_back(Scope{});
            out_ += " VALUES (";
            std::vector<std::string> columns;
            for (const Name &c : ins.columns)
                columns.push_back(c.text);
            if (columns.empty() && catalog_)
                columns = catalog_->columnsOf(objectName(ins.table));
            for (std::size_t i = 0; i < ins.values.size(); ++i) {
                if (i > 0)
                    out_ += ", ";
                const KnownType to =
                    i < columns.size() ? storedType(ins.table, columns[i]) : KnownType::Unknown;
                printConverted(*ins.values[i], to);
            }
            out_ += ")";
            scopes_.pop_back();
        }
    } else if (s.kind == Statement::Kind::Update) {
        const Update &up = *s.update;
        // UPDATE and DELETE resolve names against their one target table, printed under the
        // scope's visible name so that columns in the statement can be qualified with it.
        scopes_.push_back(singleTableScope(up.table, up.alias));
        out_ += "UPDATE " + postgresObjectName(up.table) + " AS "
                + quote(scopes_.back().sources[0].visible) + " SET ";
        for (std::size_t i = 0; i < up.assignments.size(); ++i) {
            out_ += (i > 0 ? ", " : "") + quote(up.assignments[i].column.text) + " = ";
            printConverted(*up.assignments[i].value,
                           storedType(up.table, up.assignments[i].column.text));
        }
        if (up.where) {
            out_ += " WHERE ";
            printCondition(*up.where);
        }
        scopes_.pop_back();
    } else if (s.kind == Statement::Kind::Delete) {
        const Delete &del = *s.del;
        scopes_.push_back(singleTableScope(del.table, del.alias));
        out_ += "DELETE FROM " + postgresObjectName(del.table) + " AS "
                + quote(scopes_.back().sources[0].visible);
        if (del.where) {
            out_ += " WHERE ";
            printCondition(*del.where);
        }
        scopes_.pop_back();
    }
}

void PostgresPrinter::printCallStatement(const Call &call)
{
    scopes_.push_back(Scope{});
    out_ += "SELECT ";
    // A routine named by one part is refused; a call with a qualified name is printed as a SELECT
    // of that routine with its arguments.
    if (call.routine.size() < 2)
        failAt(0, 0, dotted(call.routine), "Unknown procedure");
    out_ += postgresObjectName(call.routine) + "(";
    printArgs(call.args);
    out_ += ")";
    scopes_.pop_back();
}

void PostgresPrinter::printForeignKey(const ForeignKey &fk)
{
    out_ += " REFERENCES " + postgresObjectName(fk.table);
    if (!fk.columns.empty())
        printNameList(fk.columns);
    if (!fk.onDelete.empty())
        out_ += " ON DELETE " + fk.onDelete;
}

void PostgresPrinter::printNameList(const std::vector<Name> &names)
{
    out_ += " (";
    for (std::size_t i = 0; i < names.size(); ++i)
        out_ += (i > 0 ? ", " : "") + quote(names[i].text);
    out_ += ")";
}

void PostgresPrinter::printConstantExpr(const Expr &e, KnownType to)
{
    // Comparing the bind count before and after printing detects any bind variable in a DEFAULT or
    // CHECK; the message names the last bind added.
    const std::size_t binds = binds_.size();
    out_ += "(";
    printConverted(e, to);
    out_ += ")";
    if (binds_.size() != binds)
        failAt(e.line, e.column, ":" + binds_.back(),
               "Bind variables are not allowed in table definitions");
}

// CREATE SCHEMA IF NOT EXISTS for a schema-qualified name.
void PostgresPrinter::ensureSchema(const std::vector<Name> &name, Translation &t)
{
    // An unqualified name needs no schema statement.
    if (name.size() < 2)
        return;
    SqliteStatement st;
    st.sql = "CREATE SCHEMA IF NOT EXISTS " + quote(name[0].text);
    // The schema statement is queued before the table's own statement, so it runs first.
    t.statements.push_back(std::move(st));
}

void PostgresPrinter::printDdl(const Statement &s, Translation &t)
{
    scopes_.push_back(Scope{});
    if (s.kind == Statement::Kind::DropTable) {
        // DROP TABLE ... CASCADE CONSTRAINTS drops the foreign keys that
        // name it, as CASCADE does here.
        out_ += "DROP TABLE " + postgresObjectName(s.dropTable) + " CASCADE";
    } else if (s.kind == Statement::Kind::CreateIndex) {
        const CreateIndex &idx = *s.createIndex;
        // An index of a global temporary table indexes its rows by session.
        const std::vector<Name> rows = sessionRowsName(idx.table);
        // A global temporary table is recognised by the catalog knowing its rows table; its index
        // then goes on that table and leads with the session column.
        const bool sessionTable = catalog_ && !catalog_->columnsOf(objectName(rows)).empty();
        out_ += std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX "
                + quote(idx.name.back().text) + " ON "
                + postgresObjectName(sessionTable ? rows : idx.table) + " ("
                + (sessionTable ? quote(kSessionColumn) + ", " : "");
        for (std::size_t i = 0; i < idx.columns.size(); ++i) {
            // Each index column is printed from the first name part of its expression.
            out_ += (i > 0 ? ", " : "") + quote(idx.columns[i].expr->parts[0].text);
            if (idx.columns[i].descending)
                out_ += " DESC";
        }
        out_ += ")";
    } else {
        const CreateTable &ct = *s.createTable;
        ensureSchema(ct.name, t);
        const bool session = ct.globalTemporary;
        // Refusing keys happens before any text for the table is written.
        if (session)
            refuseKeys(ct);
        out_ += "CREATE TABLE " + postgresObjectName(session ? sessionRowsName(ct.name) : ct.name)
                + " (";
        // The session column comes first and is filled by its default, so rows inserted through
        // the view are marked with the writing session.
        if (session)
            out_ += quote(kSessionColumn) + " text NOT NULL DEFAULT korva_ora.session_key(), ";
        for (std::size_t i = 0; i < ct.columns.size(); ++i) {
            const ColumnDef &c = ct.columns[i];
            const std::string type = postgresColumnType(c.type);
            // An empty type name means the Oracle column type has no PostgreSQL mapping here.
            if (type.empty())
                failAt(0, 0, c.type, "Unsupported column type");
            out_ += (i > 0 ? ", " : "") + quote(c.name.text) + " " + type;
            if (c.primaryKey)
                out_ += " PRIMARY KEY";
            if (c.notNull)
                out_ += " NOT NULL";
            if (c.unique)
                out_ += " UNIQUE";
            if (c.defaultValue) {
                out_ += " DEFAULT ";
                // A DEFAULT converts to the column's declared type, while a CHECK gets no target
                // type.
                printConstantExpr(*c.defaultValue, declaredKnownType(c.type));
            }
            if (c.check) {
                out_ += " CHECK ";
                printConstantExpr(*c.check, KnownType::Unknown);
            }
            if (c.references)
                printForeignKey(*c.references);
        }
        for (const TableConstraint &c : ct.constraints) {
            out_ += ", ";
            if (c.name)
                out_ += "CONSTRAINT " + quote(c.name->text) + " ";
            switch (c.kind) {
            case TableConstraint::Kind::PrimaryKey:
                out_ += "PRIMARY KEY";
                printNameList(c.columns);
                break;
            case TableConstraint::Kind::Unique:
                out_ += "UNIQUE";
                printNameList(c.columns);
                break;
            case TableConstraint::Kind::ForeignKey:
                out_ += "FOREIGN KEY";
                printNameList(c.columns);
                printForeignKey(c.references);
                break;
            case TableConstraint::Kind::Check:
                out_ += "CHECK ";
                printConstantExpr(*c.check, KnownType::Unknown);
                break;
            }
        }
        out_ += ")";
    }
    scopes_.pop_back();
    // The table's statement is queued before the session view that reads it.
    t.statements.push_back(take());
    if (s.kind == Statement::Kind::CreateTable && s.createTable->globalTemporary)
        printSessionView(*s.createTable, t);
}

// PostgreSQL's temporary tables live in a schema of each session's own, so
// a global temporary table cannot keep its qualified name as one of them.
// Instead its rows live in one table, NAME__SESSION_ROWS, each marked with
// the session that wrote it (korva_ora.session_key(), the default of its
// first column), and NAME is a view of the rows of the session that reads
// it. The view is updatable: an INSERT marks its rows, a DELETE or UPDATE
// reaches only the session's own. Rows of a session that ended stay out
// of every other session's sight (no session gets its key again).
std::vector<Name> PostgresPrinter::sessionRowsName(const std::vector<Name> &table)
{
    std::vector<Name> rows = table;
    // For example, S.T becomes S.T__SESSION_ROWS, staying in the same schema.
    rows.back().text += "__SESSION_ROWS";
    return rows;
}

void PostgresPrinter::refuseKeys(const CreateTable &ct) const
{
    const auto keyed = [](const ColumnDef &c) { return c.primaryKey || c.unique || c.references; };
    // On the shared rows table, a primary, unique or foreign key would span the rows of all
    // sessions, so any of them fails and only CHECK constraints are kept.
    const bool tableKeys =
        std::any_of(ct.constraints.begin(), ct.constraints.end(), [](const TableConstraint &c) {
            return c.kind != TableConstraint::Kind::Check;
        });
    if (tableKeys || std::any_of(ct.columns.begin(), ct.columns.end(), keyed))
        failAt(1, 1, "GLOBAL TEMPORARY",
               "Keys of a global temporary table are not supported on PostgreSQL");
}

void PostgresPrinter::printSessionView(const CreateTable &ct, Translation &t)
{
    // The view lists only the declared columns, leaving the session column out, and keeps just the
    // rows whose key matches the reading session.
    out_ += "CREATE VIEW " + postgresObjectName(ct.name) + " AS SELECT ";
    for (std::size_t i = 0; i < ct.columns.size(); ++i)
        out_ += (i > 0 ? ", " : "") + quote(ct.columns[i].name.text);
    out_ += " FROM " + postgresObjectName(sessionRowsName(ct.name)) + " WHERE "
            + quote(kSessionColumn) + " = korva_ora.session_key()";
    t.statements.push_back(take());
}

}  // namespace korva::oracle::printing
