// Statements: DML, anonymous blocks, CREATE TABLE/INDEX, DROP TABLE.
#include "platform/oracle/translator/internal/parser.h"

namespace korva::oracle::parsing {

Statement Parser::parseTopLevel()
{
    Statement s;
    // A leading bracket also starts a query, as in (SELECT ...) UNION SELECT ....
    if (peekWord("SELECT") || peekSymbol("(")) {
        s.kind = Statement::Kind::Query;
        s.query = parseQuery();
    } else if (peekWord("INSERT") || peekWord("UPDATE") || peekWord("DELETE")) {
        s = parseDml();
    } else if (peekWord("CREATE")) {
        s = parseCreate();
    } else if (peekWord("DROP")) {
        next();
        expectWord("TABLE");
        s.kind = Statement::Kind::DropTable;
        s.dropTable = parseDottedName("a table name");
        // CASCADE CONSTRAINTS and PURGE are accepted but not recorded in the statement.
        if (acceptWord("CASCADE"))
            expectWord("CONSTRAINTS");
        acceptWord("PURGE");
    } else if (peekWord("BEGIN") || peekWord("DECLARE")) {
        // Only blocks that start with BEGIN are read; a DECLARE section is refused.
        if (peekWord("DECLARE"))
            fail("Declarations in blocks are not supported");
        s = parseBlock();
    } else {
        fail("Expected a statement");
    }
    return s;
}

Statement Parser::parseDml()
{
    Statement s;
    if (acceptWord("INSERT")) {
        expectWord("INTO");
        auto ins = std::make_unique<Insert>();
        ins->table = parseDottedName("a table name");
        // A bracket followed by SELECT is a bracketed query, not a column list, so INSERT INTO t
        // (SELECT ...) reaches the query branch below.
        if (peekSymbol("(") && !peekWord("SELECT", 1)) {
            next();
            do {
                ins->columns.push_back(parseName("a column name"));
            } while (accept(","));
            expect(")");
        }
        if (acceptWord("VALUES")) {
            expect("(");
            do {
                ins->values.push_back(parseExpr());
            } while (accept(","));
            expect(")");
            // The count is checked only when a column list was given. For example, (a, b) VALUES
            // (1) fails here, while VALUES (1) with no list passes.
            if (!ins->columns.empty() && ins->columns.size() != ins->values.size())
                fail("The number of values differs from the number of columns");
        } else if (peekWord("SELECT") || peekSymbol("(")) {
            // A bracket here also starts a query, so a bracketed or compound query can supply the
            // rows.
            ins->query = parseQuery();
        } else {
            fail("Expected VALUES or SELECT");
        }
        s.kind = Statement::Kind::Insert;
        s.insert = std::move(ins);
    } else if (acceptWord("UPDATE")) {
        auto up = std::make_unique<Update>();
        up->table = parseDottedName("a table name");
        up->alias = parseOptionalAlias(false);
        expectWord("SET");
        do {
            Assignment a;
            // The target column may carry one qualifier, as in alias.col; only the last part is
            // kept, and three or more parts fail.
            std::vector<Name> col = parseDottedName("a column name");
            if (col.size() > 2)
                fail("Expected a column name");
            a.column = col.back();
            expect("=");
            a.value = parseExpr();
            up->assignments.push_back(std::move(a));
        } while (accept(","));
        if (acceptWord("WHERE"))
            up->where = parseExpr();
        s.kind = Statement::Kind::Update;
        s.update = std::move(up);
    } else {
        expectWord("DELETE");
        // FROM is optional in DELETE, so both DELETE t and DELETE FROM t are read the same way.
        acceptWord("FROM");
        auto del = std::make_unique<Delete>();
        del->table = parseDottedName("a table name");
        del->alias = parseOptionalAlias(false);
        if (acceptWord("WHERE"))
            del->where = parseExpr();
        s.kind = Statement::Kind::Delete;
        s.del = std::move(del);
    }
    return s;
}

Statement Parser::parseBlock()
{
    expectWord("BEGIN");
    Statement block;
    block.kind = Statement::Kind::Block;
    // The block reads statements, each ending in ";", until END. If the input ends first, parsing
    // fails rather than loop.
    while (!peekWord("END")) {
        if (cur().kind == TokenKind::End)
            fail("Expected END");
        if (peekWord("INSERT") || peekWord("UPDATE") || peekWord("DELETE")) {
            block.block.push_back(parseDml());
        } else if (peekWord("BEGIN")) {
            // A nested BEGIN ... END is flattened: its statements are appended to the enclosing
            // block. The ";" after the inner END is consumed by the expect below, like any other
            // statement's. A NULL statement adds nothing to the list.
            Statement inner = parseBlock();
            for (Statement &st : inner.block)
                block.block.push_back(std::move(st));
        } else if (acceptWord("NULL")) {
            // no operation
        } else if (cur().kind == TokenKind::Identifier && !isReserved(cur().value)) {
            // An unreserved identifier starts a procedure call. The brackets are optional, and an
            // empty () gives a call with no arguments.
            Statement call;
            call.kind = Statement::Kind::Call;
            call.call = std::make_unique<Call>();
            call.call->routine = parseDottedName("a procedure name");
            if (accept("(")) {
                if (!peekSymbol(")")) {
                    do {
                        call.call->args.push_back(parseExpr());
                    } while (accept(","));
                }
                expect(")");
            }
            block.block.push_back(std::move(call));
        } else {
            fail("Expected a procedure call or DML in the block");
        }
        // Every statement in a block, a nested block included, must end in ";".
        expect(";");
    }
    // Parsing stops at END; any ";" after the outermost END is left for the caller.
    expectWord("END");
    return block;
}

Statement Parser::parseCreate()
{
    expectWord("CREATE");
    Statement s;
    // UNIQUE is read before INDEX is known. If INDEX does not follow, the statement is refused
    // below.
    bool unique = acceptWord("UNIQUE");
    if (acceptWord("INDEX")) {
        auto idx = std::make_unique<CreateIndex>();
        idx->unique = unique;
        idx->name = parseDottedName("an index name");
        expectWord("ON");
        idx->table = parseDottedName("a table name");
        expect("(");
        do {
            OrderItem item;
            Name col = parseName("a column name");
            // Index keys are plain column names. Each one is wrapped in a Column expression so
            // that an index key has the same OrderItem shape as an ORDER BY key; expressions are
            // not accepted.
            auto e = std::make_unique<Expr>();
            e->kind = ExprKind::Column;
            e->parts.push_back(col);
            item.expr = std::move(e);
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            idx->columns.push_back(std::move(item));
        } while (accept(","));
        expect(")");
        s.kind = Statement::Kind::CreateIndex;
        s.createIndex = std::move(idx);
        return s;
    }
    if (unique)
        fail("Expected INDEX");
    auto table = std::make_unique<CreateTable>();
    // GLOBAL must be followed by TEMPORARY; the table then has to end with ON COMMIT PRESERVE
    // ROWS.
    if (acceptWord("GLOBAL")) {
        expectWord("TEMPORARY");
        table->globalTemporary = true;
    }
    expectWord("TABLE");
    table->name = parseDottedName("a table name");
    expect("(");
    do {
        // These five words start a table-level constraint; anything else is read as a column
        // definition.
        if (peekWord("CONSTRAINT") || peekWord("PRIMARY") || peekWord("UNIQUE")
            || peekWord("FOREIGN") || peekWord("CHECK")) {
            table->constraints.push_back(parseTableConstraint());
        } else {
            table->columns.push_back(parseColumnDef());
        }
    } while (accept(","));
    expect(")");
    if (table->globalTemporary) {
        // Rows that vanish at commit have no stand-in; only the
        // session-long kind is accepted.
        expectWord("ON");
        expectWord("COMMIT");
        expectWord("PRESERVE");
        expectWord("ROWS");
    }
    // A table that lists only constraints is refused.
    if (table->columns.empty())
        fail("A table needs at least one column");
    s.kind = Statement::Kind::CreateTable;
    s.createTable = std::move(table);
    return s;
}

std::vector<Name> Parser::parseNameList()
{
    std::vector<Name> names;
    expect("(");
    do {
        names.push_back(parseName("a column name"));
    } while (accept(","));
    expect(")");
    return names;
}

ForeignKey Parser::parseReferences()
{
    ForeignKey fk;
    fk.table = parseDottedName("a table name");
    // The referenced column list is optional.
    if (peekSymbol("("))
        fk.columns = parseNameList();
    // Only ON DELETE CASCADE and ON DELETE SET NULL are read, and the action is stored as text.
    if (acceptWord("ON")) {
        expectWord("DELETE");
        if (acceptWord("CASCADE")) {
            fk.onDelete = "CASCADE";
        } else {
            expectWord("SET");
            expectWord("NULL");
            fk.onDelete = "SET NULL";
        }
    }
    return fk;
}

TableConstraint Parser::parseTableConstraint()
{
    TableConstraint c;
    // The constraint name is optional and is kept only for table-level constraints.
    if (acceptWord("CONSTRAINT"))
        c.name = parseName("a constraint name");
    if (acceptWord("PRIMARY")) {
        expectWord("KEY");
        c.kind = TableConstraint::Kind::PrimaryKey;
        c.columns = parseNameList();
    } else if (acceptWord("UNIQUE")) {
        c.kind = TableConstraint::Kind::Unique;
        c.columns = parseNameList();
    } else if (acceptWord("FOREIGN")) {
        expectWord("KEY");
        c.kind = TableConstraint::Kind::ForeignKey;
        c.columns = parseNameList();
        expectWord("REFERENCES");
        c.references = parseReferences();
    } else if (acceptWord("CHECK")) {
        c.kind = TableConstraint::Kind::Check;
        expect("(");
        c.check = parseExpr();
        expect(")");
    } else {
        fail("Expected a constraint");
    }
    return c;
}

std::string Parser::parseTypeArgs()
{
    std::string args;
    // With no bracket the result is empty. Otherwise the sizes are kept as written. For example,
    // NUMBER(10, 2) gives "(10,2)", VARCHAR2(20 CHAR) gives "(20)" and NUMBER(*,0) gives "(*,0)".
    if (!accept("("))
        return args;
    args = "(";
    for (;;) {
        const Token &t = cur();
        // Only a number or * is accepted as a size.
        if (t.kind == TokenKind::Number || (t.kind == TokenKind::Symbol && t.value == "*")) {
            args += t.value;
            next();
        } else {
            fail("Expected a type size");
        }
        if (peekWord("BYTE") || peekWord("CHAR"))
            next();  // length semantics make no difference on SQLite
        // A comma goes on to the next size; anything else must be the closing bracket.
        if (accept(",")) {
            args += ",";
            continue;
        }
        expect(")");
        return args + ")";
    }
}

std::string Parser::parseType()
{
    const Token &t = cur();
    if (t.kind != TokenKind::Identifier)
        fail("Expected a column type");
    const std::string word = t.value;
    next();
    // Oracle type -> declared type on SQLite. The declared name keeps the
    // Oracle meaning visible (DATE, NUMBER) and gives SQLite the affinity
    // that makes values compare as Oracle compares them.
    if (word == "NUMBER" || word == "DECIMAL" || word == "NUMERIC") {
        // NUMBER, DECIMAL and NUMERIC all map to NUMBER and keep their sizes, so DECIMAL(8,2)
        // gives "NUMBER(8,2)".
        return "NUMBER" + parseTypeArgs();
    }
    // The integer types take no sizes here; a bracket after them is not consumed.
    if (word == "INTEGER" || word == "INT" || word == "SMALLINT")
        return "INTEGER";
    // The precision of FLOAT is read and then dropped.
    if (word == "FLOAT") {
        parseTypeArgs();
        return "NUMBER";
    }
    // CHAR and NCHAR become CHAR, and the three VARCHAR forms become VARCHAR2, each keeping its
    // size. For example, NVARCHAR2(10) gives "VARCHAR2(10)".
    if (word == "VARCHAR2" || word == "VARCHAR" || word == "NVARCHAR2" || word == "CHAR"
        || word == "NCHAR") {
        const std::string args = parseTypeArgs();
        return (word == "CHAR" || word == "NCHAR" ? "CHAR" : "VARCHAR2") + args;
    }
    if (word == "DATE")
        return "DATE";
    // TIMESTAMP and any fractional precision after it are declared as DATE.
    if (word == "TIMESTAMP") {
        parseTypeArgs();
        return "DATE";
    }
    if (word == "CLOB" || word == "NCLOB" || word == "LONG")
        return "CLOB";
    if (word == "BLOB")
        return "BLOB";
    // The size of RAW is read and dropped, and the column is declared as BLOB.
    if (word == "RAW") {
        parseTypeArgs();
        return "BLOB";
    }
    // Any other type name fails, and the message points at the type token.
    failAt(t, "Unsupported column type");
}

ColumnDef Parser::parseColumnDef()
{
    ColumnDef col;
    col.name = parseName("a column name");
    col.type = parseType();
    // After the name and type, attributes may come in any order and may repeat.
    for (;;) {
        // DEFAULT loops back at once, so it may stand before or after the constraints.
        if (acceptWord("DEFAULT")) {
            col.defaultValue = parseExpr();
            continue;
        }
        // A constraint name is read and dropped, and the constraint that follows is parsed by the
        // branches below. A bare NULL is accepted and changes nothing.
        if (acceptWord("CONSTRAINT"))
            parseName("a constraint name");  // names of column constraints are not kept
        if (acceptWord("NOT")) {
            expectWord("NULL");
            col.notNull = true;
        } else if (acceptWord("NULL")) {
        } else if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            col.primaryKey = true;
        } else if (acceptWord("UNIQUE")) {
            col.unique = true;
        } else if (acceptWord("REFERENCES")) {
            col.references = parseReferences();
        } else if (acceptWord("CHECK")) {
            expect("(");
            col.check = parseExpr();
            expect(")");
        } else {
            break;
        }
    }
    // After the attributes, the next token must be a comma or the bracket that closes the column
    // list; any other word is refused.
    if (!peekSymbol(",") && !peekSymbol(")"))
        fail("Unexpected column attribute");
    return col;
}

}  // namespace korva::oracle::parsing
