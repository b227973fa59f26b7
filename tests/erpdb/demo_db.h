#pragma once
// A connection to a demo database file for the erpdb tests: scalar queries on
// the base tables, the report's Oracle statements run through the
// translator with named parameters, and a digest of every row.
#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace korva::erpdb::testing {

// Number parameters are floating-point numbers, dates and flags are text.
using BindValue = std::variant<double, std::string>;
using Binds = std::map<std::string, BindValue>;

class DemoDb {
public:
    explicit DemoDb(const QString &path);
    ~DemoDb();
    DemoDb(const DemoDb &) = delete;
    DemoDb &operator=(const DemoDb &) = delete;

    sqlite3 *handle() const { return db_; }

    // First column of the first row as text ("" when there is no row or it
    // is null, "error: ..." when the query fails).
    std::string scalar(const std::string &sql) const;

    // Runs one Oracle query with every bind taken from binds by name; each row
    // is its columns' texts joined by '|', a null as "(null)". Throws
    // std::runtime_error with the database's message when a name has no
    // value or the statement fails.
    std::vector<std::string> oracleRows(const std::string &oracleText, const Binds &binds) const;

    // Every row of the demo's tables, in key order, as one digest.
    QByteArray contentDigest() const;

private:
    sqlite3 *db_ = nullptr;
};

}  // namespace korva::erpdb::testing
