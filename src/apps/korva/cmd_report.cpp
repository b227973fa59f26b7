// korva report: the billing report without a display. The report window is
// created offscreen on the given database, its filters are set through its
// controls as a user would leave them, and "&Visualiza" runs the report into
// a PDF file, or just opens its statement for a CSV file.
#include "commands.h"
#include "csv_rows.h"
#include "db_file.h"
#include "report_command.h"
#include "report_options.h"
#include "session_database.h"
#include "stderr_prompter.h"

#include "lookup/NumEdit.h"
#include "platform/data/database.h"
#include "platform/data/host_handle.h"
#include "platform/data/query.h"
#include "platform/ui/format_settings.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"
#include "billing/form/U_RFaturamentoAgente.h"
#include "billing/form/date_edit.h"
#include "billing/form/db_lookup_combo.h"
#include "billing/run/billing_run.h"
#include "session/U_Erro.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace korva::apps {

namespace {

// Used both when opening and closing the session connection in runSession and as the
// connectionName copied into the host handle.
const char kConnectionName[] = "korva_report";

// Qt's own chatter (the offscreen platform's notices) stays off stderr; our
// trace categories ("korva.*", off unless QT_LOGGING_RULES turns them on)
// reach it.
void quietQt(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null, so it is checked before the six-character "korva." prefix is
    // compared; other debug, info and warning messages are dropped, and critical or fatal ones
    // always print.
    const bool trace = context.category && std::strncmp(context.category, "korva.", 6) == 0;
    if (trace || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "korva report: %s\n", message.toUtf8().constData());
}

// Runs one statement on the "Data_Base" database; the empresa value is bound only when the SQL
// names :empresa, so statements without that parameter need nothing bound.
void exec(const QString &sql, double empresa = 0)
{
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(sql);
    if (q.params().findParam(QStringLiteral("empresa")))
        q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSQL();
}

// Walks the query from its first row and compares codes as doubles with ==, so 3 matches 3.0. The
// cursor is left on the matching row, or at eof when there is none.
bool companyListed(data::TQuery &companies, double empresa)
{
    for (companies.first(); !companies.eof(); companies.next())
        if (companies.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == empresa)
            return true;
    return false;
}

// Sets a code field and leaves it, so its exit handling runs.
void setCode(lookup::TNumEdit *field, double value, billing::TF_RFaturamentoAgente &form,
             void (billing::TF_RFaturamentoAgente::*exit)(QObject *))
{
    // exit may be null for a field with no exit handler, as for NumEdit3, and then only the value
    // changes.
    field->SetValue(value);
    if (exit)
        (form.*exit)(field);
}

// The filters in the window's tab order, as a user would leave them.
void fillForm(billing::TF_RFaturamentoAgente &f, const ReportOptions &o)
{
    using Form = billing::TF_RFaturamentoAgente;
    // The click handler is called explicitly after the key is set, as choosing a company in the
    // list would run it, before any other filter is filled.
    f.DBLookupComboBox1->SetKeyValue(o.empresa);
    f.DBLookupComboBox1Click(f.DBLookupComboBox1);
    f.AdrockDateTimeEdit1->setDate(o.de);
    f.AdrockDateTimeEdit2->setDate(o.ate);
    // One cost object per line of the memo.
    f.Memo1->setPlainText(o.objetosCusto.join(u'\n'));
    f.ckObjetosFilhos->setChecked(!o.semFilhos);
    setCode(f.NumEdit2, o.regiao, f, &Form::NumEdit2Exit);
    setCode(f.NumEdit5, o.equipe, f, &Form::NumEdit5Exit);
    setCode(f.NumEdit1, o.agente, f, &Form::NumEdit1Exit);
    setCode(f.NumEdit4, o.cliente, f, &Form::NumEdit4Exit);
    // click() is used instead of setChecked so the box's click handling runs; it only fires when
    // the state differs, because clicking a box already in the wanted state would flip it away.
    // NumEdit3 is set only once the box ends checked.
    if (o.outrasCategorias != f.CheckBox2->isChecked())
        f.CheckBox2->click();
    if (o.outrasCategorias)
        setCode(f.NumEdit3, o.categoria, f, nullptr);
    // sintetico selects AdrockRadioButton2; otherwise AdrockRadioButton1 is selected.
    f.CheckBox1->setChecked(o.quebraCliente);
    (o.sintetico ? f.AdrockRadioButton2 : f.AdrockRadioButton1)->setChecked(true);
}

void writeCsv(data::TQuery &query, const QString &file)
{
    // QSaveFile writes to a temporary file and replaces the target only on a successful commit, so
    // a failed write leaves any earlier file in place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + file.toStdString() + ": "
                                 + out.errorString().toStdString());
    QTextStream text(&out);
    writeCsvRows(query, text);
    if (!out.commit())
        throw std::runtime_error("cannot write " + file.toStdString() + ": "
                                 + out.errorString().toStdString());
}

// The session and the window, for one report. Returns the exit status.
int runSession(const ReportOptions &o, StderrPrompter &prompter, billing::RunTimings *timings)
{
    // A failure to open the session is reported and returns 1 before any database object or window
    // exists.
    QSqlDatabase connection;
    try {
        connection = openSessionDatabase(QString::fromLatin1(kConnectionName), o.db, o.user);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva report: %s\n", e.what());
        return 1;
    }
    // The handle is zero-initialised, so the strncpy bounded to one byte less than the array
    // always leaves a terminating zero, even for a name that fills the field.
    KorvaHostHandle handle{};
    handle.magic = KORVA_HOST_HANDLE_MAGIC;
    handle.version = KORVA_HOST_HANDLE_VERSION;
    std::strncpy(handle.connectionName, kConnectionName, sizeof handle.connectionName - 1);

    // status stays 1 unless the guarded body reaches its last statement; every early return inside
    // it keeps the failure status.
    int status = 1;
    {
        // The database, error translator and form live in this inner block so all of them are gone
        // before closeSessionDatabase runs.
        data::TDatabase db;
        db.setDatabaseName(QStringLiteral("Data_Base"));
        db.setHandle(&handle);
        session::TF_Erro erro;
        // The handler captures erro by reference, so it is cleared below before erro is destroyed
        // at the end of the block.
        ui::setExceptionHandler([&erro](const std::exception &e) { erro.Translate(nullptr, e); });
        std::unique_ptr<billing::TF_RFaturamentoAgente> form;
        bool ready = false;
        ui::guard([&] {
            exec(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
            exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
                 o.empresa > 0 ? o.empresa : 1);
            form = std::make_unique<billing::TF_RFaturamentoAgente>(
                [] { return static_cast<lookup::TF_PesquisaGlobal5 *>(nullptr); });
            form->show();
            // Any prompt shown while the form was created and shown, such as a failed query, ends
            // the run here with status 1.
            if (prompter.shown() > 0)
                return;
            // The requested company must be one of the rows of the form's Q_Empresa query.
            if (!companyListed(*form->Q_Empresa, o.empresa)) {
                ui::messageDlg(QStringLiteral("company %1 is not one that user %2 may see")
                                   .arg(o.empresa)
                                   .arg(o.user),
                               ui::MessageKind::Error, ui::Button::Ok);
                return;
            }
            fillForm(*form, o);
            billing::BillingRun &run = form->billingRun();
            // With a PDF path the run renders the report; otherwise it only opens the statement,
            // which is then exported below as CSV or XLSX.
            if (!o.pdf.isEmpty())
                run.setPdfOutput(o.pdf);
            else
                run.setStatementOnly(true);
            // --csv and --xlsx write each row as it is read
            run.setStreamedStatement(o.pdf.isEmpty());
            // Progress with a carriage return is only written to a terminal, so redirected stderr
            // does not fill with overwritten lines.
            const bool terminal = isatty(STDERR_FILENO);
            if (terminal)
                run.setProgress([](int pages) {
                    std::fprintf(stderr, "\rkorva report: %d pages", pages);
                    std::fflush(stderr);
                });
            // Prompts raised while filling the form, for instance by an exit handler rejecting a
            // code, stop the run before the report is started.
            ready = prompter.shown() == 0;
            if (!ready)
                return;
            form->B_Visualiza->click();
            // Ends the progress line that the carriage returns kept rewriting.
            if (terminal && !o.pdf.isEmpty())
                std::fputc('\n', stderr);
            if (prompter.shown() > 0)
                return;
            if (timings)
                *timings = run.lastTimings();
            if (o.pdf.isEmpty()) {
                data::TQuery *query = run.lastQuery();
                // A missing or closed statement is thrown so the guard reports it instead of
                // writing an empty file.
                if (!query || !query->active())
                    throw std::runtime_error("the report opened no statement");
                if (!o.csv.isEmpty()) {
                    writeCsv(*query, o.csv);
                } else {
                    // the window's export; "open it?" is answered No
                    prompter.setQuestionAnswer(ui::Button::No);
                    form->exportar_excel2(*query, o.xlsx);
                    // The answer is reset so later questions are no longer answered automatically;
                    // a prompt raised by the export still fails the run.
                    prompter.setQuestionAnswer(ui::Button::None);
                    if (prompter.shown() > 0)
                        return;
                }
                query->close();
            }
            status = 0;
        });
        // The form is closed and destroyed before the exception handler is cleared and the handle
        // is detached, since the handle is a local that goes away with this function.
        if (form)
            form->close();
        form.reset();
        ui::setExceptionHandler({});
        db.setHandle(nullptr);
    }
    closeSessionDatabase(connection);
    // Any prompt shown during the session makes the exit status 1, even when the body reached its
    // end.
    return prompter.shown() > 0 ? 1 : status;
}

}  // namespace

int runReport(const QStringList &args)
{
    // Runs the command without collecting timings.
    return runReportCommand(args);
}

// Exit status 2 for a usage error, 0 after printing help, 1 when the database or output file fails
// its check or the session fails.
int runReportCommand(const QStringList &args, billing::RunTimings *timings)
{
    ReportOptions o;
    try {
        o = parseReportOptions(args);
    } catch (const UsageError &e) {
        std::fprintf(stderr, "korva report: %s (try korva report --help)\n", e.what());
        return 2;
    }
    if (o.help) {
        std::fputs(kReportHelp, stdout);
        return 0;
    }
    try {
        // The database and output file are checked before any Qt application or window is created.
        checkSessionDatabase(o.db);
        checkOutputFile(o.output());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva report: %s\n", e.what());
        return 1;
    }

    const QtMessageHandler previousHandler = qInstallMessageHandler(quietQt);
    // argc and argv are static because QApplication keeps references to them for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "korva";
    static char *argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    // An existing application instance is reused and the platform variable left as is; otherwise
    // the offscreen platform is chosen before construction, since QApplication picks its platform
    // when it starts.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    ui::setFormatSettings(ui::FormatSettings{});
    ui::languageDispatcher().setActiveLanguage(o.language);
    auto owned = std::make_unique<StderrPrompter>("report");
    StderrPrompter &prompter = *owned;
    // The prompter is handed over to ui while a reference is kept for counting prompts; the
    // previous prompter and message handler are put back after the session.
    auto previous = ui::setPrompter(std::move(owned));
    const int status = runSession(o, prompter, timings);
    ui::setPrompter(std::move(previous));
    qInstallMessageHandler(previousHandler);
    return status;
}

}  // namespace korva::apps
