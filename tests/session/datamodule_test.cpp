/*
 * Exercises the session data module through SessionTest, whose module, db, exec, scalar and
 * makeModule come from the shared fixture. Most tests change what the module will connect with and
 * then trigger the connect through a session query such as EmpresaAtual or UsuarioAtual, so the
 * connect and its after-connect steps run inside that call. Giving Database1 a host handle
 * replaces that connect entirely. The localizer cases build their own module over a temporary
 * folder passed as the host's directory.
 */
#include "session_fixture.h"

#include "platform/data/database_error.h"
#include "session/session_queries.h"

#include <QFile>
#include <QSqlDatabase>

#include <cstring>

namespace korva::testing {
namespace {

using session::TDataModule_Library;

struct DefaultCompanyCase {
    const char *name;
    const char *line;  // nullptr: no DEFAULT COMPANY line
    int expected;
};

class DefaultCompanyTest : public SessionTest,
                           public ::testing::WithParamInterface<DefaultCompanyCase> {};

TEST_P(DefaultCompanyTest, StandAloneConnectSetsTheCompany)
{
    // Replaces only the DEFAULT COMPANY line and keeps the fixture's other connect parameters.
    QStringList params = module->Database1->params();
    params.removeIf(
        [](const QString &l) { return l.startsWith(QLatin1String("DEFAULT COMPANY")); });
    if (GetParam().line)
        params << QString::fromUtf8(GetParam().line);
    module->Database1->setParams(params);
    // EmpresaAtual opens the connection, so the new params take effect here; a value that is not a
    // number, an empty value, or no line at all gives company 1.
    EXPECT_EQ(session::EmpresaAtual().toInt(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, DefaultCompanyTest,
                         ::testing::Values(DefaultCompanyCase{"twelve", "DEFAULT COMPANY=12", 12},
                                           DefaultCompanyCase{"not_a_number",
                                                              "DEFAULT COMPANY=doze", 1},
                                           DefaultCompanyCase{"empty", "DEFAULT COMPANY=", 1},
                                           DefaultCompanyCase{"missing", nullptr, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, StandAloneConnectEnablesTheRoleAndTheSessionFormats)
{
    // After SET_NLS_PARAMETERS text reaches NUMBER with a decimal comma.
    exec(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, '2,5')"));
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 9")).toDouble(),
        2.5);
}

TEST_F(SessionTest, WrongRolePasswordFailsWithOraclesMessageAndNoSecret)
{
    const QString wrong = QStringLiteral("WRONGPASSWORD123");
    // makeModule builds a module that will connect with the given role password; nothing connects
    // until the first session query.
    module = makeModule(wrong);
    try {
        session::EmpresaAtual();
        FAIL() << "the connection opened with a wrong role password";
    } catch (const data::DatabaseError &e) {
        // The database's own error is passed through, but the password must not appear in it.
        EXPECT_TRUE(e.message().contains(QLatin1String("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(wrong));
    }
    // A failed after-connect step leaves Database1 disconnected.
    EXPECT_FALSE(module->Database1->connected());
}

TEST_F(SessionTest, RolePasswordThatIsNotPlainIsRefusedBeforeAnyStatement)
{
    // A value with ';' and a second statement after it.
    const QString injected = QStringLiteral("X; DROP TABLE KORVA.CLAUSULA_IN");
    module = makeModule(injected);
    try {
        session::UsuarioAtual();
        FAIL() << "a role password with SQL in it was used";
    } catch (const data::DatabaseError &e) {
        // The refusal does not echo the value it refused.
        EXPECT_FALSE(e.message().contains(injected));
    }
}

TEST_F(SessionTest, AdoptingAHostConnectionRunsNoAfterConnectStep)
{
    // The host prepared its session with company 7; the module's own role
    // password setting is wrong, so any after-connect step would fail.
    QSqlDatabase host = data::openSqliteConnection(QStringLiteral("adopt_host"), db.file());
    {
        data::TDatabase hostDb;
        KorvaHostHandle handle{KORVA_HOST_HANDLE_MAGIC, KORVA_HOST_HANDLE_VERSION, {}};
        std::strcpy(handle.connectionName, "adopt_host");
        hostDb.setHandle(&handle);
        data::TQuery q;
        q.setDatabase(&hostDb);
        q.setSqlText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(7); END;"));
        q.execSQL();

        module = makeModule(QStringLiteral("WRONGPASSWORD123"));
        // setHandle makes Database1 use the host's connection; reading back company 7 shows the
        // host's session state is kept, and the wrong role password is never tried.
        module->Database1->setHandle(&handle);
        EXPECT_EQ(session::EmpresaAtual().toInt(), 7);
        // The module is dropped inside the block, before handle goes out of scope, because
        // Database1 was given its address.
        module.reset();
    }
    // Same teardown order as LibraryTest: drop every copy of the connection, then remove it by
    // name.
    host.close();
    host = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("adopt_host"));
}

TEST_F(SessionTest, SetEmpresaMakesTheCompanyCurrent)
{
    module->SetEmpresa(2);
    EXPECT_EQ(session::EmpresaAtual().toInt(), 2);
}

TEST_F(SessionTest, DesignTimeParametersComeFromSettings)
{
    session::ConnectionSettings s = fixtureSettings(db.file(), QString::fromLatin1(kRolePassword));
    s.serverName = QStringLiteral("ERPDEV");
    s.userName = QStringLiteral("korva_app");
    s.password = QStringLiteral("from-the-settings");
    const QStringList params = session::designTimeParams(s);
    // The list has at least 21 lines in a fixed order: SERVER NAME first, USER NAME, PASSWORD and
    // DEFAULT COMPANY at indices 18 to 20, and DATABASE NAME last; DEFAULT COMPANY comes out as 1
    // here.
    ASSERT_GE(params.size(), 21);
    EXPECT_EQ(params.first(), QStringLiteral("SERVER NAME=ERPDEV"));
    EXPECT_EQ(params[18], QStringLiteral("USER NAME=korva_app"));
    EXPECT_EQ(params[19], QStringLiteral("PASSWORD=from-the-settings"));
    EXPECT_EQ(params[20], QStringLiteral("DEFAULT COMPANY=1"));
    EXPECT_EQ(params.last(), QStringLiteral("DATABASE NAME=") + db.file());
}

// traducaodevexpress.ini beside the host executable.
const char kFolder[] = "";  // content: a folder of that name instead of a file

// constructs false means the module's constructor must throw LocalizerError; active and text are
// checked only when it constructs.
struct LocalizerCase {
    const char *name;
    const char *content;  // nullptr: no file; kFolder: a folder
    bool constructs;
    bool active;
    const char *text;  // what "cxSFilterBoxCaption" gives
};

class LocalizerTest : public ::testing::TestWithParam<LocalizerCase> {};

TEST_P(LocalizerTest, LoadsTheSecondLanguageOfTheFile)
{
    StandInDatabase db;
    QTemporaryDir host;
    const LocalizerCase &c = GetParam();
    // kFolder is matched by address, not by content, which is what tells it apart from a real file
    // text.
    if (c.content == kFolder) {
        ASSERT_TRUE(QDir(host.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
    } else if (c.content) {
        QFile f(host.filePath(QStringLiteral("traducaodevexpress.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    }
    const auto settings = fixtureSettings(db.file(), QString::fromLatin1(kRolePassword));
    if (!c.constructs) {
        // An unreadable or malformed file makes construction fail with LocalizerError, so no
        // module exists to check.
        EXPECT_THROW(TDataModule_Library(settings, nullptr, host.path()), session::LocalizerError);
        return;
    }
    TDataModule_Library module(settings, nullptr, host.path());
    EXPECT_EQ(module.cxLocalizer.active(), c.active);
    EXPECT_EQ(
        module.cxLocalizer.text(QStringLiteral("cxSFilterBoxCaption"), QStringLiteral("built-in")),
        QString::fromUtf8(c.text));
}

// Only a file with two sections turns the localizer on, and then the second section's text is
// used; one section, or none, leaves it off and returns the caller's default. An unclosed bracket
// or a key before any section is an error.
INSTANTIATE_TEST_SUITE_P(
    Files, LocalizerTest,
    ::testing::Values(
        LocalizerCase{"no_file", nullptr, true, false, "built-in"},
        LocalizerCase{"two_languages",
                      "[English]\ncxSFilterBoxCaption=Filter\n; comment\n[Português]\n"
                      "cxSFilterBoxCaption=Filtro\n",
                      true, true, "Filtro"},
        LocalizerCase{"one_language", "[English]\ncxSFilterBoxCaption=Filter\n", true, false,
                      "built-in"},
        LocalizerCase{"no_language", "; only a comment\n", true, false, "built-in"},
        LocalizerCase{"unreadable", kFolder, false, false, ""},
        LocalizerCase{"malformed", "[English\ncxSFilterBoxCaption=Filter\n", false, false, ""},
        LocalizerCase{"text_outside_section", "cxSFilterBoxCaption=Filter\n", false, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korva::testing
