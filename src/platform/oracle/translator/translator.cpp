/*
 * Entry point of the translator. translate() first handles SET ROLE with a hand reader that never
 * quotes its text, then transaction control, and only then parses and prints the statement for
 * SQLite. Printed translations are cached by exact text in one process-wide map under a mutex,
 * together with the declared column types the printer consulted. A hit is reused only while the
 * current schema reports the same types. The lock covers only map lookups and stores, so two
 * threads may translate the same text at once, and the later store replaces the earlier one.
 */
#include "platform/oracle/translator/translator.h"

#include "platform/oracle/translator/internal/parser.h"
#include "platform/oracle/translator/internal/transaction_control.h"
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"
#include "platform/oracle/translator/tokenizer.h"

#include <mutex>
#include <unordered_map>

namespace korva::oracle {
namespace {

// Reaching this size empties the whole map at the next store; no single entry is evicted.
constexpr std::size_t kCacheLimit = 4096;

struct Entry {
    std::shared_ptr<const Translation> translation;
    std::vector<SchemaUse> uses;  // the column types it relied on
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

bool sameTypes(const std::vector<SchemaUse> &uses, const Schema *schema)
{
    for (const SchemaUse &use : uses) {
        // A null schema counts as reporting every type empty. An entry printed without a schema
        // therefore matches only a schema that also knows none of those columns.
        if ((schema ? schema->declaredType(use.table, use.column) : std::string()) != use.declared)
            return false;
    }
    return true;
}

Cache &cache()
{
    // A function-local static, built once on first use and shared by all callers.
    static Cache instance;
    return instance;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isNameChar(char c)
{
    // Lets word() and bare() find the end of a word without the tokenizer. Digits and '_' are
    // accepted even as the first character.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
           || c == '$' || c == '#' || static_cast<unsigned char>(c) >= 0x80;
}

// Reads SET ROLE statements by hand instead of through the tokenizer, so that
// nothing of the secret can reach an error message: errors after IDENTIFIED
// BY never quote the text.
class RoleReader {
public:
    explicit RoleReader(std::string_view text) : text_(text) {}

    // Whether the text is a SET ROLE statement (comments may precede it).
    bool isSetRole()
    {
        skip();
        // A failed word() consumes nothing. Because the whole run of name characters is compared,
        // "SETROLE" or "SETTINGS" is not a SET ROLE statement.
        return word("SET") && word("ROLE");
    }

    Translation read()
    {
        Translation t;
        t.kind = StatementKind::SetRole;
        skip();
        // A quoted role keeps its case and a bare one is upper-cased. The password below is kept
        // as written either way.
        if (pos_ < text_.size() && text_[pos_] == '"') {
            t.role = quoted();
        } else {
            t.role = upperName(bare());
        }
        // Empty when the next character cannot start a name, as with ";" or the end of the text.
        if (t.role.empty())
            failHere("Expected a role name");
        if (!word("IDENTIFIED") || !word("BY"))
            failHere("Expected IDENTIFIED BY");
        skip();
        // The start of the secret is recorded before it is read, so errors point at where it
        // begins and never into it.
        const int line = line_, column = column_;
        if (pos_ < text_.size() && text_[pos_] == '"')
            t.rolePassword = quoted();
        else
            t.rolePassword = bare();
        if (t.rolePassword.empty())
            failSecret("Missing role password", line, column);
        skip();
        // One ';' is skipped, then only blanks and comments may remain.
        if (pos_ < text_.size() && text_[pos_] == ';') {
            advance();
            skip();
        }
        if (pos_ < text_.size())
            failSecret("Unexpected text after the role password", line_, column_);
        return t;
    }

private:
    void advance()
    {
        // Counts columns in UTF-8 characters, as the tokenizer does.
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) {
            ++column_;
        }
        ++pos_;
    }

    void skip()
    {
        for (;;) {
            if (pos_ < text_.size() && isBlank(text_[pos_])) {
                advance();
            } else if (text_.substr(pos_, 2) == "--") {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    advance();
            } else if (text_.substr(pos_, 2) == "/*") {
                const std::size_t close = text_.find("*/", pos_ + 2);
                // Reported at the comment's start, which is the current position.
                if (close == std::string_view::npos)
                    failSecret("Unterminated comment", line_, column_);
                // Advances byte by byte, not by jumping to close, so line and column stay correct
                // across the comment.
                while (pos_ < close + 2)
                    advance();
            } else {
                return;
            }
        }
    }

    bool word(const char *expected)
    {
        skip();
        const std::size_t start = pos_;
        std::size_t end = start;
        while (end < text_.size() && isNameChar(text_[end]))
            ++end;
        // Compared upper-cased, so "set Role" matches "SET" and "ROLE".
        if (upperName(text_.substr(start, end - start)) != expected)
            return false;
        while (pos_ < end)
            advance();
        return true;
    }

    std::string bare()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            advance();
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string quoted()
    {
        const int line = line_, column = column_;
        advance();
        const std::size_t start = pos_;
        // Doubled quotes are not undoubled; the name ends at the first '"'.
        while (pos_ < text_.size() && text_[pos_] != '"')
            advance();
        if (pos_ >= text_.size())
            failSecret("Unterminated quoted name", line, column);
        std::string value(text_.substr(start, pos_ - start));
        advance();
        return value;
    }

    [[noreturn]] void failHere(const std::string &what)
    {
        throw TranslationError("SET ROLE: " + what, std::string(), line_, column_);
    }

    [[noreturn]] void failSecret(const std::string &what, int line, int column)
    {
        throw TranslationError("SET ROLE: " + what, std::string(), line, column);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

TranslationError::TranslationError(const std::string &kind, std::string token, int line, int column)
    : std::runtime_error(kind + " at line " + std::to_string(line) + ", column "
                         + std::to_string(column) + (token.empty() ? "" : ": " + token)),
      token_(std::move(token)), line_(line), column_(column)
{
}

std::shared_ptr<const Translation> translate(std::string_view oracleSql, const Schema *schema)
{
    {
        // The reader lives only in this scope; other statements go on to the steps below.
        RoleReader role(oracleSql);
        if (role.isSetRole()) {
            // Never cached: the secret stays only as long as the caller keeps it.
            return std::make_shared<const Translation>(role.read());
        }
    }
    if (auto control = readTransactionControl(oracleSql))
        return std::make_shared<const Translation>(std::move(*control));
    Cache &c = cache();
    const std::string key(oracleSql);
    // The entry is copied out under the lock, so the shared_ptr keeps the translation alive even
    // if another thread clears the map.
    Entry cached;
    {
        std::lock_guard lock(c.mutex);
        auto it = c.entries.find(key);
        if (it != c.entries.end())
            cached = it->second;
    }
    // The schema is queried outside the lock; on a mismatch the text is printed again and the new
    // entry replaces the old.
    if (cached.translation && sameTypes(cached.uses, schema))
        return cached.translation;
    std::vector<SchemaUse> uses;
    // If parsing or printing throws, nothing is stored and the cache stays as it was.
    auto translation = std::make_shared<const Translation>(
        printForSqlite(parseStatement(oracleSql), schema, &uses));
    std::lock_guard lock(c.mutex);
    // Clearing everything at the limit keeps memory bounded when many generated texts pass
    // through.
    if (c.entries.size() >= kCacheLimit)
        c.entries.clear();
    c.entries[key] = Entry{translation, std::move(uses)};
    return translation;
}

void checkSyntax(std::string_view oracleSql)
{
    // Only the parse is run; its result is discarded and the cache is not touched.
    parseStatement(oracleSql);
}

void clearCache()
{
    Cache &c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.clear();
}

std::string sqliteObjectName(std::string_view dottedOracleName)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = dottedOracleName.find('.', start);
        // Without a dot the length is npos, which takes the rest of the name.
        const std::string_view part =
            dottedOracleName.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // The separator goes before every part but the first. start > 0 also covers an empty first
        // part: ".X" gives "__X" and "a.b" gives "A__B".
        if (!out.empty() || start > 0)
            out += "__";
        out += upperName(part);
        if (dot == std::string_view::npos)
            return out;
        start = dot + 1;
    }
}

}  // namespace korva::oracle
