// INSERT, UPDATE, DELETE, procedure calls, CREATE TABLE/INDEX, DROP TABLE.
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

namespace korva::oracle::printing {

// Prints INSERT, UPDATE, DELETE, procedure calls, and CREATE TABLE, CREATE INDEX and DROP TABLE as
// SQLite text appended to out_. Apart from INSERT ... SELECT, each statement printer pushes a
// scope onto scopes_ before printing expressions and pops it afterwards, so names resolve against
// the statement's one table (UPDATE, DELETE) or against a scope with no sources. Expressions in
// column and table definitions go through printConstantExpr, which refuses bind variables.
void SqlitePrinter::printDml(const Statement &s)
{
    if (s.kind == Statement::Kind::Insert) {
        const Insert &ins = *s.insert;
        out_ += "INSERT INTO " + quote(objectName(ins.table));
        if (!ins.columns.empty()) {
            out_ += " (";
            for (std::size_t i = 0; i < ins.columns.size(); ++i)
                out_ += (i > 0 ? ", " : "") + quote(ins.columns[i].text);
            out_ += ")";
        }
        // INSERT ... SELECT hands the query to printQuery with no scope pushed here; VALUES gets
        // an empty Scope for its expressions.
        if (ins.query) {
            out_ += " ";
            printQuery(*ins.query);
        } else {
            scopes_.push_back(Scope{});
            out_ += " VALUES (";
            printArgs(ins.values);
            out_ += ")";
            scopes_.pop_back();
        }
    } else if (s.kind == Statement::Kind::Update) {
        const Update &up = *s.update;
        // The AS name is the visible name of the scope's only source, the same name its columns
        // resolve against, so SET values and WHERE can qualify columns by it.
        scopes_.push_back(singleTableScope(up.table, up.alias));
        out_ += "UPDATE " + quote(objectName(up.table)) + " AS "
                + quote(scopes_.back().sources[0].visible) + " SET ";
        for (std::size_t i = 0; i < up.assignments.size(); ++i) {
            out_ += (i > 0 ? ", " : "") + quote(up.assignments[i].column.text) + " = ";
            printExpr(*up.assignments[i].value);
        }
        if (up.where) {
            out_ += " WHERE ";
            printExpr(*up.where);
        }
        // The pop mirrors the push above; leaving it would keep this table in scope for whatever
        // is printed next.
        scopes_.pop_back();
    } else if (s.kind == Statement::Kind::Delete) {
        const Delete &del = *s.del;
        scopes_.push_back(singleTableScope(del.table, del.alias));
        out_ += "DELETE FROM " + quote(objectName(del.table)) + " AS "
                + quote(scopes_.back().sources[0].visible);
        if (del.where) {
            out_ += " WHERE ";
            printExpr(*del.where);
        }
        scopes_.pop_back();
    }
}

void SqlitePrinter::printCallStatement(const Call &call)
{
    scopes_.push_back(Scope{});
    // A procedure call prints as SELECT name(args), the routine run as a SQLite function, with its
    // arguments printed in an empty scope.
    out_ += "SELECT " + routineName(call.routine, 0, 0) + "(";
    printArgs(call.args);
    out_ += ")";
    scopes_.pop_back();
}

void SqlitePrinter::printForeignKey(const ForeignKey &fk)
{
    out_ += " REFERENCES " + quote(objectName(fk.table));
    // Without a column list, SQLite's REFERENCES t refers to the parent table's primary key.
    if (!fk.columns.empty())
        printNameList(fk.columns);
    // The ON DELETE action is appended as written, e.g. "CASCADE" gives " ON DELETE CASCADE".
    if (!fk.onDelete.empty())
        out_ += " ON DELETE " + fk.onDelete;
}

void SqlitePrinter::printNameList(const std::vector<Name> &names)
{
    // The leading space lets callers append this directly after a keyword, e.g. names a, b give `
    // (quoted a, quoted b)`.
    out_ += " (";
    for (std::size_t i = 0; i < names.size(); ++i)
        out_ += (i > 0 ? ", " : "") + quote(names[i].text);
    out_ += ")";
}

void SqlitePrinter::printConstantExpr(const Expr &e)
{
    // A bind printed inside e grows binds_, so a larger count afterwards means e held one, and
    // binds_.back() names the latest.
    const std::size_t binds = binds_.size();
    // The parentheses let SQLite's DEFAULT accept any expression, not only a literal.
    out_ += "(";
    printExpr(e);
    out_ += ")";
    if (binds_.size() != binds)
        failAt(e.line, e.column, ":" + binds_.back(),
               "Bind variables are not allowed in table definitions");
}

void SqlitePrinter::printDdl(const Statement &s)
{
    scopes_.push_back(Scope{});
    if (s.kind == Statement::Kind::DropTable) {
        out_ += "DROP TABLE " + quote(objectName(s.dropTable));
    } else if (s.kind == Statement::Kind::CreateIndex) {
        const CreateIndex &idx = *s.createIndex;
        out_ += std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX "
                + quote(objectName(idx.name)) + " ON " + quote(objectName(idx.table)) + " (";
        for (std::size_t i = 0; i < idx.columns.size(); ++i) {
            // Each index key prints only the first name part of its expression, followed by DESC
            // when descending.
            out_ += (i > 0 ? ", " : "") + quote(idx.columns[i].expr->parts[0].text);
            if (idx.columns[i].descending)
                out_ += " DESC";
        }
        out_ += ")";
    } else {
        const CreateTable &t = *s.createTable;
        // A global temporary table becomes a table of the connection's
        // temp schema, which SQLite searches before the file's tables.
        out_ += t.globalTemporary ? "CREATE TEMP TABLE " : "CREATE TABLE ";
        out_ += quote(objectName(t.name)) + " (";
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            const ColumnDef &c = t.columns[i];
            // The type text is copied as written, so SQLite derives the column's affinity from the
            // Oracle type name.
            out_ += (i > 0 ? ", " : "") + quote(c.name.text) + " " + c.type;
            if (c.primaryKey)
                out_ += " PRIMARY KEY";
            if (c.notNull)
                out_ += " NOT NULL";
            if (c.unique)
                out_ += " UNIQUE";
            if (c.defaultValue) {
                out_ += " DEFAULT ";
                printConstantExpr(*c.defaultValue);
            }
            if (c.check) {
                out_ += " CHECK ";
                printConstantExpr(*c.check);
            }
            if (c.references)
                printForeignKey(*c.references);
        }
        // Table constraints follow all the columns, each one preceded by a comma inside the same
        // parentheses.
        for (const TableConstraint &c : t.constraints) {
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
                // The trailing space is needed because printConstantExpr adds the parentheses,
                // e.g. CHECK (x > 0).
                out_ += "CHECK ";
                printConstantExpr(*c.check);
                break;
            }
        }
        out_ += ")";
    }
    scopes_.pop_back();
}

}  // namespace korva::oracle::printing
