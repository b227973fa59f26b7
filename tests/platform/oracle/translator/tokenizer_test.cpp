// The tokenizer on its own: which tokens a text gives, and where it refuses.
#include "platform/oracle/translator/tokenizer.h"

#include "platform/oracle/translator/translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::oracle::testing {
namespace {

// One token as a table row states it, kind and text, matched against the kind and value of a
// produced Token.
struct Expected {
    TokenKind kind;
    std::string value;
};

struct TokenCase {
    const char *name;
    const char *text;
    std::vector<Expected> tokens;  // without the final End
    friend void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.text; }
};

// Short aliases keep each row of the table below on one line.
constexpr auto Id = TokenKind::Identifier;
constexpr auto Quoted = TokenKind::QuotedIdentifier;
constexpr auto Str = TokenKind::String;
constexpr auto Num = TokenKind::Number;
constexpr auto Bind = TokenKind::Bind;
constexpr auto Sym = TokenKind::Symbol;

// Names a kind so describe() can print it; "?" is reached only by a value outside the enumerators.
const char *kindName(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Identifier:
        return "Identifier";
    case TokenKind::QuotedIdentifier:
        return "QuotedIdentifier";
    case TokenKind::String:
        return "String";
    case TokenKind::Number:
        return "Number";
    case TokenKind::Bind:
        return "Bind";
    case TokenKind::Symbol:
        return "Symbol";
    case TokenKind::End:
        return "End";
    }
    return "?";
}

// Flattens tokens to one string, each as "Kind[value] ", so one EXPECT_EQ compares whole sequences
// and a failure prints both lists; {{Id, "A"}, {Sym, "."}} gives "Identifier[A] Symbol[.] ".
std::string describe(const std::vector<Expected> &tokens)
{
    std::string out;
    for (const Expected &t : tokens)
        out += std::string(kindName(t.kind)) + "[" + t.value + "] ";
    return out;
}

class TokenizerGives : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerGives, TheseKindsAndValues)
{
    const TokenCase &c = GetParam();
    const std::vector<Token> tokens = tokenize(c.text);
    // ASSERT, not EXPECT: back() on an empty vector would be undefined, so the test stops here.
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().kind, TokenKind::End);
    std::vector<Expected> got;
    // Stops one short of the end to leave out the final End, which the cases do not list.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        got.push_back({tokens[i].kind, tokens[i].value});
    // Streams the input text so a failing row shows which text it was.
    EXPECT_EQ(describe(got), describe(c.tokens)) << c.text;
}

// Each row's name becomes the test's name, so names must stay unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenizerGives,
    ::testing::Values(
        TokenCase{
            "NamesAreUpperCased", "select Cliente_1$#", {{Id, "SELECT"}, {Id, "CLIENTE_1$#"}}},
        TokenCase{"NonAsciiNamesUpperCased", "razão", {{Id, "RAZÃO"}}},
        TokenCase{"QuotedNameKeepsCase", "\"Razão Social\"", {{Quoted, "Razão Social"}}},
        TokenCase{"StringUndoublesQuotes", "'it''s'", {{Str, "it's"}}},
        TokenCase{"EmptyString", "''", {{Str, ""}}},
        // N'...' is a national character literal (SQL Language Reference,
        // "Text Literals"); without the quote N is a name.
        TokenCase{"NationalString", "N'abc'", {{Str, "abc"}}},
        TokenCase{"NationalStringLowerCase", "n'a''b'", {{Str, "a'b"}}},
        TokenCase{"NameNBeforeString", "N 'x'", {{Id, "N"}, {Str, "x"}}},
        TokenCase{"NameEndingInN", "COLN'x'", {{Id, "COLN"}, {Str, "x"}}},
        TokenCase{"Numbers",
                  "12 2.50 .5 1e3 1E-2",
                  {{Num, "12"}, {Num, "2.50"}, {Num, ".5"}, {Num, "1e3"}, {Num, "1E-2"}}},
        TokenCase{"NumberStopsBeforeSecondDot", "1..2", {{Num, "1"}, {Sym, "."}, {Num, ".2"}}},
        TokenCase{
            "Binds", ":codigo :1 :\"Mixed\"", {{Bind, "CODIGO"}, {Bind, "1"}, {Bind, "Mixed"}}},
        TokenCase{"TwoCharSymbols",
                  "|| <> != ^= <= >= :=",
                  {{Sym, "||"},
                   {Sym, "<>"},
                   {Sym, "!="},
                   {Sym, "^="},
                   {Sym, "<="},
                   {Sym, ">="},
                   {Sym, ":="}}},
        TokenCase{"OuterJoinMark",
                  "a.b(+)",
                  {{Id, "A"}, {Sym, "."}, {Id, "B"}, {Sym, "("}, {Sym, "+"}, {Sym, ")"}}},
        TokenCase{
            "CommentsAndBlanksDropped", "a -- line\n/* block\n */ b\t\r\n", {{Id, "A"}, {Id, "B"}}},
        TokenCase{"MinusMinusInsideStringIsText", "'a--b'", {{Str, "a--b"}}}),
    [](const ::testing::TestParamInfo<TokenCase> &info) { return std::string(info.param.name); });

// Columns count characters from 1 and restart on each line, while begin and end are byte offsets;
// the tokens are SELECT, 'ã', the comma, N'b', x and End.
TEST(Tokenizer, PositionsCountCharactersAndLines)
{
    const std::vector<Token> tokens = tokenize("SELECT 'ã'\n  , N'b' x");
    // Six is the five tokens plus End.
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[1].column, 8);
    EXPECT_EQ(tokens[2].line, 2);
    EXPECT_EQ(tokens[2].column, 3);
    EXPECT_EQ(tokens[3].column, 5);  // the N of N'b'
    EXPECT_EQ(tokens[4].column, 10);
    // "SELECT " is 7 bytes, 'ã' is 4, the newline 1 and "  , " 4, so N starts at byte 16; end is
    // one past the closing quote, 16 + 4 = 20.
    EXPECT_EQ(tokens[3].begin, 16u);  // bytes: ã takes two
    EXPECT_EQ(tokens[3].end, 20u);
}

// One refusal: the token the error names, its line and column, and the whole message.
struct Refused {
    const char *name;
    const char *text;
    const char *token;
    int line;
    int column;
    const char *message;
    friend void PrintTo(const Refused &r, std::ostream *os) { *os << r.text; }
};

class TokenizerRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(TokenizerRefuses, NamingTokenAndPosition)
{
    const Refused &r = GetParam();
    // If tokenize() returns, FAIL() records the failure; any exception other than TranslationError
    // escapes the catch and gtest reports it.
    try {
        tokenize(r.text);
        FAIL() << "accepted: " << r.text;
    } catch (const TranslationError &e) {
        EXPECT_EQ(e.token(), r.token);
        EXPECT_EQ(e.line(), r.line);
        EXPECT_EQ(e.column(), r.column);
        EXPECT_STREQ(e.what(), r.message);
    }
}

// Each message reads "<what> at line L, column C: <token>"; an unterminated string points at its
// opening quote (column 2 of N'x, not the N), and a number is cut at the first letter that follows
// it, so 12ab names 12a.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenizerRefuses,
    ::testing::Values(Refused{"UnterminatedString", "a\n 'x", "'", 2, 2,
                              "Unterminated string at line 2, column 2: '"},
                      Refused{"UnterminatedNationalString", "N'x", "'", 1, 2,
                              "Unterminated string at line 1, column 2: '"},
                      Refused{"UnterminatedQuotedName", "\"x", "\"", 1, 1,
                              "Unterminated quoted name at line 1, column 1: \""},
                      Refused{"EmptyQuotedName", "a \"\"", "\"\"", 1, 3,
                              "Empty quoted name at line 1, column 3: \"\""},
                      Refused{"UnterminatedComment", "a /* b", "/*", 1, 3,
                              "Unterminated comment at line 1, column 3: /*"},
                      Refused{"NumberRunningIntoName", "12ab", "12a", 1, 1,
                              "Invalid number at line 1, column 1: 12a"},
                      Refused{"StrayCharacter", "a @ b", "@", 1, 3,
                              "Unexpected character at line 1, column 3: @"}),
    [](const ::testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });

// Two adjacent literals are refused at the second; the error's token is 'def' with its own quotes,
// and the message must not wrap it in a second pair.
TEST(TranslationErrorText, StringTokensKeepTheirOwnQuotesOnly)
{
    try {
        translate("SELECT 'abc' 'def' FROM DUAL");
        FAIL() << "accepted";
    } catch (const TranslationError &e) {
        EXPECT_EQ(e.token(), "'def'");
        EXPECT_EQ(std::string(e.what()).find("''def''"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace korva::oracle::testing
