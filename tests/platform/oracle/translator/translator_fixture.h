#pragma once
// An in-memory SQLite connection with the ORA_ functions, on which Oracle
// texts run through translate(): rows come back rendered as text so a test
// compares them with the rows Oracle gives.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/oracle/translator/translator.h"

namespace korva::oracle::testing {

using Value = std::variant<std::monostate, long long, double, std::string>;
using Binds = std::vector<std::pair<std::string, Value>>;

class TranslatorDb {
public:
    TranslatorDb();
    ~TranslatorDb();
    TranslatorDb(const TranslatorDb &) = delete;
    TranslatorDb &operator=(const TranslatorDb &) = delete;

    sqlite3 *handle() const { return db_; }

    // Runs every statement of the translation. Rows of the last statement
    // that returns rows: fields joined by '|', rows by ';'. Integers print
    // as such, reals with 15 significant digits, NULL as "NULL". A failure
    // (translation or SQLite) gives "error: <message>".
    std::string run(const std::string &oracleSql, const Binds &binds = {});

    // The column names SQLite reports for a query.
    std::vector<std::string> columnNames(const std::string &oracleSql);

    // Runs Oracle statements separated by lines holding only "/"; fails the
    // current test on the first error.
    void script(const std::string &oracleStatements);

private:
    sqlite3 *db_ = nullptr;
};

}  // namespace korva::oracle::testing
