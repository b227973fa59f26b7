#include "run_fixture.h"

#include "erpdb/data_layer_hooks.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/language.h"
#include "billing/layouts/report_statements.h"

namespace korva::billing::testing {

namespace {

// The demo on the backend, with the two extra cost objects.
const erpdb::testing::StandInBackend &demo(Backend backend)
{
    return erpdb::testing::sharedStandIn(backend, 300, 7, [](const QString &location) {
        auto db = ::korva::testing::dataBaseOn(location, QStringLiteral("korva_run_demo"));
        for (const QString &sql :
             {QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) "
                             "VALUES (15, 'Logística')"),
              QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) "
                             "VALUES (%1, 'Fora da faixa')")
                  .arg(kHugeCostObject)}) {
            // Each INSERT gets a fresh query bound to db. execSQL is used because the statements
            // return no rows.
            data::TQuery q;
            q.setDatabase(db.get());
            q.setSqlText(sql);
            q.execSQL();
        }
    });
}

QDate baseDate()
{
    // The date always comes from the SQLite demo, whatever backend() returns. demoRequest
    // therefore builds the same window on both backends.
    return demo(Backend::Sqlite).summary().baseDate;
}

}  // namespace

void RunTest::SetUp()
{
    // Both are process-wide settings. Resetting them here keeps a format or language set by an
    // earlier test from changing how this run formats numbers or picks captions.
    ui::setFormatSettings(ui::FormatSettings{});
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    // The hooks go in before the database is opened below.
    erpdb::installDataLayerHooks();
    const QString location = demo(backend()).location();
    ASSERT_FALSE(location.isEmpty());
    database = ::korva::testing::dataBaseOn(location);
    database->open();
    useUser("KORVA");
    // Session company 1 must be set before the company query opens, because that query and the run
    // read data under it.
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    // Rows under key 1 left by an earlier test would otherwise show up in scratchCodes() and in
    // the run's filters.
    exec(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"));
    empresa = std::make_unique<data::TQuery>();
    // The query finds its database by the connection name, so it depends on the "Data_Base"
    // database opened above.
    empresa->setDatabaseName(QStringLiteral("Data_Base"));
    empresa->setSqlText(statementText(Statement::Empresa));
    empresa->open();
    owner = std::make_unique<QWidget>();
    // The run is given *empresa, so empresa must stay alive while run exists; TearDown frees run
    // first.
    run = std::make_unique<BillingRun>(owner.get(), *empresa);
    prompter = std::make_unique<ui::ScriptedPrompterScope>();
}

void RunTest::TearDown()
{
    // The order is the reverse of creation: prompter, then run, then the widget and query the run
    // was built on, and the database last.
    prompter.reset();
    run.reset();
    owner.reset();
    empresa.reset();
    database.reset();
}

void RunTest::useUser(const char *user)
{
    erpdb::testing::setSessionUser(*database, QString::fromLatin1(user));
}

RunRequest RunTest::demoRequest() const
{
    RunRequest r;
    // The window is the 41 days from base-40 through base, both ends included. periodo is the two
    // dates in dd/MM/yyyy joined by " a ".
    r.filters.inicio = baseDate().addDays(-40);
    r.filters.fim = baseDate();
    r.periodo = r.filters.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                + r.filters.fim.toString(QStringLiteral("dd/MM/yyyy"));
    return r;
}

std::vector<qint64> RunTest::scratchCodes()
{
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(
        QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO"));
    q.open();
    std::vector<qint64> codes;
    // With no rows under key 1, first() leaves eof() true and the result is empty. asInteger feeds
    // a qint64, so a value past 32 bits such as kHugeCostObject fits the vector type.
    for (q.first(); !q.eof(); q.next())
        codes.push_back(q.fields(0).asInteger());
    return codes;
}

bool RunTest::runToPdf(const RunRequest &request, const QString &name)
{
    // The PDF target is set on the run before execute; the device passed is still Screen. The
    // result is execute's own return value.
    run->setPdfOutput(file(name));
    return run->execute(request, RunDevice::Screen);
}

}  // namespace korva::billing::testing
