// Expressions, by precedence: OR, AND, NOT, predicates, arithmetic, primaries.
#include "platform/oracle/translator/internal/parser.h"

namespace korva::oracle::parsing {

// Every node takes the line and column of the token it starts at, which later failAt messages
// report.
ExprPtr Parser::make(ExprKind kind, const Token &at)
{
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = at.line;
    e->column = at.column;
    return e;
}

// The left operand is args[0] and the right one args[1].
ExprPtr Parser::binary(const Token &at, std::string op, ExprPtr l, ExprPtr r)
{
    auto e = make(ExprKind::Binary, at);
    e->op = std::move(op);
    e->args.push_back(std::move(l));
    e->args.push_back(std::move(r));
    return e;
}

ExprPtr Parser::parseExpr()
{
    DepthGuard guard(*this);
    return parseOr();
}

ExprPtr Parser::parseOr()
{
    // OR and AND associate left, so a OR b OR c is OR(OR(a, b), c). AND binds tighter because each
    // OR operand is read by parseAnd.
    ExprPtr left = parseAnd();
    while (peekWord("OR")) {
        const Token &at = next();
        left = binary(at, "OR", std::move(left), parseAnd());
    }
    return left;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr left = parseNot();
    while (peekWord("AND")) {
        const Token &at = next();
        left = binary(at, "AND", std::move(left), parseNot());
    }
    return left;
}

ExprPtr Parser::parseNot()
{
    // While pending_ holds an operand that parseParenthesized has already read, prefix words are
    // not looked for, because the tokens that come next follow that operand.
    if (!pending_ && peekWord("NOT")) {
        DepthGuard guard(*this);
        const Token &at = next();
        auto e = make(ExprKind::Unary, at);
        e->op = "NOT";
        // NOT covers a whole predicate, so NOT a = b is NOT (a = b).
        e->args.push_back(parseNot());
        return e;
    }
    return parsePredicate();
}

ExprPtr Parser::parsePredicate()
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
        // != and ^= are stored as <>, and the spelling as written is kept in text.
        std::string op = at.value == "!=" || at.value == "^=" ? "<>" : at.value;
        if (peekWord("ANY") || peekWord("SOME") || peekWord("ALL"))
            fail("Comparisons with ANY, SOME or ALL are not supported");
        // The right side is read by parseAdditive, so comparisons do not chain, and a second
        // operator after it is left for the caller.
        ExprPtr e = binary(at, op, std::move(left), parseAdditive());
        e->text = at.value;  // the operator as written, for an error naming it
        return e;
    }
    bool negated = false;
    // NOT is taken here only when IN, LIKE or BETWEEN comes right after it, so any other NOT stays
    // unread.
    if (peekWord("NOT") && (peekWord("IN", 1) || peekWord("LIKE", 1) || peekWord("BETWEEN", 1))) {
        next();
        negated = true;
    }
    if (acceptWord("IN")) {
        expect("(");
        ExprPtr e;
        // IN (SELECT ...) and IN ((SELECT ...)) read a query, and anything else is read as a list.
        if (peekWord("SELECT") || (peekSymbol("(") && startsQuery(1))) {
            e = make(ExprKind::InQuery, at);
            e->query = parseQuery();
        } else {
            e = make(ExprKind::InList, at);
            // For IN (x, y) args goes from [null, x, y] to [left, null, x, y] when left is put in
            // front, and then to [left, x, y] when the null is erased. An InQuery ends with args =
            // [left].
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
        // Both bounds are read by parseAdditive, so the AND between them is not taken as a logical
        // AND.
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
        // An ESCAPE expression becomes a third argument.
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
    // A bare operand comes back unchanged, carrying shown() of the token after it and that token's
    // position.
    left->after = shown(at);
    left->afterLine = at.line;
    left->afterColumn = at.column;
    return left;
}

// Whether the tokens from ahead(n) start a (possibly parenthesised) query.
bool Parser::startsQuery(std::size_t n) const
{
    // Skips any number of opening brackets: for "( ( SELECT" and n = 1, the second bracket is
    // skipped and SELECT is found.
    while (peekSymbol("(", n))
        ++n;
    return peekWord("SELECT", n);
}

ExprPtr Parser::parseAdditive()
{
    ExprPtr left = parseMultiplicative();
    for (;;) {
        const Token &at = cur();
        // +, - and || share one level and associate left, so a || b + c is (a || b) + c.
        if (at.kind == TokenKind::Symbol
            && (at.value == "+" || at.value == "-" || at.value == "||")) {
            next();
            left = binary(at, at.value, std::move(left), parseMultiplicative());
        } else {
            return left;
        }
    }
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    for (;;) {
        const Token &at = cur();
        // * and / bind tighter than +, - and || because each additive operand is read here.
        if (at.kind == TokenKind::Symbol && (at.value == "*" || at.value == "/")) {
            next();
            left = binary(at, at.value, std::move(left), parseUnary());
        } else {
            return left;
        }
    }
}

ExprPtr Parser::parseUnary()
{
    const Token &at = cur();
    // PRIOR and CONNECT_BY_ROOT are read as prefix operators at the level of unary minus, so PRIOR
    // a + b is (PRIOR a) + b.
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

ExprPtr Parser::parsePrimary()
{
    // A moved-from unique_ptr is null, so returning the operand also clears pending_, and the
    // !pending_ checks apply again afterwards.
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
        // Binds are numbered 1, 2, ... in the order they appear in the text.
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
        // DATE and TIMESTAMP are literals only when a string follows them; otherwise they go on to
        // the name checks below.
        if ((at.value == "DATE" || at.value == "TIMESTAMP") && ahead(1).kind == TokenKind::String)
            return parseDatetimeLiteral();
        if (at.value == "EXTRACT" && peekSymbol("(", 1))
            return parseExtract();
        // A reserved word cannot start an expression unless it is a pseudo-column.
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

// Decides whether a bracket opens a query or an expression. An inner bracketed query followed by
// ')', a set operator or ORDER BY becomes the first term of a query. Otherwise the inner result is
// parked in pending_, so the following parseExpr starts with it as its first operand: ((SELECT 1
// FROM t) + 1) parks the subquery, and parseExpr then reads + 1.
Parser::Parenthesized Parser::parseParenthesized()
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

ExprPtr Parser::parseCase()
{
    const Token &at = next();
    auto e = make(ExprKind::Case, at);
    // Without an operand this is the searched form. In both forms args holds WHEN and THEN
    // expressions in pairs, args[0] being the first WHEN and args[1] its THEN.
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

ExprPtr Parser::parseCast()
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

ExprPtr Parser::parseNameExpr()
{
    const Token &at = cur();
    auto e = make(ExprKind::Column, at);
    e->parts = parseDottedName("a name", true);
    if (e->parts.size() > 4)
        failAt(at, "Too many name parts");
    // A (+) right after a name is the outer join mark. Its three tokens are consumed and the
    // column is returned, so it can never also become a call.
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
    // A (*) argument sets star and leaves args empty.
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
    // Only an unquoted one-part LISTAGG reads WITHIN GROUP, and any other call followed by it
    // fails.
    if (e->parts.size() == 1 && !e->parts[0].quoted && e->parts[0].text == "LISTAGG")
        parseWithinGroup(*e);
    else if (peekWord("WITHIN") && peekWord("GROUP", 1))
        fail("WITHIN GROUP is supported with LISTAGG");
    if (peekWord("OVER") && peekSymbol("(", 1)) {
        next();
        e->over = parseWindow();
    }
    // CONCAT(a, b) is a || b.
    if (e->parts.size() == 1 && !e->parts[0].quoted && e->parts[0].text == "CONCAT" && !e->over) {
        if (e->args.size() != 2 || e->star || e->distinct)
            failAt(at, "ORA-00909: invalid number of arguments");
        e->kind = ExprKind::Binary;
        e->op = "||";
        e->parts.clear();
    }
    return e;
}

}  // namespace korva::oracle::parsing
