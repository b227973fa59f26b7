#pragma once
// A fresh stand-in database for one test: a SQLite file in a temporary
// folder with the schema and the ERP functions.
#include <QTemporaryDir>

#include <sqlite3.h>

#include <optional>
#include <string>

namespace korva::erpdb::testing {

class StandInDb {
public:
    // With schema = false only the functions are registered.
    explicit StandInDb(bool schema = true);
    ~StandInDb();
    StandInDb(const StandInDb &) = delete;
    StandInDb &operator=(const StandInDb &) = delete;

    sqlite3 *db() const { return db_; }
    QString path() const;

    // Runs SQL; the error message when it fails, nothing when it succeeds.
    std::optional<std::string> tryExec(const std::string &sql);
    void exec(const std::string &sql);
    // First column of the first row as text ("NULL" for null, "" when no row).
    std::string scalar(const std::string &sql);

private:
    QTemporaryDir dir_;
    sqlite3 *db_ = nullptr;
};

// Opens another connection to the same file with the ERP functions and its
// own session tables.
sqlite3 *openSecondConnection(const QString &path);

}  // namespace korva::erpdb::testing
