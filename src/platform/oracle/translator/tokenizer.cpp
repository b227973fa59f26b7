/*
 * Turns one Oracle statement text into tokens with a single forward Scanner. run() skips blanks
 * and comments, records where the next token starts, and picks a scanner from its first byte:
 * name, quoted text, number, bind or symbol. It ends the list with one End token. Line and column
 * count lines and UTF-8 characters, while begin and end stay byte offsets. Each malformed piece
 * throws TranslationError at the position where it starts. upperName uses Qt's Unicode case
 * mapping only when a name has non-ASCII bytes.
 */
#include "platform/oracle/translator/tokenizer.h"

#include "platform/oracle/translator/translator.h"

#include <QString>

namespace korva::oracle {
namespace {

bool isIdentStart(unsigned char c)
{
    // Bytes 0x80 and above are UTF-8 lead or continuation bytes, so every non-ASCII character is
    // taken as a name letter.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool isIdentPart(unsigned char c)
{
    // Digits, '_', '$' and '#' may follow the first character of a name but never start one.
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        for (;;) {
            skipBlanksAndComments();
            Token token;
            token.line = line_;
            token.column = column_;
            token.begin = pos_;
            // At the end of the text the End token gets begin and end equal to the text size, so
            // errors at the end point just past the last character.
            if (pos_ >= text_.size()) {
                token.end = pos_;
                tokens.push_back(std::move(token));
                return tokens;
            }
            scanToken(token);
            token.end = pos_;
            tokens.push_back(std::move(token));
        }
    }

private:
    unsigned char peek(std::size_t ahead = 0) const
    {
        // Past the end this returns 0, which none of the character tests accept, so scanning loops
        // stop there.
        return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
    }

    void advance()
    {
        const unsigned char c = peek();
        ++pos_;
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column_;  // count characters, not UTF-8 continuation bytes
        }
    }

    [[noreturn]] void fail(const std::string &what, const std::string &token, int line, int column)
    {
        throw TranslationError(what, token, line, column);
    }

    void skipBlanksAndComments()
    {
        for (;;) {
            const unsigned char c = peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '-' && peek(1) == '-') {
                // The comment stops before its newline, so the next pass skips the newline as a
                // blank and the line count still advances.
                while (pos_ < text_.size() && peek() != '\n')
                    advance();
            } else if (c == '/' && peek(1) == '*') {
                // Kept so that an unterminated comment is reported where it opens, not at the end
                // of the text.
                const int line = line_, column = column_;
                advance();
                advance();
                while (pos_ < text_.size() && !(peek() == '*' && peek(1) == '/'))
                    advance();
                if (pos_ >= text_.size())
                    fail("Unterminated comment", "/*", line, column);
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void scanToken(Token &token)
    {
        const unsigned char c = peek();
        // Tested before names so that the N of N'abc' is not read as an identifier.
        if ((c == 'N' || c == 'n') && peek(1) == '\'') {
            advance();  // N'...': a national character literal, the same text here
            scanQuoted(token, '\'', TokenKind::String);
        } else if (isIdentStart(c)) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && isIdentPart(peek()))
                advance();
            token.kind = TokenKind::Identifier;
            token.value = upperName(text_.substr(start, pos_ - start));
        } else if (c == '"') {
            scanQuoted(token, '"', TokenKind::QuotedIdentifier);
            // "" would name nothing, so it is refused.
            if (token.value.empty())
                fail("Empty quoted name", "\"\"", token.line, token.column);
        } else if (c == '\'') {
            scanQuoted(token, '\'', TokenKind::String);
        } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
            scanNumber(token);
        } else if (c == ':' && (isIdentStart(peek(1)) || isDigit(peek(1)) || peek(1) == '"')) {
            advance();
            if (peek() == '"') {
                // A quoted bind keeps its case as written; an unquoted one is upper-cased, and
                // ":1" gives "1".
                scanQuoted(token, '"', TokenKind::Bind);
            } else {
                const std::size_t start = pos_;
                while (pos_ < text_.size() && isIdentPart(peek()))
                    advance();
                token.value = upperName(text_.substr(start, pos_ - start));
            }
            token.kind = TokenKind::Bind;
        } else {
            scanSymbol(token);
        }
    }

    void scanQuoted(Token &token, char quote, TokenKind kind)
    {
        const int line = line_, column = column_;
        advance();
        std::string value;
        for (;;) {
            if (pos_ >= text_.size())
                fail(quote == '\'' ? "Unterminated string" : "Unterminated quoted name",
                     std::string(1, quote), line, column);
            const unsigned char ch = peek();
            if (ch == static_cast<unsigned char>(quote)) {
                // Only single-quoted text undoubles quotes: 'it''s' gives it's.
                if (quote == '\'' && peek(1) == '\'') {
                    value.push_back('\'');
                    advance();
                    advance();
                    continue;
                }
                advance();
                break;
            }
            value.push_back(static_cast<char>(ch));
            advance();
        }
        token.kind = kind;
        token.value = std::move(value);
    }

    void scanNumber(Token &token)
    {
        const std::size_t start = pos_;
        while (isDigit(peek()))
            advance();
        // A '.' followed by another '.' stays out of the number: "1..5" gives "1", "." and ".5".
        if (peek() == '.' && peek(1) != '.') {
            advance();
            while (isDigit(peek()))
                advance();
        }
        // The exponent is taken only when a digit follows, directly or after a sign. Otherwise the
        // 'e' stays unread and the check below refuses it: "1e" fails with token "1e".
        if ((peek() == 'e' || peek() == 'E')
            && (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
            advance();
            if (peek() == '+' || peek() == '-')
                advance();
            while (isDigit(peek()))
                advance();
        }
        token.kind = TokenKind::Number;
        token.value = std::string(text_.substr(start, pos_ - start));
        // An ASCII letter right after a number, as in 12abc, is refused rather than split into 12
        // and ABC.
        if (isIdentStart(peek()) && peek() < 0x80)
            fail("Invalid number", token.value + static_cast<char>(peek()), token.line,
                 token.column);
    }

    void scanSymbol(Token &token)
    {
        // Two-character symbols are tried first, so "<=" is not read as "<" followed by "=".
        static constexpr std::string_view twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":="};
        token.kind = TokenKind::Symbol;
        for (const std::string_view sym : twoChar) {
            if (peek() == static_cast<unsigned char>(sym[0])
                && peek(1) == static_cast<unsigned char>(sym[1])) {
                token.value = std::string(sym);
                advance();
                advance();
                return;
            }
        }
        const unsigned char c = peek();
        static const std::string_view single = "()+-*/,.;=<>";
        // Any byte outside the list, such as '@', '[' or a lone ':', throws at its own position.
        if (single.find(static_cast<char>(c)) == std::string_view::npos) {
            std::string shown(1, static_cast<char>(c));
            fail("Unexpected character", shown, line_, column_);
        }
        token.value = std::string(1, static_cast<char>(c));
        advance();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text)
{
    return Scanner(text).run();
}

std::string upperName(std::string_view name)
{
    // Pure ASCII names are upper-cased byte by byte. Otherwise the whole name goes through
    // QString, so the ASCII changes made in the loop are discarded.
    bool ascii = true;
    std::string out(name);
    for (char &c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (ascii)
        return out;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
        .toUpper()
        .toStdString();
}

}  // namespace korva::oracle
