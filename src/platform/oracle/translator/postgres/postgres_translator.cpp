/*
 * Translates Oracle SQL for PostgreSQL and caches each result under its text and bind types. SET
 * ROLE and transaction control skip the cache. Any other statement is looked up first. A hit is
 * reused only if every schema lookup made while printing it still gives the same answer. On a miss
 * the statement is parsed and printed through a RecordingSchema, which notes each lookup. The
 * translation is then stored together with those lookups.
 */
#include "platform/oracle/translator/postgres/postgres_translator.h"

#include "platform/oracle/translator/internal/parser.h"
#include "platform/oracle/translator/internal/transaction_control.h"
#include "platform/oracle/translator/postgres/internal/postgres_printer.h"
#include "platform/oracle/translator/postgres/postgres_schema.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace korva::oracle {
namespace {

constexpr std::size_t kCacheLimit = 4096;

// One schema lookup made while printing. An empty column marks a columnsOf call, and then declared
// holds the column names joined with a comma after each one.
struct Use {
    std::string table;
    std::string column;
    std::string declared;
};

// Passes lookups to the real schema and notes each one, so a cached
// translation is reused only where the columns have the same types.
class RecordingSchema : public PostgresCatalog {
public:
    RecordingSchema(const Schema *inner, std::vector<Use> &uses) : inner_(inner), uses_(uses) {}
    std::vector<std::string> columnsOf(const std::string &table) const override
    {
        // Column order comes only from a PostgresCatalog; any other Schema, or none, yields an
        // empty list, and that empty result is still recorded.
        const auto *catalog = dynamic_cast<const PostgresCatalog *>(inner_);
        std::vector<std::string> columns =
            catalog ? catalog->columnsOf(table) : std::vector<std::string>();
        std::string all;
        for (const std::string &c : columns)
            all += c + ",";
        uses_.push_back({table, "", all});
        return columns;
    }
    std::string declaredType(const std::string &table, const std::string &column) const override
    {
        std::string d = inner_ ? inner_->declaredType(table, column) : std::string();
        uses_.push_back({table, column, d});
        return d;
    }

private:
    const Schema *inner_;
    std::vector<Use> &uses_;
};

struct Entry {
    std::shared_ptr<const Translation> translation;
    std::vector<Use> uses;
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

// The NUL byte keeps the SQL apart from the bind list. The std::map iterates in name order, so
// equal bind sets always build the same key.
std::string keyOf(std::string_view sql, const BindTypes &binds)
{
    std::string key(sql);
    key += '\0';
    for (const auto &[name, type] : binds)
        key += name + "=" + std::to_string(static_cast<int>(type)) + ";";
    return key;
}

// Replays each recorded lookup against the current schema. A columnsOf record is checked through a
// RecordingSchema, which always appends exactly one Use, so front() holds the fresh comma-joined
// list to compare.
bool sameTypes(const std::vector<Use> &uses, const Schema *schema)
{
    std::vector<Use> again;
    const RecordingSchema recording(schema, again);
    return std::all_of(uses.begin(), uses.end(), [&](const Use &u) {
        if (!u.column.empty())
            return (schema ? schema->declaredType(u.table, u.column) : std::string()) == u.declared;
        again.clear();
        recording.columnsOf(u.table);
        return again.front().declared == u.declared;
    });
}

// SET ROLE is read by translate()'s own reader, which never quotes the secret.
bool isSetRole(std::string_view sql)
{
    std::size_t i = 0;
    const auto skip = [&] {
        for (;;) {
            while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
                ++i;
            if (sql.substr(i, 2) == "--") {
                while (i < sql.size() && sql[i] != '\n')
                    ++i;
            } else if (sql.substr(i, 2) == "/*") {
                const std::size_t end = sql.find("*/", i + 2);
                i = end == std::string_view::npos ? sql.size() : end + 2;
            } else {
                return;
            }
        }
    };
    const auto word = [&](const char *w) {
        skip();
        const std::size_t n = std::char_traits<char>::length(w);
        // Each letter is compared upper-cased, so the caller passes upper-case words. The check
        // after the loop rejects a longer identifier such as ROLES or SET_X.
        if (sql.size() - i < n)
            return false;
        for (std::size_t k = 0; k < n; ++k)
            if (std::toupper(static_cast<unsigned char>(sql[i + k])) != w[k])
                return false;
        if (i + n < sql.size()
            && (std::isalnum(static_cast<unsigned char>(sql[i + n])) || sql[i + n] == '_'))
            return false;
        i += n;
        return true;
    };
    return word("SET") && word("ROLE");
}

}  // namespace

std::shared_ptr<const Translation>
translateForPostgres(std::string_view oracleSql, const Schema *schema, const BindTypes &binds)
{
    if (isSetRole(oracleSql))
        return translate(oracleSql);
    if (auto control = readTransactionControl(oracleSql))
        return std::make_shared<const Translation>(std::move(*control));
    // Lookup and store take the lock separately, so two threads may translate the same statement,
    // and the later store replaces the earlier one.
    const std::string key = keyOf(oracleSql, binds);
    {
        std::lock_guard lock(cache().mutex);
        const auto it = cache().entries.find(key);
        if (it != cache().entries.end() && sameTypes(it->second.uses, schema))
            return it->second.translation;
    }
    std::vector<Use> uses;
    const RecordingSchema recording(schema, uses);
    const ast::Statement statement = parseStatement(oracleSql);
    auto translation = std::make_shared<const Translation>(
        printForPostgres(statement, schema ? &recording : nullptr, binds));
    std::lock_guard lock(cache().mutex);
    // When the cache is full it is emptied whole rather than trimmed, so its size never passes
    // kCacheLimit.
    if (cache().entries.size() >= kCacheLimit)
        cache().entries.clear();
    cache().entries[key] = Entry{translation, std::move(uses)};
    return translation;
}

}  // namespace korva::oracle
