/*
 * Implements DemoDb over one raw sqlite3 connection. The constructor opens the file and installs
 * the ERP functions and session objects before any query runs. scalar and oracleRows prepare their
 * SQL through the local Statement wrapper, which finalizes it when the method leaves.
 * contentDigest reads every KORVA table cell by cell into one SHA-256 hash. scalar reports
 * failures as "error: ..." text, while the constructor and oracleRows throw std::runtime_error.
 */
#include "demo_db.h"

#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/oracle/translator/translator.h"

#include <QCryptographicHash>
#include <QFile>

#include <stdexcept>

namespace korva::erpdb::testing {

namespace {

// Owns one prepared statement for a single scope. Copying is deleted so the destructor finalizes
// it exactly once. A failed prepare throws the connection's message.
class Statement {
public:
    Statement(sqlite3 *db, const std::string &sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return stmt_; }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

// A NULL column comes back as "", so callers cannot tell it from empty text; oracleRows checks the
// column type first to print "(null)".
std::string columnText(sqlite3_stmt *stmt, int column)
{
    const unsigned char *text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char *>(text) : std::string();
}

}  // namespace

DemoDb::DemoDb(const QString &path)
{
    if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    // Both run on each new connection before it is handed out, so every query the tests send can
    // call the ERP functions.
    registerErpFunctions(db_);
    createSessionObjects(db_);
}

DemoDb::~DemoDb()
{
    sqlite3_close(db_);
}

std::string DemoDb::scalar(const std::string &sql) const
{
    try {
        const Statement stmt(db_, sql);
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW)
            return columnText(stmt.get(), 0);
        if (rc != SQLITE_DONE)
            return "error: " + std::string(sqlite3_errmsg(db_));
        return {};
    } catch (const std::runtime_error &e) {
        return "error: " + std::string(e.what());
    }
}

std::vector<std::string> DemoDb::oracleRows(const std::string &oracleText, const Binds &binds) const
{
    const auto translation = oracle::translate(oracleText);
    if (translation->statements.size() != 1)
        throw std::runtime_error("not one statement");
    const oracle::SqliteStatement &s = translation->statements.front();
    const Statement stmt(db_, s.sql);
    // Binds by position, following the names in the translation's bind list. SQLite numbers
    // parameters from 1, so with binds ["A", "B"], :A goes to index 1 and :B to index 2. A name
    // listed twice is looked up and bound at each of its positions.
    for (std::size_t i = 0; i < s.binds.size(); ++i) {
        const auto value = binds.find(s.binds[i]);
        if (value == binds.end())
            throw std::runtime_error("no value for :" + s.binds[i]);
        const int index = static_cast<int>(i + 1);
        if (const double *number = std::get_if<double>(&value->second))
            sqlite3_bind_double(stmt.get(), index, *number);
        else
            sqlite3_bind_text(stmt.get(), index, std::get<std::string>(value->second).c_str(), -1,
                              SQLITE_TRANSIENT);
    }
    std::vector<std::string> rows;
    int rc;
    // Each row is its column texts joined by '|'. For example, 15, NULL and 'KG' become
    // "15|(null)|KG".
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
            if (c)
                row += '|';
            row += sqlite3_column_type(stmt.get(), c) == SQLITE_NULL ? "(null)"
                                                                     : columnText(stmt.get(), c);
        }
        rows.push_back(std::move(row));
    }
    // A step error ends the loop and throws, and rows already read are dropped. The tests look for
    // the database message, such as ORA-01427, in e.what().
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db_));
    return rows;
}

// Hashes tables in name order and rows in rowid order, so equal content always gives an equal
// digest. Each table name is hashed before its rows, and each cell adds its type code before its
// bytes. That way integer 1 and text "1" differ, and so do NULL and an empty blob. Only tables
// matching KORVA% are read.
QByteArray DemoDb::contentDigest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const Statement tables(
        db_,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'KORVA%' ORDER BY name");
    while (sqlite3_step(tables.get()) == SQLITE_ROW) {
        const std::string table = columnText(tables.get(), 0);
        hash.addData(QByteArray::fromStdString(table));
        const Statement rows(db_, "SELECT * FROM " + table + " ORDER BY rowid");
        while (sqlite3_step(rows.get()) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(rows.get()); ++c) {
                hash.addData(QByteArray::number(sqlite3_column_type(rows.get(), c)));
                hash.addData(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(rows.get(), c)),
                               sqlite3_column_bytes(rows.get(), c)));
            }
        }
    }
    return hash.result();
}

}  // namespace korva::erpdb::testing
