#pragma once
// A fresh in-memory SQLite connection with the ORA_ functions registered,
// and eval() that runs "SELECT <expression>" and describes the one value it
// returns with its SQLite type: "i:5", "r:2.5", "t:abc", "NULL", or
// "err:<message>" when the statement fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/oracle/functions/functions.h"

namespace korva::oracle::testing {

struct Case {
    const char *expression;
    const char *expected;
};

class OracleFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_EQ(registerFunctions(db_), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    // The settings KORVA.SET_NLS_PARAMETERS gives the library's sessions.
    void useBrazilianSession()
    {
        SessionSettings *s = sessionSettings(db_);
        ASSERT_NE(s, nullptr);
        s->dateFormat = "DD/MM/YYYY";
        s->decimalSeparator = ',';
        s->groupSeparator = '.';
    }

    std::string query(const std::string &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("err:") + sqlite3_errmsg(db_);
        std::string out;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            out = describe(stmt, 0);
        else if (rc == SQLITE_DONE)
            out = "no row";
        else
            out = std::string("err:") + sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return out;
    }

    std::string eval(const std::string &expression) { return query("SELECT " + expression); }

    void exec(const std::string &sql)
    {
        char *error = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    }

    void expectAll(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
    }

    static std::string describe(sqlite3_stmt *stmt, int column)
    {
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_INTEGER:
            return "i:" + std::to_string(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "r:%.15g", sqlite3_column_double(stmt, column));
            return buf;
        }
        default:
            return std::string("t:")
                   + reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        }
    }

    sqlite3 *db_ = nullptr;
};

// One row of a table of expressions, each run as a test of its own.
enum class Session { Default, Brazilian };

struct FunctionCase {
    const char *expression;
    const char *expected;  // as eval() describes the value
    Session session = Session::Default;
    friend void PrintTo(const FunctionCase &c, std::ostream *os) { *os << c.expression; }
};

class FunctionValues : public OracleFunctionsTest,
                       public ::testing::WithParamInterface<FunctionCase> {};

// The expression's letters and digits, '_' for the rest, and the row number.
inline std::string functionCaseName(const ::testing::TestParamInfo<FunctionCase> &info)
{
    std::string name;
    for (const char *p = info.param.expression; *p && name.size() < 60; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (!name.empty() && name.back() != '_')
        name += '_';
    return name + std::to_string(info.index);
}

}  // namespace korva::oracle::testing
