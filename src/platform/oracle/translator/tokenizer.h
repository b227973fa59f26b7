#pragma once
// Splits one Oracle statement text into tokens. Comments (-- and /* */) and
// blanks are dropped; every token keeps its 1-based line and column and its
// byte range in the text, so errors can point at it and unaliased select
// items can be named after their text as Oracle does.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korva::oracle {

enum class TokenKind {
    Identifier,        // unquoted name; value is upper case
    QuotedIdentifier,  // "name"; value is as written, without the quotes
    String,            // 'text'; value without quotes, '' undoubled
    Number,            // 12, 2.50, .5, 1e3; value as written
    Bind,              // :NAME or :1; value is the name upper case, without ':'
    Symbol,            // operators and punctuation; value is the symbol
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string value;
    int line = 1;
    int column = 1;
    std::size_t begin = 0;  // byte offset of the token in the text
    std::size_t end = 0;    // one past its last byte
};

// Throws TranslationError on an unterminated literal or comment, or on a
// character that has no place in Oracle SQL. The last token is End.
std::vector<Token> tokenize(std::string_view text);

// Upper case of an unquoted Oracle name (also non-ASCII letters).
std::string upperName(std::string_view name);

}  // namespace korva::oracle
