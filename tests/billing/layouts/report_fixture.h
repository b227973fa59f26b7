#pragma once
// The report's tests run on a demo database built once per test program
// (erpdb's generator at a small scale) behind "Data_Base", through the data
// layer as the report form runs them; the suites whose subject is the data
// run on both backends (a SQLite file, the test server), with the same
// expected results.
#include "erpdb/demo_generator.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "billing/layouts/report_filters.h"
#include "billing/layouts/report_statements.h"

#include "../../support/demo_database.h"
#include "../../support/stand_in_backend.h"

#include <gtest/gtest.h>

#include <memory>

namespace korva::billing::testing {

// Statements on "Data_Base" (tests/support/demo_database.h).
using ::korva::testing::exec;
using ::korva::testing::scalar;

using ::korva::erpdb::testing::Backend;

// The demo on the backend, built on first use and removed when the program
// ends. The server's demo holds the same rows as the file's, so the totals
// computed from the file (base_totals.h) hold for both.
const erpdb::testing::StandInBackend &demo(Backend backend);
inline const QString &demoFilePath()
{
    return demo(Backend::Sqlite).location();
}

// A small database of hand-made orders, one per case of the edge-case table
// (edge_fixture.cpp), built on first use.
const QString &edgeFixtureFile();

class ReportTest : public ::testing::Test {
protected:
    virtual Backend backend() const { return Backend::Sqlite; }
    // The database behind "Data_Base": the backend's demo unless overridden.
    virtual QString databaseFile() const { return demo(backend()).location(); }
    void SetUp() override;
    void TearDown() override;

    // Filters over the whole demo period, every code 0.
    ReportFilters demoPeriod() const;

    // Opens `statement` with the filters bound and returns the open query.
    std::unique_ptr<data::TQuery> open(Statement statement, const ReportFilters &filters);
    std::unique_ptr<data::TQuery> openText(const QString &oracleText);
    // The scratch list under CHAVE 1.
    void setCostObjects(std::initializer_list<int> codes);

    std::unique_ptr<data::TDatabase> database;
};

// A fixture of the report's run on either backend, the backend the test's
// parameter.
template <class Fixture>
class OnEitherBackend : public Fixture, public ::testing::WithParamInterface<Backend> {
protected:
    Backend backend() const override { return this->GetParam(); }
};

// Sum of a numeric column over every row of an open query.
double columnSum(data::TQuery &query, const QString &field);

}  // namespace korva::billing::testing
