#pragma once
// Tables of Oracle texts with the rows Oracle returns for them, each run on
// both backends over the tables of translator_semantics_test.cpp. A file
// of cases instantiates TranslatorSemantics with onBothBackends(table).
#include "translator_fixture.h"

#include <ostream>
#include <string>
#include <tuple>

namespace korva::oracle::testing {

struct Case {
    const char *name;
    const char *sql;
    const char *expected;
    // What PostgreSQL answers instead: only ever the refusal of a construct
    // its printer does not do.
    const char *refusedOnPostgres = nullptr;
    // What SQLite answers instead, likewise.
    const char *refusedOnSqlite = nullptr;
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.sql; }
};

class TranslatorSemantics : public ::testing::TestWithParam<std::tuple<Case, Backend>> {};

inline std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, Backend>> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + backendName(std::get<1>(info.param));
}

template <std::size_t N>
auto onBothBackends(const Case (&cases)[N])
{
    return ::testing::Combine(::testing::ValuesIn(cases),
                              ::testing::Values(Backend::Sqlite, Backend::Postgres));
}

}  // namespace korva::oracle::testing
