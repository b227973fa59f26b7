// The SQLite printer's entry: one statement, of any kind, to the SQLite
// statements that run it.
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

namespace korva::oracle {
namespace printing {

// Prints each statement into out_ and binds_, then moves that text into one SqliteStatement with
// take(). Only a PL/SQL block may yield several statements.
Translation SqlitePrinter::print(const Statement &s)
{
    Translation t;
    switch (s.kind) {
    case Statement::Kind::Query: {
        t.kind = StatementKind::Query;
        SqliteStatement st;
        std::vector<std::string> columns;
        bool starred = false;
        // Column names are computed before printing. They are attached only when no select item is
        // a star, so a starred query carries none.
        queryColumns(*s.query, columns, starred);
        printQuery(*s.query);
        st = take();
        st.returnsRows = true;
        if (!starred)
            st.columns = std::move(columns);
        t.statements.push_back(std::move(st));
        break;
    }
    case Statement::Kind::Insert:
    case Statement::Kind::Update:
    case Statement::Kind::Delete:
        t.kind = StatementKind::Dml;
        printDml(s);
        t.statements.push_back(take());
        break;
    case Statement::Kind::CreateTable:
    case Statement::Kind::CreateIndex:
    case Statement::Kind::DropTable:
        t.kind = StatementKind::Ddl;
        printDdl(s);
        t.statements.push_back(take());
        break;
    case Statement::Kind::Block:
        t.kind = StatementKind::Block;
        // Each inner statement becomes its own SqliteStatement, in block order.
        for (const Statement &inner : s.block) {
            if (inner.kind == Statement::Kind::Call)
                printCallStatement(*inner.call);
            else
                printDml(inner);
            t.statements.push_back(take());
        }
        break;
    case Statement::Kind::Call:
        t.kind = StatementKind::Block;
        printCallStatement(*s.call);
        t.statements.push_back(take());
        break;
    // A NULL statement is a block with no statements to run.
    case Statement::Kind::Null:
        t.kind = StatementKind::Block;
        break;
    }
    return t;
}

SqliteStatement SqlitePrinter::take()
{
    SqliteStatement st;
    st.sql = std::move(out_);
    st.binds = std::move(binds_);
    // Clearing after the moves leaves both buffers empty for the next statement, whatever state
    // the moved-from objects were left in.
    out_.clear();
    binds_.clear();
    return st;
}

}  // namespace printing

Translation printForSqlite(const ast::Statement &statement, const Schema *schema,
                           std::vector<SchemaUse> *uses)
{
    // A fresh printer is used for every statement, so no scope or hierarchy state carries over.
    return printing::SqlitePrinter(schema, uses).print(statement);
}

}  // namespace korva::oracle
