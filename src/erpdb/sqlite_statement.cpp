/*
 * Wraps sqlite3's prepare, bind, step and column calls in SqliteStatement, and turns each failing
 * return code it checks into an ErpError carrying SQLite's message, read through lastError. A
 * statement is prepared once in the constructor, then bound, stepped with step() or run(), read
 * through the column accessors while a row is current, and reset for reuse; the destructor
 * finalises it. exec() runs unbound SQL text directly.
 */
#include "erpdb/sqlite_statement.h"

namespace korva::erpdb {

std::string lastError(sqlite3 *db)
{
    const char *msg = sqlite3_errmsg(db);
    // Falls back to a fixed text when SQLite gives no message, so an ErpError built from it always
    // has some text.
    return msg ? msg : "unknown SQLite error";
}

SqliteStatement::SqliteStatement(sqlite3 *db, std::string_view sql) : db_(db)
{
    // The view's size is passed, so sql need not be null-terminated; only the first statement is
    // prepared, since the tail pointer is discarded. A failed prepare throws from the constructor,
    // so the destructor never runs for it.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr)
        != SQLITE_OK)
        throw ErpError(lastError(db));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(stmt_, index);
}

void SqliteStatement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::bind(int index, double value)
{
    sqlite3_bind_double(stmt_, index, value);
}

void SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text now, so the caller's buffer may go away before
    // step().
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int index, const void *data, int size)
{
    sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is copied first. The statement is then reset so it can be stepped again after
    // the caller catches the ErpError.
    const std::string message = lastError(db_);
    sqlite3_reset(stmt_);
    throw ErpError(message);
}

void SqliteStatement::run()
{
    // Rows are discarded. If a step fails, step() has already reset the statement and the
    // exception skips the reset below.
    while (step()) {}
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bound values; clearing them makes every parameter NULL again until it is
    // rebound.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const
{
    const auto *text = sqlite3_column_text(stmt_, column);
    // A NULL column gives an empty string, so use columnIsNull to tell NULL from ''. The byte
    // count is read after the text pointer and used as the length, so embedded zero bytes are
    // kept.
    return text ? std::string(reinterpret_cast<const char *>(text),
                              sqlite3_column_bytes(stmt_, column))
                : std::string();
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

void exec(sqlite3 *db, std::string_view sql)
{
    char *error = nullptr;
    const std::string text(sql);
    // sqlite3_exec runs each statement in the text in turn and stops at the first failure.
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite's own error text is preferred. It is freed before the throw, so it does not leak.
        const std::string message = error ? error : lastError(db);
        sqlite3_free(error);
        throw ErpError(message);
    }
}

}  // namespace korva::erpdb
