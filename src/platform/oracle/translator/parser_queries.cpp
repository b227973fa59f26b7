// Queries: compound queries, SELECT, FROM and joins, ORDER BY.
#include "platform/oracle/translator/internal/parser.h"

namespace korva::oracle::parsing {

// firstTerm: a bracketed member already read by parseParenthesized().
std::unique_ptr<Query> Parser::parseQuery(std::unique_ptr<Query> firstTerm)
{
    DepthGuard guard(*this);
    auto query = std::make_unique<Query>();
    // A first member that the caller has already read from inside a bracket is used as it is, so
    // its tokens are not parsed twice; otherwise the first member is read here.
    auto first = firstTerm ? std::move(firstTerm) : parseQueryTerm();
    // Without a set operator, the single member replaces the empty Query made above: SELECT ...
    // gives a Query whose select is set and whose terms is empty. A compound gives a Query with no
    // select, whose terms hold the members and whose setOps has one entry fewer than terms.
    if (!isSetOp()) {
        query = std::move(first);
    } else {
        query->terms.push_back(std::move(first));
        while (isSetOp()) {
            // UNION followed by ALL is stored as the single string "UNION ALL", so setOps keeps
            // one entry per operator. For example, A UNION ALL B MINUS C gives terms [A, B, C] and
            // setOps ["UNION ALL", "MINUS"].
            std::string op = next().value;
            if (op == "UNION" && acceptWord("ALL"))
                op = "UNION ALL";
            query->setOps.push_back(op);
            query->terms.push_back(parseQueryTerm());
        }
    }
    if (peekWord("ORDER") && peekWord("SIBLINGS", 1) && peekWord("BY", 2)) {
        // ORDER SIBLINGS BY is taken only by a single query block that has CONNECT BY. A compound
        // query or a bracketed member has no select here, so it is refused as well.
        if (!query->select || !query->select->connectBy)
            fail("ORA-30929: ORDER SIBLINGS BY clause not allowed here");
        // The position of ORDER is saved before its three words are consumed, so that later
        // messages about the sort can point at it.
        query->orderLine = cur().line;
        query->orderColumn = cur().column;
        next();
        next();
        next();
        query->orderBy = parseOrderList();
        query->siblings = true;
    } else if (peekOrderBy()) {
        // A first member handed in by the caller can already carry an ORDER BY; a second one after
        // it is refused.
        if (!query->orderBy.empty())
            fail("A query has one ORDER BY");
        next();
        next();
        query->orderBy = parseOrderList();
    }
    return query;
}

std::unique_ptr<Query> Parser::parseQueryTerm()
{
    if (accept("(")) {
        auto inner = parseQuery();
        expect(")");
        // A parenthesised member is a query of its own: wrap it so that an
        // ORDER BY inside stays with it.
        auto wrapped = std::make_unique<Query>();
        // The wrapper has exactly one term and no select, so the inner query, with its own ORDER
        // BY, stays a separate unit inside a compound.
        wrapped->terms.push_back(std::move(inner));
        return wrapped;
    }
    auto query = std::make_unique<Query>();
    query->select = parseSelect();
    return query;
}

std::unique_ptr<Select> Parser::parseSelect()
{
    const Token &start = cur();
    expectWord("SELECT");
    auto s = std::make_unique<Select>();
    s->line = start.line;
    s->column = start.column;
    // DISTINCT and UNIQUE both set distinct; ALL is the default, so it is read and not recorded.
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        s->distinct = true;
    else
        acceptWord("ALL");
    do {
        s->items.push_back(parseSelectItem());
    } while (accept(","));
    // FROM is mandatory; a query without a table has to name one, such as DUAL.
    expectWord("FROM");
    parseFrom(*s);
    if (acceptWord("WHERE"))
        s->where = parseExpr();
    // The loop runs twice so that START WITH and CONNECT BY are accepted in either order. The null
    // checks stop either clause from being taken twice.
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
    // CONNECT BY without START WITH is allowed, but START WITH on its own is refused.
    if (s->startWith && !s->connectBy)
        fail("START WITH needs CONNECT BY");
    // The position of GROUP is saved before GROUP BY is consumed, for later messages about
    // grouping.
    if (peekWord("GROUP") && peekWord("BY", 1)) {
        s->groupLine = cur().line;
        s->groupColumn = cur().column;
        next();
        next();
        parseGroupBy(*s);
    }
    // HAVING is accepted even when there is no GROUP BY.
    if (acceptWord("HAVING"))
        s->having = parseExpr();
    return s;
}

SelectItem Parser::parseSelectItem()
{
    SelectItem item;
    if (accept("*")) {
        item.star = true;
        return item;
    }
    // t.* and schema.t.*
    std::size_t n = 0;
    // Look ahead without consuming anything: each identifier followed by a dot adds 2 to n. For
    // s.t.*, n reaches 4 and a star stands at offset 4. For t.col, n is 2 but no star follows, so
    // the item falls through to expression parsing with nothing consumed.
    while ((ahead(n).kind == TokenKind::Identifier || ahead(n).kind == TokenKind::QuotedIdentifier)
           && peekSymbol(".", n + 1))
        n += 2;
    if (n > 0 && peekSymbol("*", n)) {
        // This reads n/2 names, each followed by its dot, before the star.
        for (std::size_t i = 0; i < n; i += 2) {
            item.starOf.push_back(parseName("a table name"));
            expect(".");
        }
        expect("*");
        item.star = true;
        return item;
    }
    // The token range and the bind count before the expression are saved so that the column
    // heading can be rebuilt afterwards.
    const std::size_t firstToken = pos_;
    const int bindsBefore = bindCount_;
    item.expr = parseExpr();
    const std::size_t lastToken = pos_;
    // A single bind, counted as exactly one new bind, gets the heading ":" plus its ordinal, for
    // example ":1".
    if (item.expr->kind == ExprKind::Bind && bindCount_ == bindsBefore + 1) {
        item.oracleName = ":" + std::to_string(item.expr->ordinal);
    } else if (item.expr->kind == ExprKind::Column && !item.expr->hasParens) {
        item.oracleName = item.expr->parts.back().text;
    } else {
        // Any other expression is headed by its tokens' source text joined without spaces, with
        // unquoted tokens upper-cased. For example, a + 1 gives "A+1".
        for (std::size_t i = firstToken; i < lastToken; ++i) {
            const Token &t = tokens_[i];
            const std::string raw(text_.substr(t.begin, t.end - t.begin));
            item.oracleName += t.kind == TokenKind::QuotedIdentifier ? raw : upperName(raw);
        }
    }
    item.alias = parseOptionalAlias(true);
    // An alias, when present, replaces the derived heading.
    if (item.alias)
        item.oracleName = item.alias->text;
    return item;
}

void Parser::parseFrom(Select &s)
{
    // Comma-separated tables and ANSI joins may be mixed in any order; the loop ends at the first
    // word that starts neither.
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
            // LEFT, RIGHT and FULL each take an optional OUTER before JOIN.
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
        // Only CROSS JOIN goes without ON; every other join must have ON, since USING and NATURAL
        // are not read.
        if (join != TableRef::Join::Cross) {
            expectWord("ON");
            ref.on = parseExpr();
        }
        s.from.push_back(std::move(ref));
    }
}

TableRef Parser::parseTableRef()
{
    TableRef ref;
    ref.line = cur().line;
    ref.column = cur().column;
    // A bracket in FROM holds an inline view.
    if (accept("(")) {
        ref.subquery = parseQuery();
        expect(")");
    } else {
        ref.name = parseDottedName("a table name");
        // A name of three or more parts fails, and the message points at its last token.
        if (ref.name.size() > 2)
            failAt(tokens_[pos_ - 1], "A table name has at most a schema and a name");
    }
    ref.alias = parseOptionalAlias(false);
    return ref;
}

std::vector<OrderItem> Parser::parseOrderList()
{
    std::vector<OrderItem> items;
    do {
        OrderItem item;
        // Each key is an expression followed by optional ASC or DESC (ascending by default) and
        // optional NULLS FIRST or NULLS LAST. When NULLS is absent, nulls keeps its default.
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

}  // namespace korva::oracle::parsing
