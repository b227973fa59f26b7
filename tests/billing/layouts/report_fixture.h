#pragma once
// The report's tests run on a demo database built once per test program
// (erpdb's generator at a small scale) behind "Data_Base", through the data
// layer as the report form runs them.
#include "erpdb/demo_generator.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "billing/layouts/report_filters.h"
#include "billing/layouts/report_statements.h"

#include "../../support/demo_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace korva::billing::testing {

// Statements on "Data_Base" (tests/support/demo_database.h).
using ::korva::testing::exec;
using ::korva::testing::scalar;

// The demo file, built on first use and removed when the program ends.
struct DemoFile {
    QString path;
    erpdb::DemoSummary summary;
};
const DemoFile &demoFile();

// A small database of hand-made orders, one per case of the edge-case table
// (edge_fixture.cpp), built on first use.
const QString &edgeFixtureFile();

class ReportTest : public ::testing::Test {
protected:
    // The database file behind "Data_Base": the demo unless overridden.
    virtual QString databaseFile() const { return demoFile().path; }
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

// Sum of a numeric column over every row of an open query.
double columnSum(data::TQuery &query, const QString &field);

}  // namespace korva::billing::testing
