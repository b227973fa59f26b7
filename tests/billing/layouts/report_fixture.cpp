/*
 * Sets up each report test and opens statements for it. SetUp installs the number format and
 * data-layer hooks, opens the database file the fixture names behind "Data_Base", and clears the
 * CHAVE 1 scratch list that setCostObjects fills; TearDown drops that connection. open and
 * openText return queries already open on that name, and columnSum totals a field over an open
 * query.
 */
#include "report_fixture.h"

#include "erpdb/data_layer_hooks.h"
#include "platform/ui/format_settings.h"

namespace korva::billing::testing {

const erpdb::testing::StandInBackend &demo(Backend backend)
{
    return erpdb::testing::sharedStandIn(backend, 300, 7);
}

void ReportTest::SetUp()
{
    // The Brazilian separators the ERP runs with: "1.234,56".
    ui::setFormatSettings(ui::FormatSettings{});
    erpdb::installDataLayerHooks();
    const QString location = databaseFile();
    ASSERT_FALSE(location.isEmpty());
    database = ::korva::testing::dataBaseOn(location);
    // The file is shared by every test, so rows a previous test put in the list are removed.
    exec(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"));
}

void ReportTest::TearDown()
{
    database.reset();
}

ReportFilters ReportTest::demoPeriod() const
{
    ReportFilters f;
    const QDate base = demo(Backend::Sqlite).summary().baseDate;
    // The 200 days up to the demo's base date, taken from the SQLite demo even on the server
    // backend.
    f.inicio = base.addDays(-200);
    f.fim = base;
    return f;
}

std::unique_ptr<data::TQuery> ReportTest::open(Statement statement, const ReportFilters &filters)
{
    auto query = std::make_unique<data::TQuery>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSqlText(statementText(statement));
    bindFilters(*query, filters);
    query->open();
    return query;
}

std::unique_ptr<data::TQuery> ReportTest::openText(const QString &oracleText)
{
    auto query = std::make_unique<data::TQuery>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSqlText(oracleText);
    query->open();
    return query;
}

void ReportTest::setCostObjects(std::initializer_list<int> codes)
{
    // Replaces the list rather than appending to it.
    exec(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"));
    for (int code : codes)
        exec(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, %1)")
                 .arg(code));
}

double columnSum(data::TQuery &query, const QString &field)
{
    double sum = 0;
    // Leaves the query positioned past its last row.
    for (query.first(); !query.eof(); query.next())
        sum += query.fieldByName(field).asFloat();
    return sum;
}

}  // namespace korva::billing::testing
