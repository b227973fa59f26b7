// The parser's entry and the names it reads.
#include "platform/oracle/translator/internal/parser.h"

#include "platform/oracle/translator/internal/condition_places.h"

namespace korva::oracle {
namespace parsing {

Statement Parser::parse()
{
    Statement statement = parseTopLevel();
    accept(";");
    if (peekSymbol("/"))
        next();
    if (cur().kind != TokenKind::End)
        fail("Unexpected text after the end of the statement");
    return statement;
}

Name Parser::parseName(const char *what)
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
std::vector<Name> Parser::parseDottedName(const char *what, bool pseudoColumn)
{
    std::vector<Name> parts;
    if (pseudoColumn && cur().kind == TokenKind::Identifier && listed(kPseudoColumns, cur().value))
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
std::optional<Name> Parser::parseOptionalAlias(bool allowAs)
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

}  // namespace parsing

ast::Statement parseStatement(std::string_view text)
{
    ast::Statement statement = parsing::Parser(text).parse();
    refuseConditionsAsValues(statement);
    return statement;
}

}  // namespace korva::oracle
