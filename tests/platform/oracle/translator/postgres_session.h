#pragma once
// A fresh database on the PostgreSQL test server (KORVA_TEST_PG, which
// scripts/test.sh exports) with the korva_ora functions, reached through
// libpq, on which Oracle texts run through translateForPostgres(). The
// database is a copy of a template that holds the functions (made once per
// version of them, under an advisory lock) and is dropped at the end.
// Without KORVA_TEST_PG the test fails: the PostgreSQL cases never skip.
#include "translator_fixture.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace korva::oracle::testing {

class PostgresSession {
public:
    // icuLocale: the database sorts text under ICU's collation of that
    // locale (say "en-US") instead of the server's.
    explicit PostgresSession(const std::string &icuLocale = {});
    ~PostgresSession();
    PostgresSession(const PostgresSession &) = delete;
    PostgresSession &operator=(const PostgresSession &) = delete;

    // As TranslatorDb::run.
    std::string run(const std::string &oracleSql, const Binds &binds);
    std::vector<std::string> columnNames(const std::string &oracleSql);
    // Runs PostgreSQL text as it is; the error message, or "" on success.
    std::string exec(const std::string &sql);

private:
    PGconn *conn_ = nullptr;
    std::string admin_;  // the server's URI
    std::string name_;   // this session's database
};

}  // namespace korva::oracle::testing
