#pragma once
// One prepared INSERT reused for every row of a table during demo generation.
#include "erpdb/sqlite_statement.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace korva::erpdb {

class DemoInserter {
public:
    // table is the SQLite name (KORVA_VEN__PEDIDO); columns separated by ", ".
    DemoInserter(sqlite3 *db, const std::string &table, const std::string &columns, int count)
        : statement_(db, "INSERT INTO " + table + " (" + columns + ") VALUES ("
                             + placeholders(count) + ")")
    {
    }

    template <typename... Values>
    void row(const Values &...values)
    {
        int index = 1;
        (bindOne(index++, values), ...);
        statement_.run();
    }

private:
    static std::string placeholders(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += i ? ", ?" : "?";
        return text;
    }

    void bindOne(int i, int v) { statement_.bind(i, static_cast<std::int64_t>(v)); }
    void bindOne(int i, long long v) { statement_.bind(i, static_cast<std::int64_t>(v)); }
    void bindOne(int i, double v) { statement_.bind(i, v); }
    void bindOne(int i, const char *v) { statement_.bind(i, std::string_view(v)); }
    void bindOne(int i, const std::string &v) { statement_.bind(i, std::string_view(v)); }
    void bindOne(int i, std::nullopt_t) { statement_.bindNull(i); }
    void bindOne(int i, const QByteArray &v)
    {
        statement_.bindBlob(i, v.constData(), static_cast<int>(v.size()));
    }
    // Not inlined: GCC's -O3 flow analysis reports a disengaged optional's
    // storage as read when this is inlined into a row() call.
    template <typename T>
    [[gnu::noinline]] void bindOne(int i, const std::optional<T> &v)
    {
        if (v.has_value())
            bindOne(i, *v);
        else
            statement_.bindNull(i);
    }

    SqliteStatement statement_;
};

}  // namespace korva::erpdb
