#pragma once
// Thin RAII helpers over the sqlite3 C API used by the stand-in: a prepared
// statement that finalises itself, and exec() that turns a failure into an
// ErpError carrying SQLite's message.
#include "erpdb/erp_error.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace korva::erpdb {

class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds are 1-based, as in SQLite.
    void bindNull(int index);
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    void bindBlob(int index, const void *data, int size);

    // Runs one step; true while a row is available.
    bool step();
    // Steps to the end, then resets and clears the binds for the next use.
    void run();
    void reset();

    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;

    sqlite3_stmt *handle() const { return stmt_; }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// Runs one or more statements without binds; throws ErpError on failure.
void exec(sqlite3 *db, std::string_view sql);

// SQLite's last error message on db, as text.
std::string lastError(sqlite3 *db);

}  // namespace korva::erpdb
