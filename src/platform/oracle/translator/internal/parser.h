#pragma once
// Recursive-descent parser of the Oracle statements the library runs:
// queries (joins with (+), CONNECT BY, analytic sums, compound queries),
// INSERT/UPDATE/DELETE, CREATE TABLE/INDEX, DROP TABLE and anonymous
// BEGIN ... END; blocks of procedure calls and DML. Anything else is refused
// with a TranslationError that names the token and its position.
//
// Parser is one class whose members are defined in the parser*.cpp files,
// one per part of the grammar: names and the entry (parser.cpp),
// statements (parser_statements.cpp), queries (parser_queries.cpp),
// expressions (parser_expressions.cpp), analytic windows
// (parser_windows.cpp), date literals and EXTRACT (parser_datetime.cpp).
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/tokenizer.h"
#include "platform/oracle/translator/translator.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::oracle {

ast::Statement parseStatement(std::string_view text);

namespace parsing {

using namespace ast;

// Oracle's reserved words (SQL Language Reference, "Oracle SQL Reserved
// Words"): never a name without quotes. Every other keyword (NULLS, FIRST,
// NAME, TYPE, VALUE, OVER, ...) is a name wherever a name may stand.
inline constexpr std::array kReserved = {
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
inline constexpr std::array kPseudoColumns = {"LEVEL", "ROWNUM", "ROWID", "SYSDATE", "USER", "UID"};

// Keywords that may follow a table reference, so never its alias.
inline constexpr std::array kJoinWords = {"LEFT", "RIGHT",   "FULL",  "INNER", "CROSS",
                                          "JOIN", "NATURAL", "OUTER", "USING"};

template <std::size_t N>
bool listed(const std::array<const char *, N> &list, const std::string &word)
{
    return std::any_of(list.begin(), list.end(), [&](const char *w) { return word == w; });
}

inline bool isReserved(const std::string &word)
{
    return listed(kReserved, word);
}

inline constexpr int kMaxDepth = 150;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), tokens_(tokenize(text)) {}

    Statement parse();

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
        throw TranslationError(what, shown(t), t.line, t.column);
    }
    // A token as an error names it.
    std::string shown(const Token &t) const
    {
        std::string text = t.kind == TokenKind::End
                               ? std::string("end of statement")
                               : std::string(text_.substr(t.begin, t.end - t.begin));
        if (text.size() > 60)
            text = text.substr(0, 60) + "...";
        return text;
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

    // --- names (parser.cpp) ---------------------------------------------------
    Name parseName(const char *what);
    std::vector<Name> parseDottedName(const char *what, bool pseudoColumn = false);
    std::optional<Name> parseOptionalAlias(bool allowAs);

    // --- statements (parser_statements.cpp) ---------------------------------
    Statement parseTopLevel();
    Statement parseDml();
    Statement parseBlock();
    Statement parseCreate();
    std::vector<Name> parseNameList();
    ForeignKey parseReferences();
    TableConstraint parseTableConstraint();
    std::string parseTypeArgs();
    std::string parseType();
    ColumnDef parseColumnDef();

    // --- queries (parser_queries.cpp) ---------------------------------------
    std::unique_ptr<Query> parseQuery(std::unique_ptr<Query> firstTerm = nullptr);
    bool peekOrderBy() const { return peekWord("ORDER") && peekWord("BY", 1); }
    bool isSetOp() const { return peekWord("UNION") || peekWord("INTERSECT") || peekWord("MINUS"); }
    std::unique_ptr<Query> parseQueryTerm();
    std::unique_ptr<Select> parseSelect();
    SelectItem parseSelectItem();
    void parseFrom(Select &s);
    TableRef parseTableRef();
    std::vector<OrderItem> parseOrderList();

    // --- GROUP BY with ROLLUP, CUBE, GROUPING SETS (parser_grouping.cpp) ----
    void parseGroupBy(Select &s);
    GroupingTerm parseRollupOrCube(Select &s);
    GroupingTerm parseGroupingSet(Select &s);

    // --- expressions (parser_expressions.cpp) -------------------------------
    ExprPtr make(ExprKind kind, const Token &at);
    ExprPtr binary(const Token &at, std::string op, ExprPtr l, ExprPtr r);
    ExprPtr parseExpr();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parsePredicate();
    bool startsQuery(std::size_t n) const;
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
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
    Parenthesized parseParenthesized();
    ExprPtr parseCase();
    ExprPtr parseCast();
    ExprPtr parseNameExpr();

    // --- dates (parser_datetime.cpp) -----------------------------------------
    ExprPtr parseDatetimeLiteral();
    ExprPtr parseExtract();

    // --- analytic functions (parser_windows.cpp) ----------------------------
    std::unique_ptr<Window> parseWindow();
    void parseWithinGroup(Expr &call);
    WindowFrame parseFrame();
    FrameBound parseFrameBound();

    std::string_view text_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    int bindCount_ = 0;
    ExprPtr pending_;
};

}  // namespace parsing
}  // namespace korva::oracle
