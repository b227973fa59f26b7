/*
 * Recognises COMMIT, ROLLBACK, ROLLBACK TO and SAVEPOINT and turns each into a Translation that
 * has no SQLite statements, only a control value and maybe a savepoint name. A cheap byte scan of
 * the first word decides whether to tokenize at all. The token walk then accepts the optional WORK
 * and SAVEPOINT words and one trailing semicolon, and refuses anything else before End.
 */
#include "platform/oracle/translator/internal/transaction_control.h"

#include "platform/oracle/translator/tokenizer.h"

#include <cctype>
#include <string>
#include <vector>

namespace korva::oracle {

namespace {

// Whether the first word of the text (after blanks and comments) is one
// that starts a transaction control statement: only those texts are
// tokenized here, so other statements keep their one pass of the tokenizer.
bool startsLikeControl(std::string_view s)
{
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (s.substr(i, 2) == "--") {
            const std::size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end;
        } else if (s.substr(i, 2) == "/*") {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            break;
        }
    }
    std::string word;
    // The run of letters is read whole up to ten, so a longer word such as COMMITTED never equals
    // one of the three.
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) && word.size() < 10)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
    return word == "COMMIT" || word == "ROLLBACK" || word == "SAVEPOINT";
}

}  // namespace

std::optional<Translation> readTransactionControl(std::string_view oracleSql)
{
    if (!startsLikeControl(oracleSql))
        return std::nullopt;
    const std::vector<Token> tokens = tokenize(oracleSql);
    std::size_t i = 0;
    // The token is consumed only on a match. The last token is End, never an Identifier, so i
    // never moves past it.
    const auto word = [&](const char *w) {
        if (tokens[i].kind == TokenKind::Identifier && tokens[i].value == w) {
            ++i;
            return true;
        }
        return false;
    };
    const auto fail = [&](const char *what) {
        const Token &t = tokens[i];
        // The token is quoted as written in the text, not as its upper-cased value.
        throw TranslationError(what,
                               t.kind == TokenKind::End
                                   ? std::string("end of statement")
                                   : std::string(oracleSql.substr(t.begin, t.end - t.begin)),
                               t.line, t.column);
    };
    const auto name = [&]() {
        const Token &t = tokens[i];
        if (t.kind != TokenKind::Identifier && t.kind != TokenKind::QuotedIdentifier)
            fail("Expected a savepoint name");
        ++i;
        return t.value;
    };
    Translation t;
    t.kind = StatementKind::Transaction;
    if (word("COMMIT")) {
        // WORK is optional after COMMIT and ROLLBACK; a missing WORK leaves i unchanged.
        word("WORK");
        t.control = TransactionControl::Commit;
    } else if (word("ROLLBACK")) {
        word("WORK");
        t.control = TransactionControl::Rollback;
        if (word("TO")) {
            word("SAVEPOINT");
            t.control = TransactionControl::RollbackTo;
            t.savepoint = name();
        }
    } else if (word("SAVEPOINT")) {
        t.control = TransactionControl::Savepoint;
        t.savepoint = name();
    } else {
        // Reached when the first token differs from the scanned word, as when a non-ASCII letter
        // follows COMMIT and the tokenizer reads both as one name.
        return std::nullopt;
    }
    // One ';' is allowed; anything else left over is an error that quotes it.
    if (tokens[i].kind == TokenKind::Symbol && tokens[i].value == ";")
        ++i;
    if (tokens[i].kind != TokenKind::End)
        fail("Expected the end of the statement");
    return t;
}

}  // namespace korva::oracle
