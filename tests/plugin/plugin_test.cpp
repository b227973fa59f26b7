// The library's life in-process: load, DBSync, the report display with its
// clock check, LibExit and unload, on a stand-in database that a test host
// connection holds.
#include "../session/stand_in.h"

#include "plugin/internal/plugin.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/NumEdit.h"
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"
#include "platform/ui/scripted_prompter.h"
#include "billing/form/U_RFaturamentoAgente.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_Erro.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace korva::testing {
namespace {

namespace lib = korva::plugin;

// Each test starts with the library loaded and a host connection named library_host open on db's
// file. The library learns of that connection only through handle, and TearDown undoes these steps
// in reverse order.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host's named connection is opened before its name goes into handle, so DBSync finds
        // a live connection when it resolves the name; DBSyncRefusesAHandleItCannotUse shows that
        // an unknown name is refused.
        host = data::openSqliteConnection(QStringLiteral("library_host"), db.file());
        // connectionName is a fixed char array and this name fits with its terminator; a name
        // filled to the end with no terminator is one of the refused handles.
        std::strcpy(handle.connectionName, "library_host");
        // hostDb runs on the same handle that is later passed to DBSync, so hostExec and hostCount
        // work in the host's session and see what the library leaves there.
        hostDb.setHandle(&handle);
        // Loading creates the library's globals before any DBSync; the first test checks each of
        // them.
        lib::load();
    }
    void TearDown() override
    {
        // Unload comes first, while the host connection it may have adopted is still open.
        lib::unload();
        hostDb.setHandle(nullptr);
        host.close();
        // Qt warns if removeDatabase runs while a QSqlDatabase copy of the connection still
        // exists, so the member is emptied first.
        host = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("library_host"));
    }
    // Runs a statement that returns no rows, in the host's session.
    void hostExec(const QString &sql)
    {
        data::TQuery q;
        q.setDatabase(&hostDb);
        q.setSqlText(sql);
        q.execSQL();
    }
    // Returns the first column of the first row as an integer; the tests pass only COUNT(*)
    // queries.
    int hostCount(const QString &sql)
    {
        data::TQuery q;
        q.setDatabase(&hostDb);
        q.setSqlText(sql);
        q.open();
        return static_cast<int>(q.fields(0).asInteger());
    }
    // Rows in korva.korva_session become DBSync's host parameters: a row named '*BDE*USER NAME'
    // with value ANA comes back as USER NAME=ANA in Database1's params. order fills n_value; two
    // rows given orders 1 and 2 come back in that order.
    void addSessionRow(const QString &name, const QString &value, int order)
    {
        hostExec(
            QStringLiteral(
                "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('%1', '%2', %3)")
                .arg(name, value)
                .arg(order));
    }

    // The database file shared by the host connection and the library.
    StandInDatabase db;
    QSqlDatabase host;
    // Magic and version start valid; SetUp copies the connection name in.
    KorvaHostHandle handle{KORVA_HOST_HANDLE_MAGIC, KORVA_HOST_HANDLE_VERSION, {}};
    data::TDatabase hostDb;
    // Scripts the answers to modal dialogs and messages and records what was shown, so no test
    // waits on a real window.
    ui::ScriptedPrompterScope prompter;
};

TEST_F(LibraryTest, LoadCreatesTheGlobalsAndLibExitFreesThem)
{
    EXPECT_TRUE(lib::F_Erro);
    ASSERT_TRUE(lib::DataModule_Library);
    EXPECT_EQ(lib::DataModule_Library->Database1->databaseName(), QStringLiteral("Data_Base"));
    EXPECT_TRUE(qobject_cast<lookup::TF_PesquisaGlobal *>(lib::F_PesquisaGlobal.data()));
    EXPECT_TRUE(qobject_cast<lookup::TF_PesquisaGlobal2 *>(lib::F_PesquisaGlobal2.data()));
    EXPECT_TRUE(qobject_cast<lookup::TF_PesquisaGlobal5 *>(lib::F_PesquisaGlobal5.data()));
    EXPECT_TRUE(
        qobject_cast<lookup::TF_PesquisaGlobal5Report *>(lib::F_PesquisaGlobal5Report.data()));
    // DBSync installs the library's exception handler, and LibExit removes it again below.
    lib::DBSync(&handle);
    EXPECT_TRUE(ui::hasExceptionHandler());

    // Freed in creation order, each global cleared before its object goes.
    QStringList freed;
    // Each lookup's destroyed handler checks whether its global pointer is already null; a
    // trailing ' (set)' in freed would mean the global still pointed at the object being
    // destroyed.
    const std::vector<std::pair<QObject *, QPointer<QWidget> *>> globals{
        {lib::F_PesquisaGlobal, &lib::F_PesquisaGlobal},
        {lib::F_PesquisaGlobal2, &lib::F_PesquisaGlobal2},
        {lib::F_PesquisaGlobal5, &lib::F_PesquisaGlobal5},
        {lib::F_PesquisaGlobal5Report, &lib::F_PesquisaGlobal5Report}};
    for (const auto &[object, global] : globals)
        QObject::connect(object, &QObject::destroyed, [&freed, global](QObject *o) {
            // Each lookup's objectName equals the name of its global, which is what lets the
            // expected list below match.
            freed << o->objectName() + (global->isNull() ? QString() : QStringLiteral(" (set)"));
        });
    QObject::connect(lib::F_Erro, &QObject::destroyed,
                     [&freed] { freed << QStringLiteral("F_Erro"); });
    QObject::connect(lib::DataModule_Library, &QObject::destroyed,
                     [&freed] { freed << QStringLiteral("DataModule_Library"); });
    // Destruction order is recorded through the destroyed signals connected above.
    lib::LibExit();
    EXPECT_EQ(freed, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                  "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
    EXPECT_FALSE(lib::F_PesquisaGlobal5Report);
    EXPECT_FALSE(lib::F_Erro);
    EXPECT_FALSE(lib::DataModule_Library);
    // After LibExit the exception handler is gone too, so guard no longer opens F_Erro.
    EXPECT_FALSE(ui::hasExceptionHandler());

    // loaded again without being unmapped: DBSync sets the library up anew
    lib::DBSync(&handle);
    // The globals that LibExit cleared exist again after the second DBSync.
    EXPECT_TRUE(lib::F_Erro);
    EXPECT_TRUE(lib::DataModule_Library);
}

// Numbers and dates read and print in the session's formats even when the
// machine's locale says otherwise (here: what an American locale would give).
TEST_F(LibraryTest, TheSessionsFormatsWhateverTheMachinesLocale)
{
    // The machine formats are switched to an American locale's after LibExit, so what the checks
    // below see comes only from the DBSync that follows.
    lib::LibExit();
    ui::setFormatSettings(
        ui::FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    lib::DBSync(&handle);
    const ui::FormatSettings &f = ui::formatSettings();
    // An American locale gives '.' for decimals and ',' for thousands; the session's formats give
    // the reverse.
    EXPECT_EQ(f.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(f.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(f.formatDate(QDate(2023, 12, 31)), QStringLiteral("31/12/2023"));
    lookup::TNumEdit edit;
    edit.SetDecimals(2);
    edit.SetShowSeparator(true);
    edit.SetValue(3939.52);
    // Traced with two decimals and separators on: 3939.52 groups the thousands as 3.939 and takes
    // a decimal comma, giving 3.939,52.
    EXPECT_EQ(edit.PaintedText(), QStringLiteral("3.939,52"));
}

TEST_F(LibraryTest, DBSyncTakesTheHostParametersAndAdoptsTheConnection)
{
    // The host's session selects company 2 before DBSync, so reading 2 back at the end proves the
    // library uses this very session.
    hostExec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(2); END;"));
    addSessionRow(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ANA"), 1);
    // Company 9 in the parameters differs from the host's 2, so the final check can tell which of
    // the two set the company.
    addSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("9"), 2);
    lib::DBSync(&handle);
    data::TDatabase *db = lib::DataModule_Library->Database1;
    EXPECT_EQ(db->params(),
              (QStringList{QStringLiteral("USER NAME=ANA"), QStringLiteral("DEFAULT COMPANY=9")}));
    EXPECT_TRUE(db->hasHandle());
    // DBSync consumes the session rows: the host's table is empty afterwards.
    EXPECT_EQ(hostCount(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")), 0);
    // the host's session, not a stand-alone connect with DEFAULT COMPANY
    data::TQuery q;
    // The lowercase name still reaches the library's Data_Base database.
    q.setDatabaseName(QStringLiteral("data_base"));
    q.setSqlText(QStringLiteral("select KORVA.PKG_KORVA.GET_EMPRESA E from dual"));
    q.open();
    EXPECT_EQ(q.fields(0).asInteger(), 2);
}

// row is the value of the *BDE*LANGUAGE session row; expected is the language the library's main
// dispatcher must end on.
struct LanguageCase {
    const char *name;
    const char *row;  // nullptr: no LANGUAGE row
    int expected;
};

// Runs with the same host and library setup as LibraryTest, once for each LanguageCase.
class LanguageTest : public LibraryTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, LanguageFollowsTheHost)
{
    // Starting from 2 makes the fallback cases visible: they must end on 1, not keep the 2 set
    // here.
    ui::languageDispatcher().setActiveLanguage(2);
    if (GetParam().row)
        addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QString::fromUtf8(GetParam().row), 1);
    lib::DBSync(&handle);
    EXPECT_EQ(lib::DataModule_Library->siLangDispatcher_Main->activeLanguage(),
              GetParam().expected);
    if (!GetParam().row) {
        // With no session rows at all, Database1 receives no parameters.
        EXPECT_TRUE(lib::DataModule_Library->Database1->params().isEmpty());
    }
}

// Only 2 and 3 are taken from the row; the text, the empty value and 7 all fall back to 1, and so
// does having no row.
INSTANTIATE_TEST_SUITE_P(Values, LanguageTest,
                         ::testing::Values(LanguageCase{"english", "3", 3},
                                           LanguageCase{"spanish", "2", 2},
                                           LanguageCase{"not_a_number", "ingles", 1},
                                           LanguageCase{"empty", "", 1},
                                           LanguageCase{"out_of_range", "7", 1},
                                           LanguageCase{"no_session_rows", nullptr, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LibraryTest, DBSyncRefusesAHandleItCannotUse)
{
    addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    // Each bad handle is a copy of the good one with one change: an unknown connection name, a
    // zero magic, or a name array filled to its end with no terminator.
    KorvaHostHandle unknown = handle;
    std::strcpy(unknown.connectionName, "no_such_connection");
    KorvaHostHandle badMagic = handle;
    badMagic.magic = 0;
    KorvaHostHandle unterminated = handle;
    std::memset(unterminated.connectionName, 'a', sizeof unterminated.connectionName);
    // Each of these, and a null pointer, must throw DatabaseError with the same message; a call
    // that returns is reported as a failure.
    for (const KorvaHostHandle *h :
         {&unknown, &badMagic, &unterminated, static_cast<KorvaHostHandle *>(nullptr)}) {
        try {
            lib::DBSync(h);
            ADD_FAILURE() << "accepted";
        } catch (const data::DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Database handle owned by a different session"));
        }
    }
    // nothing consumed: the host's rows are still there for a good call
    EXPECT_EQ(hostCount(QStringLiteral("SELECT COUNT(*) FROM korva.korva_session")), 1);
}

TEST_F(LibraryTest, ExceptionsFromHandlersReachTheErrorDialogAfterDBSync)
{
    // DBSync installs the handler that guard hands exceptions to.
    lib::DBSync(&handle);
    prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    // guard runs the lambda and passes what it throws to the handler; this DatabaseError opens
    // F_Erro once, and the scripted answer accepts it.
    ui::guard([] { throw data::DatabaseError(QStringLiteral("ORA-01722: invalid number")); });
    ui::guard([] { ui::abortSilently(); });  // discarded
    EXPECT_EQ(prompter->modalDialogs(), QList<QString>{QStringLiteral("F_Erro")});
    // F_Erro keeps the raw database text as its technical message.
    EXPECT_EQ(lib::F_Erro->sMensagemTecnica, QStringLiteral("ORA-01722: invalid number"));
}

// Server clock offsets against the local clock for a modal call.
struct ClockCase {
    const char *name;
    qint64 offsetSeconds;  // server minus local
    // Whether the modal form reaches its modal run; when false a warning is expected instead.
    bool shown;
};

// Runs with the same host and library setup as LibraryTest, once for each ClockCase.
class ClockTest : public LibraryTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, ModalReportNeedsClocksWithinThreeHours)
{
    lib::DBSync(&handle);
    // A fixed local time keeps each offset exact.
    const QDateTime local(QDate(2024, 5, 10), QTime(12, 0));
    int serverReads = 0;
    // Clocks takes the server reader first and the local reader second; the counter shows that
    // ExibeRelatorio reads the server clock once.
    const lib::Clocks clocks{[&] {
                                 ++serverReads;
                                 return local.addSecs(GetParam().offsetSeconds);
                             },
                             [&] { return local; }};
    QPointer<QDialog> form = new QDialog;
    form->setObjectName(QStringLiteral("F_RFaturamentoAgente"));
    // Only the prompt this case should lead to is scripted.
    if (GetParam().shown)
        prompter->answerModal([](QDialog &) { return int(QDialog::Accepted); });
    else
        prompter->answerMessage(ui::Button::Ok);
    lib::ExibeRelatorio(form, true, clocks);

    EXPECT_EQ(serverReads, 1);
    EXPECT_EQ(prompter->modalDialogs().size(), GetParam().shown ? 1 : 0);
    if (!GetParam().shown) {
        ASSERT_EQ(prompter->messages().size(), 1);
        EXPECT_EQ(prompter->messages()[0].kind, ui::MessageKind::Warning);
        EXPECT_EQ(prompter->messages()[0].text,
                  QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    }
    // The modal form is destroyed whether it was shown or refused for the clock gap.
    EXPECT_TRUE(form.isNull());  // destroyed in both cases
}

// 3 hours is 10800 seconds and is still shown, while 10860 seconds warns in either direction, so
// the limit includes 3 hours and applies to the gap whichever clock is ahead.
INSTANTIATE_TEST_SUITE_P(Offsets, ClockTest,
                         ::testing::Values(ClockCase{"ahead_2h59", 2 * 3600 + 59 * 60, true},
                                           ClockCase{"behind_2h59", -(2 * 3600 + 59 * 60), true},
                                           ClockCase{"exactly_3h", 3 * 3600, true},
                                           ClockCase{"ahead_3h01", 3 * 3600 + 60, false},
                                           ClockCase{"behind_3h01", -(3 * 3600 + 60), false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LibraryTest, ModelessReportIgnoresTheClockAndStaysOpen)
{
    lib::DBSync(&handle);
    int serverReads = 0;
    // A gap of two days would far exceed the modal limit.
    const lib::Clocks skewed{[&] {
                                 ++serverReads;
                                 return QDateTime::currentDateTime().addDays(2);
                             },
                             [] { return QDateTime::currentDateTime(); }};
    QPointer<QDialog> form = new QDialog;
    // own hands the form to the library's application object, which is also where the forms in
    // ModelessFormsAreIndependentAndOutliveLibExit go.
    lib::Application->own(form);
    lib::ExibeRelatorio(form, false, skewed);
    // The server clock is still read once for a modeless form, yet the two-day gap raises no
    // warning.
    EXPECT_EQ(serverReads, 1);
    EXPECT_TRUE(prompter->messages().isEmpty());
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LibraryTest, ModelessFormsAreIndependentAndOutliveLibExit)
{
    lib::DBSync(&handle);
    // Each call makes a new form and stores it in the global, replacing the previous pointer
    // without closing that form.
    lib::Ex_F_RFaturamentoAgente(false);
    QPointer<QDialog> first = lib::F_RFaturamentoAgente;
    lib::Ex_F_RFaturamentoAgente(false);
    QPointer<QDialog> second = lib::F_RFaturamentoAgente;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Faturamento por Agente de Venda (Pedido)"));
    first->close();  // closing only hides
    EXPECT_FALSE(first.isNull());

    // LibExit leaves modeless report forms alive, shown or hidden.
    lib::LibExit();
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    lib::unload();  // they go with the application object
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(LibraryTest, ModalReportWithRealClocksIsShownAndDestroyed)
{
    lib::DBSync(&handle);
    QString caption;
    bool isReportForm = false;
    // This answer runs while the report form is modal; inside it, a second answer is queued for
    // the lookup that F3 opens.
    prompter->answerModal([&](QDialog &d) {
        caption = d.windowTitle();
        saveGrab(d, "F_RFaturamentoAgente");
        // Its lookups open the library's shared dialog.
        auto *form = qobject_cast<billing::TF_RFaturamentoAgente *>(&d);
        isReportForm = form != nullptr;
        if (form) {
            prompter->answerModal([](QDialog &) { return int(QDialog::Rejected); });
            // F3 on NumEdit5 opens F_PesquisaGlobal5, which the nested answer rejects; it is the
            // second modal dialog in the list checked below.
            QTest::keyClick(form->NumEdit5, Qt::Key_F3);
        }
        return int(QDialog::Accepted);
    });
    lib::Ex_F_RFaturamentoAgente(true);
    EXPECT_EQ(caption, QStringLiteral("Faturamento por Agente de Venda (Pedido)"));
    EXPECT_TRUE(isReportForm);
    EXPECT_EQ(prompter->modalDialogs(), (QList<QString>{QStringLiteral("F_RFaturamentoAgente"),
                                                        QStringLiteral("F_PesquisaGlobal5")}));
    // After its modal run the form is destroyed and the global becomes null.
    EXPECT_TRUE(lib::F_RFaturamentoAgente.isNull());
    EXPECT_EQ(lib::Application->ownedWindowCount(), 5);  // the four lookups and F_Erro
}

}  // namespace
}  // namespace korva::testing
