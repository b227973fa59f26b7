#include "platform/oracle/translator/internal/parser.h"

#include "platform/oracle/translator/translator.h"

#include <algorithm>
#include <array>

namespace korva::oracle {
namespace {

using namespace ast;

// Oracle's reserved words (SQL Language Reference, "Oracle SQL Reserved
// Words"): never a name without quotes. Every other keyword (NULLS, FIRST,
// NAME, TYPE, VALUE, OVER, ...) is a name wherever a name may stand.
constexpr std::array kReserved = {
    "ACCESS",    "ADD",     "ALL",        "ALTER",      "AND",        "ANY",       "AS",
    "ASC",       "AUDIT",   "BETWEEN",    "BY",         "CHAR",       "CHECK",     "CLUSTER",
    "COLUMN",    "COMMENT", "COMPRESS",   "CONNECT",    "CREATE",     "CURRENT",   "DATE",
    "DECIMAL",   "DEFAULT", "DELETE",     "DESC",       "DISTINCT",   "DROP",      "ELSE",
    "EXCLUSIVE", "EXISTS",  "FILE",       "FLOAT",      "FOR",        "FROM",      "GRANT",
    "GROUP",     "HAVING",  "IDENTIFIED", "IMMEDIATE",  "IN",         "INCREMENT", "INDEX",
    "INITIAL",   "INSERT",  "INTEGER",    "INTERSECT",  "INTO",       "IS",        "LEVEL",
    "LIKE",      "LOCK",    "LONG",       "MAXEXTENTS", "MINUS",      "MLSLABEL",  "MODE",
    "MODIFY",    "NOAUDIT", "NOCOMPRESS", "NOT",        "NOWAIT",     "NULL",      "NUMBER",
    "OF",        "OFFLINE", "ON",         "ONLINE",     "OPTION",     "OR",        "ORDER",
    "PCTFREE",   "PRIOR",   "PUBLIC",     "RAW",        "RENAME",     "RESOURCE",  "REVOKE",
    "ROW",       "ROWID",   "ROWNUM",     "ROWS",       "SELECT",     "SESSION",   "SET",
    "SHARE",     "SIZE",    "SMALLINT",   "START",      "SUCCESSFUL", "SYNONYM",   "SYSDATE",
    "TABLE",     "THEN",    "TO",         "TRIGGER",    "UID",        "UNION",     "UNIQUE",
    "UPDATE",    "USER",    "VALIDATE",   "VALUES",     "VARCHAR",    "VARCHAR2",  "VIEW",
    "WHENEVER",  "WHERE",   "WITH",
};

// Reserved words that are also pseudo-columns, read as expressions.
constexpr std::array kPseudoColumns = {"LEVEL", "ROWNUM", "ROWID", "SYSDATE", "USER", "UID"};

// Keywords that may follow a table reference, so never its alias.
constexpr std::array kJoinWords = {"LEFT", "RIGHT",   "FULL",  "INNER", "CROSS",
                                   "JOIN", "NATURAL", "OUTER", "USING"};

template <std::size_t N>
bool listed(const std::array<const char *, N> &list, const std::string &word)
{
    return std::any_of(list.begin(), list.end(), [&](const char *w) { return word == w; });
}

bool isReserved(const std::string &word)
{
    return listed(kReserved, word);
}

constexpr int kMaxDepth = 150;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), tokens_(tokenize(text)) {}

    Statement parse()
    {
        Statement statement = parseTopLevel();
        accept(";");
        if (peekSymbol("/"))
            next();
        if (cur().kind != TokenKind::End)
            fail("Unexpected text after the end of the statement");
        return statement;
    }

private:
    // --- token helpers -------------------------------------------------
    const Token &cur() const { return tokens_[pos_]; }
    const Token &ahead(std::size_t n) const
    {
        return tokens_[std::min(pos_ + n, tokens_.size() - 1)];
    }
    const Token &next()
    {
        const Token &t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return t;
    }

    bool peekWord(const char *word, std::size_t n = 0) const
    {
        const Token &t = ahead(n);
        return t.kind == TokenKind::Identifier && t.value == word;
    }
    bool peekSymbol(const char *sym, std::size_t n = 0) const
    {
        const Token &t = ahead(n);
        return t.kind == TokenKind::Symbol && t.value == sym;
    }
    bool acceptWord(const char *word)
    {
        if (!peekWord(word))
            return false;
        next();
        return true;
    }
    bool accept(const char *sym)
    {
        if (!peekSymbol(sym))
            return false;
        next();
        return true;
    }
    void expectWord(const char *word)
    {
        if (!acceptWord(word))
            fail(std::string("Expected ") + word);
    }
    void expect(const char *sym)
    {
        if (!accept(sym))
            fail(std::string("Expected '") + sym + "'");
    }

    [[noreturn]] void fail(const std::string &what) const { failAt(cur(), what); }

    [[noreturn]] void failAt(const Token &t, const std::string &what) const
    {
        std::string shown = t.kind == TokenKind::End
                                ? std::string("end of statement")
                                : std::string(text_.substr(t.begin, t.end - t.begin));
        if (shown.size() > 60)
            shown = shown.substr(0, 60) + "...";
        throw TranslationError(what, shown, t.line, t.column);
    }

    struct DepthGuard {
        explicit DepthGuard(Parser &p) : parser(p)
        {
            if (++parser.depth_ > kMaxDepth)
                parser.fail("Statement nested too deeply");
        }
        ~DepthGuard() { --parser.depth_; }
        Parser &parser;
    };

    Name parseName(const char *what)
    {
        const Token &t = cur();
        if (t.kind == TokenKind::QuotedIdentifier) {
            next();
            return Name{t.value, true};
        }
        if (t.kind == TokenKind::Identifier && !isReserved(t.value)) {
            next();
            return Name{t.value, false};
        }
        fail(std::string("Expected ") + what);
    }

    // A leading pseudo-column (SYSDATE, LEVEL, ...) is allowed only where an
    // expression reads it; after a dot only ROWID is.
    std::vector<Name> parseDottedName(const char *what, bool pseudoColumn = false)
    {
        std::vector<Name> parts;
        if (pseudoColumn && cur().kind == TokenKind::Identifier
            && listed(kPseudoColumns, cur().value))
            parts.push_back(Name{next().value, false});
        else
            parts.push_back(parseName(what));
        while (peekSymbol(".")
               && (ahead(1).kind == TokenKind::Identifier
                   || ahead(1).kind == TokenKind::QuotedIdentifier)) {
            next();
            if (peekWord("ROWID"))
                parts.push_back(Name{next().value, false});
            else
                parts.push_back(parseName(what));
        }
        return parts;
    }

    // allowAs: a select item's alias; otherwise a table's, which a join
    // keyword never is.
    std::optional<Name> parseOptionalAlias(bool allowAs)
    {
        if (allowAs && acceptWord("AS"))
            return parseName("an alias");
        const Token &t = cur();
        if (t.kind == TokenKind::QuotedIdentifier
            || (t.kind == TokenKind::Identifier && !isReserved(t.value)
                && (allowAs || !listed(kJoinWords, t.value))))
            return parseName("an alias");
        return std::nullopt;
    }

    // --- statements ----------------------------------------------------
    Statement parseTopLevel()
    {
        Statement s;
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
            if (acceptWord("CASCADE"))
                expectWord("CONSTRAINTS");
            acceptWord("PURGE");
        } else if (peekWord("BEGIN") || peekWord("DECLARE")) {
            if (peekWord("DECLARE"))
                fail("Declarations in blocks are not supported");
            s = parseBlock();
        } else {
            fail("Expected a statement");
        }
        return s;
    }

    Statement parseDml()
    {
        Statement s;
        if (acceptWord("INSERT")) {
            expectWord("INTO");
            auto ins = std::make_unique<Insert>();
            ins->table = parseDottedName("a table name");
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
                if (!ins->columns.empty() && ins->columns.size() != ins->values.size())
                    fail("The number of values differs from the number of columns");
            } else if (peekWord("SELECT") || peekSymbol("(")) {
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

    Statement parseBlock()
    {
        expectWord("BEGIN");
        Statement block;
        block.kind = Statement::Kind::Block;
        while (!peekWord("END")) {
            if (cur().kind == TokenKind::End)
                fail("Expected END");
            if (peekWord("INSERT") || peekWord("UPDATE") || peekWord("DELETE")) {
                block.block.push_back(parseDml());
            } else if (peekWord("BEGIN")) {
                Statement inner = parseBlock();
                for (Statement &st : inner.block)
                    block.block.push_back(std::move(st));
            } else if (acceptWord("NULL")) {
                // no operation
            } else if (cur().kind == TokenKind::Identifier && !isReserved(cur().value)) {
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
            expect(";");
        }
        expectWord("END");
        return block;
    }

    Statement parseCreate()
    {
        expectWord("CREATE");
        Statement s;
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
        if (acceptWord("GLOBAL")) {
            expectWord("TEMPORARY");
            table->globalTemporary = true;
        }
        expectWord("TABLE");
        table->name = parseDottedName("a table name");
        expect("(");
        do {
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
        if (table->columns.empty())
            fail("A table needs at least one column");
        s.kind = Statement::Kind::CreateTable;
        s.createTable = std::move(table);
        return s;
    }

    std::vector<Name> parseNameList()
    {
        std::vector<Name> names;
        expect("(");
        do {
            names.push_back(parseName("a column name"));
        } while (accept(","));
        expect(")");
        return names;
    }

    ForeignKey parseReferences()
    {
        ForeignKey fk;
        fk.table = parseDottedName("a table name");
        if (peekSymbol("("))
            fk.columns = parseNameList();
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

    TableConstraint parseTableConstraint()
    {
        TableConstraint c;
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

    std::string parseTypeArgs()
    {
        std::string args;
        if (!accept("("))
            return args;
        args = "(";
        for (;;) {
            const Token &t = cur();
            if (t.kind == TokenKind::Number || (t.kind == TokenKind::Symbol && t.value == "*")) {
                args += t.value;
                next();
            } else {
                fail("Expected a type size");
            }
            if (peekWord("BYTE") || peekWord("CHAR"))
                next();  // length semantics make no difference on SQLite
            if (accept(",")) {
                args += ",";
                continue;
            }
            expect(")");
            return args + ")";
        }
    }

    std::string parseType()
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
            return "NUMBER" + parseTypeArgs();
        }
        if (word == "INTEGER" || word == "INT" || word == "SMALLINT")
            return "INTEGER";
        if (word == "FLOAT") {
            parseTypeArgs();
            return "NUMBER";
        }
        if (word == "VARCHAR2" || word == "VARCHAR" || word == "NVARCHAR2" || word == "CHAR"
            || word == "NCHAR") {
            const std::string args = parseTypeArgs();
            return (word == "CHAR" || word == "NCHAR" ? "CHAR" : "VARCHAR2") + args;
        }
        if (word == "DATE")
            return "DATE";
        if (word == "TIMESTAMP") {
            parseTypeArgs();
            return "DATE";
        }
        if (word == "CLOB" || word == "NCLOB" || word == "LONG")
            return "CLOB";
        if (word == "BLOB")
            return "BLOB";
        if (word == "RAW") {
            parseTypeArgs();
            return "BLOB";
        }
        failAt(t, "Unsupported column type");
    }

    ColumnDef parseColumnDef()
    {
        ColumnDef col;
        col.name = parseName("a column name");
        col.type = parseType();
        for (;;) {
            if (acceptWord("DEFAULT")) {
                col.defaultValue = parseExpr();
                continue;
            }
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
        if (!peekSymbol(",") && !peekSymbol(")"))
            fail("Unexpected column attribute");
        return col;
    }

    // --- queries -------------------------------------------------------
    // firstTerm: a bracketed member already read by parseParenthesized().
    std::unique_ptr<Query> parseQuery(std::unique_ptr<Query> firstTerm = nullptr)
    {
        DepthGuard guard(*this);
        auto query = std::make_unique<Query>();
        auto first = firstTerm ? std::move(firstTerm) : parseQueryTerm();
        if (!isSetOp()) {
            query = std::move(first);
        } else {
            query->terms.push_back(std::move(first));
            while (isSetOp()) {
                std::string op = next().value;
                if (op == "UNION" && acceptWord("ALL"))
                    op = "UNION ALL";
                query->setOps.push_back(op);
                query->terms.push_back(parseQueryTerm());
            }
        }
        if (peekWord("ORDER") && peekWord("SIBLINGS", 1) && peekWord("BY", 2)) {
            if (!query->select || !query->select->connectBy)
                fail("ORA-30929: ORDER SIBLINGS BY clause not allowed here");
            query->orderLine = cur().line;
            query->orderColumn = cur().column;
            next();
            next();
            next();
            query->orderBy = parseOrderList();
            query->siblings = true;
        } else if (peekOrderBy()) {
            if (!query->orderBy.empty())
                fail("A query has one ORDER BY");
            next();
            next();
            query->orderBy = parseOrderList();
        }
        return query;
    }

    bool peekOrderBy() const { return peekWord("ORDER") && peekWord("BY", 1); }

    bool isSetOp() const { return peekWord("UNION") || peekWord("INTERSECT") || peekWord("MINUS"); }

    std::unique_ptr<Query> parseQueryTerm()
    {
        if (accept("(")) {
            auto inner = parseQuery();
            expect(")");
            // A parenthesised member is a query of its own: wrap it so that an
            // ORDER BY inside stays with it.
            auto wrapped = std::make_unique<Query>();
            wrapped->terms.push_back(std::move(inner));
            return wrapped;
        }
        auto query = std::make_unique<Query>();
        query->select = parseSelect();
        return query;
    }

    std::unique_ptr<Select> parseSelect()
    {
        const Token &start = cur();
        expectWord("SELECT");
        auto s = std::make_unique<Select>();
        s->line = start.line;
        s->column = start.column;
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            s->distinct = true;
        else
            acceptWord("ALL");
        do {
            s->items.push_back(parseSelectItem());
        } while (accept(","));
        expectWord("FROM");
        parseFrom(*s);
        if (acceptWord("WHERE"))
            s->where = parseExpr();
        for (int i = 0; i < 2; ++i) {
            if (peekWord("START") && peekWord("WITH", 1) && !s->startWith) {
                next();
                next();
                s->startWith = parseExpr();
            } else if (peekWord("CONNECT") && peekWord("BY", 1) && !s->connectBy) {
                next();
                next();
                s->noCycle = acceptWord("NOCYCLE");
                s->connectBy = parseExpr();
            }
        }
        if (s->startWith && !s->connectBy)
            fail("START WITH needs CONNECT BY");
        if (peekWord("GROUP") && peekWord("BY", 1)) {
            next();
            next();
            do {
                s->groupBy.push_back(parseExpr());
            } while (accept(","));
        }
        if (acceptWord("HAVING"))
            s->having = parseExpr();
        return s;
    }

    SelectItem parseSelectItem()
    {
        SelectItem item;
        if (accept("*")) {
            item.star = true;
            return item;
        }
        // t.* and schema.t.*
        std::size_t n = 0;
        while (
            (ahead(n).kind == TokenKind::Identifier || ahead(n).kind == TokenKind::QuotedIdentifier)
            && peekSymbol(".", n + 1))
            n += 2;
        if (n > 0 && peekSymbol("*", n)) {
            for (std::size_t i = 0; i < n; i += 2) {
                item.starOf.push_back(parseName("a table name"));
                expect(".");
            }
            expect("*");
            item.star = true;
            return item;
        }
        const std::size_t firstToken = pos_;
        const int bindsBefore = bindCount_;
        item.expr = parseExpr();
        const std::size_t lastToken = pos_;
        if (item.expr->kind == ExprKind::Bind && bindCount_ == bindsBefore + 1) {
            item.oracleName = ":" + std::to_string(item.expr->ordinal);
        } else if (item.expr->kind == ExprKind::Column && !item.expr->hasParens) {
            item.oracleName = item.expr->parts.back().text;
        } else {
            for (std::size_t i = firstToken; i < lastToken; ++i) {
                const Token &t = tokens_[i];
                const std::string raw(text_.substr(t.begin, t.end - t.begin));
                item.oracleName += t.kind == TokenKind::QuotedIdentifier ? raw : upperName(raw);
            }
        }
        item.alias = parseOptionalAlias(true);
        if (item.alias)
            item.oracleName = item.alias->text;
        return item;
    }

    void parseFrom(Select &s)
    {
        s.from.push_back(parseTableRef());
        for (;;) {
            if (accept(",")) {
                s.from.push_back(parseTableRef());
                continue;
            }
            TableRef::Join join;
            if (acceptWord("JOIN")) {
                join = TableRef::Join::Inner;
            } else if (acceptWord("INNER")) {
                expectWord("JOIN");
                join = TableRef::Join::Inner;
            } else if (peekWord("LEFT") || peekWord("RIGHT") || peekWord("FULL")) {
                const std::string side = next().value;
                acceptWord("OUTER");
                expectWord("JOIN");
                join = side == "LEFT"    ? TableRef::Join::Left
                       : side == "RIGHT" ? TableRef::Join::Right
                                         : TableRef::Join::Full;
            } else if (acceptWord("CROSS")) {
                expectWord("JOIN");
                join = TableRef::Join::Cross;
            } else {
                return;
            }
            TableRef ref = parseTableRef();
            ref.join = join;
            if (join != TableRef::Join::Cross) {
                expectWord("ON");
                ref.on = parseExpr();
            }
            s.from.push_back(std::move(ref));
        }
    }

    TableRef parseTableRef()
    {
        TableRef ref;
        ref.line = cur().line;
        ref.column = cur().column;
        if (accept("(")) {
            ref.subquery = parseQuery();
            expect(")");
        } else {
            ref.name = parseDottedName("a table name");
            if (ref.name.size() > 2)
                failAt(tokens_[pos_ - 1], "A table name has at most a schema and a name");
        }
        ref.alias = parseOptionalAlias(false);
        return ref;
    }

    std::vector<OrderItem> parseOrderList()
    {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = parseExpr();
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST"))
                    item.nulls = OrderItem::Nulls::First;
                else if (acceptWord("LAST"))
                    item.nulls = OrderItem::Nulls::Last;
                else
                    fail("Expected FIRST or LAST");
            }
            items.push_back(std::move(item));
        } while (accept(","));
        return items;
    }

    // --- expressions ---------------------------------------------------
    ExprPtr make(ExprKind kind, const Token &at)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->line = at.line;
        e->column = at.column;
        return e;
    }

    ExprPtr binary(const Token &at, std::string op, ExprPtr l, ExprPtr r)
    {
        auto e = make(ExprKind::Binary, at);
        e->op = std::move(op);
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    ExprPtr parseExpr()
    {
        DepthGuard guard(*this);
        return parseOr();
    }

    ExprPtr parseOr()
    {
        ExprPtr left = parseAnd();
        while (peekWord("OR")) {
            const Token &at = next();
            left = binary(at, "OR", std::move(left), parseAnd());
        }
        return left;
    }

    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        while (peekWord("AND")) {
            const Token &at = next();
            left = binary(at, "AND", std::move(left), parseNot());
        }
        return left;
    }

    ExprPtr parseNot()
    {
        if (!pending_ && peekWord("NOT")) {
            DepthGuard guard(*this);
            const Token &at = next();
            auto e = make(ExprKind::Unary, at);
            e->op = "NOT";
            e->args.push_back(parseNot());
            return e;
        }
        return parsePredicate();
    }

    ExprPtr parsePredicate()
    {
        if (!pending_ && peekWord("EXISTS")) {
            const Token &at = next();
            auto e = make(ExprKind::Exists, at);
            expect("(");
            e->query = parseQuery();
            expect(")");
            return e;
        }
        ExprPtr left = parseAdditive();
        const Token &at = cur();
        if (at.kind == TokenKind::Symbol
            && (at.value == "=" || at.value == "<>" || at.value == "!=" || at.value == "^="
                || at.value == "<" || at.value == ">" || at.value == "<=" || at.value == ">=")) {
            next();
            std::string op = at.value == "!=" || at.value == "^=" ? "<>" : at.value;
            if (peekWord("ANY") || peekWord("SOME") || peekWord("ALL"))
                fail("Comparisons with ANY, SOME or ALL are not supported");
            return binary(at, op, std::move(left), parseAdditive());
        }
        bool negated = false;
        if (peekWord("NOT")
            && (peekWord("IN", 1) || peekWord("LIKE", 1) || peekWord("BETWEEN", 1))) {
            next();
            negated = true;
        }
        if (acceptWord("IN")) {
            expect("(");
            ExprPtr e;
            if (peekWord("SELECT") || (peekSymbol("(") && startsQuery(1))) {
                e = make(ExprKind::InQuery, at);
                e->query = parseQuery();
            } else {
                e = make(ExprKind::InList, at);
                e->args.push_back(nullptr);
                do {
                    e->args.push_back(parseExpr());
                } while (accept(","));
            }
            expect(")");
            e->args.insert(e->args.begin(), std::move(left));
            if (e->kind == ExprKind::InList)
                e->args.erase(e->args.begin() + 1);
            e->negated = negated;
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = make(ExprKind::Between, at);
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
            expectWord("AND");
            e->args.push_back(parseAdditive());
            e->negated = negated;
            return e;
        }
        if (acceptWord("LIKE")) {
            auto e = make(ExprKind::Like, at);
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
            if (acceptWord("ESCAPE"))
                e->args.push_back(parseAdditive());
            e->negated = negated;
            return e;
        }
        if (negated)
            fail("Expected IN, LIKE or BETWEEN");
        if (acceptWord("IS")) {
            auto e = make(ExprKind::IsNull, at);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            return e;
        }
        return left;
    }

    // Whether the tokens from ahead(n) start a (possibly parenthesised) query.
    bool startsQuery(std::size_t n) const
    {
        while (peekSymbol("(", n))
            ++n;
        return peekWord("SELECT", n);
    }

    ExprPtr parseAdditive()
    {
        ExprPtr left = parseMultiplicative();
        for (;;) {
            const Token &at = cur();
            if (at.kind == TokenKind::Symbol
                && (at.value == "+" || at.value == "-" || at.value == "||")) {
                next();
                left = binary(at, at.value, std::move(left), parseMultiplicative());
            } else {
                return left;
            }
        }
    }

    ExprPtr parseMultiplicative()
    {
        ExprPtr left = parseUnary();
        for (;;) {
            const Token &at = cur();
            if (at.kind == TokenKind::Symbol && (at.value == "*" || at.value == "/")) {
                next();
                left = binary(at, at.value, std::move(left), parseUnary());
            } else {
                return left;
            }
        }
    }

    ExprPtr parseUnary()
    {
        const Token &at = cur();
        if (!pending_
            && ((at.kind == TokenKind::Symbol && (at.value == "-" || at.value == "+"))
                || (at.kind == TokenKind::Identifier
                    && (at.value == "PRIOR" || at.value == "CONNECT_BY_ROOT")))) {
            DepthGuard guard(*this);
            next();
            auto e = make(ExprKind::Unary, at);
            e->op = at.value;
            e->args.push_back(parseUnary());
            return e;
        }
        return parsePrimary();
    }

    ExprPtr parsePrimary()
    {
        if (pending_)
            return std::move(pending_);  // an operand parseParenthesized() has read
        const Token &at = cur();
        switch (at.kind) {
        case TokenKind::String: {
            next();
            auto e = make(ExprKind::String, at);
            e->text = at.value;
            return e;
        }
        case TokenKind::Number: {
            next();
            auto e = make(ExprKind::Number, at);
            e->text = at.value;
            return e;
        }
        case TokenKind::Bind: {
            next();
            auto e = make(ExprKind::Bind, at);
            e->text = at.value;
            e->ordinal = ++bindCount_;
            return e;
        }
        case TokenKind::Symbol:
            if (at.value == "(") {
                Parenthesized p = parseParenthesized();
                if (!p.query)
                    return std::move(p.expr);
                auto e = make(ExprKind::Subquery, at);
                e->query = std::move(p.query);
                return e;
            }
            break;
        case TokenKind::Identifier:
            if (at.value == "NULL") {
                next();
                return make(ExprKind::Null, at);
            }
            if (at.value == "CASE")
                return parseCase();
            if (at.value == "CAST" && peekSymbol("(", 1))
                return parseCast();
            if (isReserved(at.value) && !listed(kPseudoColumns, at.value))
                break;
            return parseNameExpr();
        case TokenKind::QuotedIdentifier:
            return parseNameExpr();
        case TokenKind::End:
            break;
        }
        fail("Expected an expression");
    }

    // What a bracket at an expression's start holds: a query, as in
    // (SELECT ...) or ((SELECT ...) UNION (SELECT ...)), or an expression, as
    // in ((SELECT ...) + 1). Decided while reading, token by token: a bracket
    // whose content starts with a query is read as one, and once a token
    // follows it that no query continues with, that query becomes the first
    // operand of an expression. Nothing is read twice, so the time stays
    // linear in the text however deep the brackets go.
    struct Parenthesized {
        std::unique_ptr<Query> query;
        ExprPtr expr;
    };

    Parenthesized parseParenthesized()
    {
        DepthGuard guard(*this);
        expect("(");
        Parenthesized result;
        if (peekWord("SELECT")) {
            result.query = parseQuery();
            expect(")");
            return result;
        }
        if (peekSymbol("(") && startsQuery(1)) {
            const Token &innerOpen = cur();
            Parenthesized inner = parseParenthesized();
            if (inner.query && (peekSymbol(")") || isSetOp() || peekOrderBy())) {
                // A query in brackets, maybe the first member of a compound.
                auto term = std::make_unique<Query>();
                term->terms.push_back(std::move(inner.query));
                result.query = parseQuery(std::move(term));
                expect(")");
                return result;
            }
            if (inner.query) {
                pending_ = make(ExprKind::Subquery, innerOpen);
                pending_->query = std::move(inner.query);
            } else {
                pending_ = std::move(inner.expr);
            }
        }
        result.expr = parseExpr();
        expect(")");
        return result;
    }

    ExprPtr parseCase()
    {
        const Token &at = next();
        auto e = make(ExprKind::Case, at);
        if (!peekWord("WHEN"))
            e->operand = parseExpr();
        if (!peekWord("WHEN"))
            fail("Expected WHEN");
        while (acceptWord("WHEN")) {
            e->args.push_back(parseExpr());
            expectWord("THEN");
            e->args.push_back(parseExpr());
        }
        if (acceptWord("ELSE"))
            e->elseExpr = parseExpr();
        expectWord("END");
        return e;
    }

    ExprPtr parseCast()
    {
        const Token &at = next();
        auto e = make(ExprKind::Cast, at);
        expect("(");
        e->args.push_back(parseExpr());
        expectWord("AS");
        e->typeName = parseType();
        expect(")");
        return e;
    }

    ExprPtr parseNameExpr()
    {
        const Token &at = cur();
        auto e = make(ExprKind::Column, at);
        e->parts = parseDottedName("a name", true);
        if (e->parts.size() > 4)
            failAt(at, "Too many name parts");
        if (peekSymbol("(") && peekSymbol("+", 1) && peekSymbol(")", 2)) {
            next();
            next();
            next();
            e->outerJoin = true;
            return e;
        }
        if (!peekSymbol("("))
            return e;
        // A routine call.
        next();
        e->kind = ExprKind::Call;
        e->hasParens = true;
        if (accept("*")) {
            e->star = true;
        } else if (!peekSymbol(")")) {
            if (acceptWord("DISTINCT"))
                e->distinct = true;
            else
                acceptWord("ALL");
            do {
                e->args.push_back(parseExpr());
            } while (accept(","));
        }
        expect(")");
        if (peekWord("OVER") && peekSymbol("(", 1)) {
            next();
            expect("(");
            e->over = std::make_unique<Window>();
            if (peekWord("PARTITION")) {
                next();
                expectWord("BY");
                do {
                    e->over->partitionBy.push_back(parseExpr());
                } while (accept(","));
            }
            if (peekWord("ORDER")) {
                next();
                expectWord("BY");
                e->over->orderBy = parseOrderList();
            }
            expect(")");
        }
        return e;
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    int bindCount_ = 0;
    ExprPtr pending_;
};

}  // namespace

ast::Statement parseStatement(std::string_view text)
{
    return Parser(text).parse();
}

}  // namespace korva::oracle
