#pragma once
// For this layer's tests and benchmarks, which talk to a PostgreSQL server
// through libpq (they link PostgreSQL::PostgreSQL; the layer itself does
// not): the column types of a server's tables as a PostgresCatalog, "?"
// placeholders as libpq's $n, another database of a server's URI, and a
// text of statements cut at separator lines.
#include "platform/oracle/translator/postgres/postgres_schema.h"

#include <libpq-fe.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korva::oracle::libpq {

// The URI with another database: the path of postgresql://.../db?... replaced.
inline std::string withDatabase(const std::string &uri, const std::string &db)
{
    const std::size_t scheme = uri.find("://");
    const std::size_t slash = uri.find('/', scheme + 3);
    const std::size_t query = uri.find('?', scheme + 3);
    const std::size_t end = query == std::string::npos ? uri.size() : query;
    const std::size_t start = slash == std::string::npos || slash > end ? end : slash;
    return uri.substr(0, start) + "/" + db + uri.substr(end);
}

// ? placeholders as $1, $2, ... outside quotes.
inline std::string numbered(const std::string &sql)
{
    std::string out;
    char quote = 0;
    int n = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += "$" + std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// The pieces of `text` between lines that hold only `separator` (a blank
// last piece left out).
inline std::vector<std::string> pieces(const std::string &text, const std::string &separator)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        if (line == separator) {
            out.push_back(current);
            current.clear();
        } else {
            current += line + "\n";
        }
    }
    if (current.find_first_not_of(" \n") != std::string::npos)
        out.push_back(current);
    return out;
}

// Column types read from the server on every question (no cache).
class Catalog : public PostgresCatalog {
public:
    explicit Catalog(PGconn *c) : c_(c) {}
    std::string declaredType(const std::string &table, const std::string &column) const override
    {
        for (const auto &[name, type] : load(table))
            if (name == column)
                return type;
        return std::string();
    }
    std::vector<std::string> columnsOf(const std::string &table) const override
    {
        std::vector<std::string> names;
        for (const auto &[name, type] : load(table))
            names.push_back(name);
        return names;
    }

private:
    std::vector<std::pair<std::string, std::string>> load(const std::string &table) const
    {
        const auto [schema, relation] = schemaAndTable(table);
        const char *params[] = {relation.c_str(), schema.c_str()};
        PGresult *r =
            PQexecParams(c_, kPostgresColumnTypesQuery, 2, nullptr, params, nullptr, nullptr, 0);
        std::vector<std::pair<std::string, std::string>> columns;
        for (int i = 0; i < PQntuples(r); ++i)
            columns.emplace_back(PQgetvalue(r, i, 0), oracleTypeOfPostgres(PQgetvalue(r, i, 1)));
        PQclear(r);
        return columns;
    }

    PGconn *c_;
};

}  // namespace korva::oracle::libpq
