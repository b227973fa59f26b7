/*
 * Gives each test its own SQLite file in a fresh temporary folder, opened with the ERP functions
 * registered and, unless schema is false, the schema created. Tests run SQL through tryExec, which
 * returns the error text, exec, which throws it, or scalar, which reads one value as text.
 * openSecondConnection opens the same file on another handle so tests can compare state held per
 * connection.
 */
#include "erpdb_fixture.h"

#include "erpdb/packages.h"
#include "erpdb/schema.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva::erpdb::testing {

StandInDb::StandInDb(bool schema)
{
    // path() points inside dir_, so the folder must exist before the file can be opened.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    if (sqlite3_open(QFile::encodeName(path()).constData(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open the test database");
    if (registerErpFunctions(db_) != SQLITE_OK)
        throw std::runtime_error("cannot register the ERP functions");
    if (schema)
        createSchema(db_);
}

StandInDb::~StandInDb()
{
    // This runs before dir_ is destroyed, because members are destroyed after the destructor body,
    // so the file is closed before the temporary folder is removed.
    sqlite3_close(db_);
}

QString StandInDb::path() const
{
    return dir_.filePath(QStringLiteral("erp.db"));
}

std::optional<std::string> StandInDb::tryExec(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return std::nullopt;
    std::string message = error ? error : "error";
    sqlite3_free(error);
    return message;
}

void StandInDb::exec(const std::string &sql)
{
    const auto error = tryExec(sql);
    if (error)
        throw std::runtime_error(*error + " in: " + sql);
}

std::string StandInDb::scalar(const std::string &sql)
{
    sqlite3_stmt *stmt = nullptr;
    // sqlite3_prepare_v2 compiles only the first statement of sql, and any later ones are ignored;
    // only one step is taken, so rows after the first are dropped.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    std::string value;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto *text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char *>(text) : "NULL";
    } else if (rc != SQLITE_DONE) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        throw std::runtime_error(message + " in: " + sql);
    }
    sqlite3_finalize(stmt);
    return value;
}

sqlite3 *openSecondConnection(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK
        || registerErpFunctions(db) != SQLITE_OK)
        throw std::runtime_error("cannot open a second connection");
    // The caller owns the returned handle and must close it with sqlite3_close.
    createSessionObjects(db);
    return db;
}

}  // namespace korva::erpdb::testing
