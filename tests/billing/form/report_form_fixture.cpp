/*
 * Provides a gtest fixture that opens the billing report window on a demo database and drives it
 * with real mouse and key events. SetUp fixes the format settings, installs the data-layer hooks,
 * opens the database and makes the word-search dialog. Tests then call openForm, which configures
 * the session and shows the form. Lookups are handled by queuing a script on the prompter with
 * scriptLookup, or by calling f3, which queues the script and presses F3. TearDown destroys the
 * objects in reverse order and fails the test if any queued prompter answer went unused.
 */
#include "report_form_fixture.h"

#include "erpdb/data_layer_hooks.h"
#include "erpdb/demo_generator.h"
#include "platform/data/connection_setup.h"
#include "platform/grid/data_grid.h"
#include "platform/oracle/functions/functions.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace korva::billing::testing {

const QString &demoFile()
{
    // `dir` is declared before `path`, so it is built first and destroyed last; the demo file
    // stays in place for as long as the cached path can be read.
    static QTemporaryDir dir;
    // The lambda runs once, on the first call, and every later call returns the same path to the
    // same file.
    static const QString path = [] {
        return ::korva::testing::makeDemoDatabase(dir, erpdb::kDemoMinimumOrdersForEveryCase, 5)
            .path;
    }();
    return path;
}

void ReportFormTest::SetUp()
{
    // The default settings are set again in each test, so a test that changed them cannot affect
    // the next one.
    ui::setFormatSettings(ui::FormatSettings{});
    erpdb::installDataLayerHooks();
    database = ::korva::testing::dataBaseOn(demoFile());
    database->open();
    // Any exception that reaches the application's handler is recorded in `errors`, and the tests
    // expect that list to be empty at their end.
    ui::setExceptionHandler(
        [this](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    // The dialog exists before openForm, because the form's factory hands out this same object for
    // each lookup it opens.
    dialog = std::make_unique<lookup::TF_PesquisaGlobal5>();
}

void ReportFormTest::TearDown()
{
    if (form)
        form->hide();
    // The form is destroyed before the dialog, so it never holds a factory that points to a dead
    // dialog.
    form.reset();
    dialog.reset();
    ui::setExceptionHandler(nullptr);
    // Tests that switch the language must not leave it changed for the next test.
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    database.reset();
    // A test that queued a modal, message or print answer that nothing used fails here.
    EXPECT_TRUE(prompter->allAnswersUsed());
}

void ReportFormTest::openForm(const char *user, int empresa)
{
    // The user has to be set on the session before the block below runs and before the form is
    // built, so the form sees both the user and the company.
    oracle::sessionSettings(data::sqliteHandle(database->connection()))->user = user;
    // The session as the host prepares it: its company and the formats of
    // the ERP (decimal comma).
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; "
                                "KORVA.PKG_KORVA.SET_EMPRESA(%1); END;")
                     .arg(empresa));
    q.execSQL();
    form = std::make_unique<TF_RFaturamentoAgente>([this] { return dialog.get(); });
    form->show();
    activate();
}

void ReportFormTest::activate()
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void ReportFormTest::typeInto(QWidget *field, const QString &keys)
{
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
    // For example, "12\n\n 15 " splits into "12", "" and " 15 ". That types 12, then Return, then
    // nothing, then Return, then " 15 ", which gives two Returns in a row for the blank line.
    const QStringList lines = keys.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(field, Qt::Key_Return);  // a new line in the memo
        QTest::keyClicks(field, lines[i]);
    }
}

void ReportFormTest::leave(QWidget *field)
{
    QTest::keyClick(field, Qt::Key_Return);
}

void ReportFormTest::scriptLookup(LookupSeen &seen, int keyColumn, const QVariant &choose)
{
    // `seen` is captured by reference, so it must outlive the modal run; f3 keeps it local until
    // after the F3 key click has returned.
    prompter->answerModal([this, &seen, keyColumn, choose](QDialog &d) {
        seen.opened = true;
        seen.statement = dialog->Query->sql();
        QAbstractItemModel *model = dialog->DBGrid1->model();
        // Every row is fetched first, so both the recorded keys and the search for the chosen row
        // cover the whole result, not just the first batch.
        while (model->canFetchMore({}))
            model->fetchMore({});
        int chosenRow = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QVariant key = model->index(r, keyColumn).data(Qt::EditRole);
            seen.keys << key;
            // The keys are compared as doubles, so a key of 10 matches a `choose` of 10 or 10.0.
            // If several rows match, the last one wins.
            if (!choose.isNull() && key.toDouble() == choose.toDouble())
                chosenRow = r;
        }
        if (!grabNextLookup.isEmpty()) {
            ::korva::testing::saveGrab(d, grabNextLookup.toLatin1().constData());
            grabNextLookup.clear();
        }
        if (chosenRow < 0) {
            // If no row matched, or `choose` is null, the dialog is cancelled with Escape, sent to
            // the focused child when there is one.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
        } else {
            grid::DataGrid *grid = dialog->DBGrid1;
            grid->scrollTo(model->index(chosenRow, keyColumn));
            const QPoint p = grid->visualRect(model->index(chosenRow, keyColumn)).center();
            // The single click selects the row and the double click then makes the choice.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
        }
        // The dialog's own result is passed back as the modal's answer.
        return d.result();
    });
}

ReportFormTest::LookupSeen ReportFormTest::f3(QWidget *field, int keyColumn, const QVariant &choose)
{
    LookupSeen seen;
    // The script must be queued before F3, because the modal opens and runs inside the key click.
    scriptLookup(seen, keyColumn, choose);
    if (!field->hasFocus())
        QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_F3);
    // Closing the lookup takes activation away from the window, so activation is given back before
    // the next key is typed.
    activate();
    return seen;
}

}  // namespace korva::billing::testing
