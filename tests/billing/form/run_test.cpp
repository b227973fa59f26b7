// The run started from the window: what the filters, filled with keys, hand
// to the run, what "&Visualiza" and "&Imprime" do with it, and the memo
// taking the focus back after an unknown cost object.
#include "report_form_fixture.h"

#include "../../forms/xlsx_read_back.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/ui/language.h"

#include "forms/U_Preview.h"
#include "platform/report/viewer/viewer.h"
#include "billing/form/date_edit.h"
#include "billing/form/db_lookup_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace korva::billing::testing {
namespace {

// Tabs from `from` into a period box (which selects its day) and types the
// day, month and year as digits.
void typeDate(QWidget *from, DateEdit *edit, const char *digits)
{
    // Tab is sent to the widget before the box, so focus arrives the way a user would bring it. If
    // the box does not get focus, the ASSERT only leaves this helper and the test goes on.
    QTest::keyClick(from, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    // The eight digits fill day, month and year in that order: "05032024" becomes 5 March 2024, as
    // checked below.
    QTest::keyClicks(edit, QString::fromLatin1(digits));
}

TEST_F(ReportFormTest, RunRequestIsWhatTheFiltersSay)
{
    openForm("KORVA", 1);
    // With nothing typed, both ends of the period are today, the company comes from the session
    // opened as 1, and each code filter is 0.
    const RunRequest defaults = form->runRequest();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(defaults.filters.inicio, QDate::currentDate());
    EXPECT_EQ(defaults.filters.fim, QDate::currentDate());
    EXPECT_EQ(defaults.filters.empresa, 1);
    for (double code :
         {defaults.filters.regiao, defaults.filters.equipe, defaults.filters.representante,
          defaults.filters.cliente, defaults.filters.categoria})
        EXPECT_EQ(code, 0);
    EXPECT_FALSE(defaults.filters.outrasCategorias);
    EXPECT_TRUE(defaults.filters.incluirFilhos);
    EXPECT_TRUE(defaults.objetosCusto.isEmpty());
    EXPECT_FALSE(defaults.quebraCliente);
    EXPECT_FALSE(defaults.sintetico);
    // The period text is the two dates in dd/MM/yyyy joined by " a ", so on 5 March 2024 it reads
    // "05/03/2024 a 05/03/2024".
    EXPECT_EQ(defaults.periodo, today + QStringLiteral(" a ") + today);

    typeDate(form->DBLookupComboBox1, form->AdrockDateTimeEdit1, "05032024");
    // The request keeps the dates exactly as typed, with the end before the start; nothing swaps
    // them or rejects them.
    typeDate(form->AdrockDateTimeEdit1, form->AdrockDateTimeEdit2, "28022024");  // before: allowed
    // The memo text reaches the request unchanged, including the blank line and the spaces around
    // 15.
    typeInto(form->Memo1, QStringLiteral("12\n\n 15 "));
    // Tab leaves the memo for ckObjetosFilhos, and Space unchecks it, which turns incluirFilhos
    // off.
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    QTest::keyClick(form->ckObjetosFilhos, Qt::Key_Space);
    // Each numeric filter is typed and then left with Enter, so its exit handling runs before the
    // next one. A trailing minus in "5-" gives the client code -5.
    for (const auto &[field, keys] :
         {std::pair{form->NumEdit2, "3"}, std::pair{form->NumEdit5, "2"},
          std::pair{form->NumEdit1, "13"}, std::pair{form->NumEdit4, "5-"}}) {
        typeInto(field, QString::fromLatin1(keys));
        leave(field);
    }
    // Checking CheckBox2 turns on outrasCategorias, and the 6 then typed into NumEdit3 becomes the
    // category code.
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    QTest::keyClicks(form->NumEdit3, QStringLiteral("6"));
    QTest::keyClick(form->NumEdit3, Qt::Key_Tab);
    QTest::keyClick(form->CheckBox2, Qt::Key_Tab);
    // Of these keys, Space on CheckBox1 and Right from AdrockRadioButton1 are the only steps left
    // that can change quebraCliente and sintetico. Both read true below.
    QTest::keyClick(form->CheckBox1, Qt::Key_Space);
    QTest::keyClick(form->CheckBox1, Qt::Key_Tab);
    QTest::keyClick(form->AdrockRadioButton1, Qt::Key_Right);

    const RunRequest r = form->runRequest();
    EXPECT_EQ(r.filters.inicio, QDate(2024, 3, 5));
    EXPECT_EQ(r.filters.fim, QDate(2024, 2, 28));
    EXPECT_EQ(r.filters.regiao, 3);
    EXPECT_EQ(r.filters.equipe, 2);
    EXPECT_EQ(r.filters.representante, 13);
    EXPECT_EQ(r.filters.cliente, -5);
    EXPECT_TRUE(r.filters.outrasCategorias);
    EXPECT_EQ(r.filters.categoria, 6);
    EXPECT_FALSE(r.filters.incluirFilhos);
    EXPECT_EQ(r.objetosCusto, QStringLiteral("12\n\n 15 "));
    EXPECT_TRUE(r.quebraCliente);
    EXPECT_TRUE(r.sintetico);
    EXPECT_EQ(r.periodo, QStringLiteral("05/03/2024 a 28/02/2024"));

    // Unchecked, the category row no longer filters.
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    EXPECT_FALSE(form->runRequest().filters.outrasCategorias);
    // The 6 is still in NumEdit3, yet the request sends category 0 once the box is unchecked.
    EXPECT_EQ(form->runRequest().filters.categoria, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Waits until the preview has its pages, then closes it.
int closeWhenGenerated(QDialog &d, int &pages)
{
    // The cast assumes the queued modal is the preview window. The run is allowed up to 20000 ms
    // to finish generating before the page count is read.
    auto &preview = static_cast<forms::TF_Preview &>(d);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.ppViewer1->isGenerating(); }, 20000));
    pages = preview.ppViewer1->pageCount();
    return QDialog::Accepted;
}

// The buttons: "&Imprime" prints the analytic kind without a preview; every
// other press previews. The field being edited is left first, so its
// description is looked up and its value is the one the run binds.
struct ButtonCase {
    // Used as the test name suffix.
    const char *label;
    // When true, AdrockRadioButton2 is clicked before the run.
    bool sintetico;
    // When true, "&Imprime" is pressed instead of "&Visualiza".
    bool imprime;
};

class RunButtons : public ReportFormTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RunButtons, PreviewOrPrintWhatTheFiltersSay)
{
    const ButtonCase &c = GetParam();
    openForm("KORVA", 1);
    // The wide period from 2000 to 2030 is there so the demo orders fall inside it.
    typeDate(form->DBLookupComboBox1, form->AdrockDateTimeEdit1, "01012000");
    typeDate(form->AdrockDateTimeEdit1, form->AdrockDateTimeEdit2, "31122030");
    if (c.sintetico)
        QTest::mouseClick(form->AdrockRadioButton2, Qt::LeftButton);
    typeInto(form->NumEdit1, QStringLiteral("10"));  // still focused when the button is pressed

    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    int pages = 0;
    // Only the analytic kind pressed with "&Imprime" goes to the printer; the other three cases
    // open the preview.
    const bool previews = c.sintetico || !c.imprime;
    if (previews)
        prompter->answerModal([&pages](QDialog &d) { return closeWhenGenerated(d, pages); });
    else
        prompter->answerPrint({true, printed, 0, 0});
    QTest::mouseClick(c.imprime ? form->B_Imprime : form->B_Visualiza, Qt::LeftButton);

    EXPECT_NE(form->Label3->text(), QStringLiteral("<Todos>"));
    // Exactly one of the two prompts was used, depending on `previews`.
    EXPECT_EQ(prompter->modalDialogs().size(), previews ? 1 : 0);
    EXPECT_EQ(prompter->printRequests().size(), previews ? 0 : 1);
    if (previews)
        EXPECT_GT(pages, 0);
    else
        EXPECT_GT(QFileInfo(printed).size(), 0);
    data::TQuery *query = form->billingRun().lastQuery();
    ASSERT_NE(query, nullptr);
    // The agent is 10, taken from the field still focused when the button was pressed. The company
    // is 1, from the session set by openForm. The start date is the one typed.
    EXPECT_EQ(query->paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).value().toDouble(), 10);
    EXPECT_EQ(query->paramByName(QStringLiteral("CODIGO_EMPRESA")).value().toDouble(), 1);
    EXPECT_EQ(query->paramByName(QStringLiteral("DATA_FATURAMENTO_INICIO")).value().toDate(),
              QDate(2000, 1, 1));
    EXPECT_FALSE(form->BotaoClicado);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The four combinations of kind and button, each named by its label.
INSTANTIATE_TEST_SUITE_P(Buttons, RunButtons,
                         ::testing::Values(ButtonCase{"analytic_visualiza", false, false},
                                           ButtonCase{"analytic_imprime", false, true},
                                           ButtonCase{"synthetic_visualiza", true, false},
                                           ButtonCase{"synthetic_imprime", true, true}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(ReportFormTest, UnknownCostObjectIsReportedAndTheMemoTakesTheFocus)
{
    openForm("KORVA", 1);
    // Only 999 is reported below, so 111 passes the check. Focus is then moved away on purpose, so
    // its return to the memo can be observed.
    typeInto(form->Memo1, QStringLiteral("111\n999"));
    form->NumEdit4->setFocus();
    prompter->answerMessage(ui::Button::Ok);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(prompter->messages().size(), 1);
    EXPECT_EQ(prompter->messages()[0].text, QStringLiteral("Objeto Custo (999) não cadastrado!"));
    EXPECT_EQ(prompter->messages()[0].kind, ui::MessageKind::Error);
    // The run stops at the message, and no preview opens.
    EXPECT_TRUE(prompter->modalDialogs().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->Memo1);

    // Mended, the same window runs.
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    QTest::keyClick(form->Memo1, Qt::Key_Backspace);
    QTest::keyClicks(form->Memo1, QStringLiteral("112"));
    int pages = 0;
    prompter->answerModal([&pages](QDialog &d) { return closeWhenGenerated(d, pages); });
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(prompter->modalDialogs().size(), 1);
    EXPECT_GT(pages, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// E&xportar, shown in the tool bar in the window's language: before a run it
// says to run first; after one of either kind, the export window gets that
// run's statement and layout. The next print asks for the printer again,
// though the PDF export switched the layout's print dialog off.
class ExportAfterRun : public ReportFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportAfterRun, TakesTheDataAndPagesOfTheLastRun)
{
    const bool sintetico = GetParam();
    openForm("KORVA", 1);
    EXPECT_TRUE(form->B_Exportar->isVisible());
    EXPECT_EQ(form->B_Exportar->text(), QStringLiteral("E&xportar"));
    // English gives "&Export", while Spanish keeps the same text as Portuguese.
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::English);
    EXPECT_EQ(form->B_Exportar->text(), QStringLiteral("&Export"));
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Spanish);
    EXPECT_EQ(form->B_Exportar->text(), QStringLiteral("E&xportar"));
    // The language goes back to Portuguese before the prompts, so the message texts are the
    // Portuguese ones. TearDown resets it again in any case.
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);

    prompter->answerMessage(ui::Button::Ok);
    // Export before any run shows one message and opens no window.
    QTest::mouseClick(form->B_Exportar, Qt::LeftButton);
    ASSERT_EQ(prompter->messages().size(), 1);
    EXPECT_TRUE(prompter->modalDialogs().isEmpty());

    form->DBLookupComboBox1->setFocus();  // the button took the focus
    typeDate(form->DBLookupComboBox1, form->AdrockDateTimeEdit1, "01012000");
    typeDate(form->AdrockDateTimeEdit1, form->AdrockDateTimeEdit2, "31122030");
    if (sintetico)
        QTest::mouseClick(form->AdrockRadioButton2, Qt::LeftButton);
    int pages = 0;
    prompter->answerModal([&pages](QDialog &d) { return closeWhenGenerated(d, pages); });
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_GT(pages, 0);

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("dados.xlsx"));
    const QString pdf = dir.filePath(QStringLiteral("paginas"));
    prompter->answerMessage(ui::Button::No);  // open the spreadsheet? no
    prompter->answerMessage(ui::Button::Ok);  // exported
    // The script exports twice from one window. The first export writes the spreadsheet to the
    // typed path. Index 1 then switches to the PDF form, written to a path with no extension.
    // Escape closes the window.
    prompter->answerModal([&](QDialog &d) {
        auto &w = static_cast<forms::TF_RelatorioExportar &>(d);
        // The export window receives the same query object the last run used, not a copy rebuilt
        // by the form.
        EXPECT_EQ(w.Q_Registro, form->billingRun().lastQuery());
        QTest::mouseClick(w.caminho, Qt::LeftButton);
        QTest::keyClicks(w.caminho, xlsx);
        QTest::mouseClick(w.B_Localiza, Qt::LeftButton);
        w.cxComboFormaExportar->setCurrentIndex(1);
        w.caminho->clear();
        QTest::keyClicks(w.caminho, pdf);
        QTest::mouseClick(w.B_Localiza, Qt::LeftButton);
        QTest::keyClick(&w, Qt::Key_Escape);
        return w.result();
    });
    QTest::mouseClick(form->B_Exportar, Qt::LeftButton);
    // Both messages and the modal script have been used, so the spreadsheet question and the
    // confirmation were shown.
    EXPECT_TRUE(prompter->allAnswersUsed());
    ASSERT_GT(form->billingRun().lastQuery()->recordCount(), 0);
    // The spreadsheet has one row more than the last run has records; for example, 40 records give
    // 41 rows.
    EXPECT_EQ(korva::testing::readBack(xlsx).rows.size(),
              form->billingRun().lastQuery()->recordCount() + 1);
    // The PDF form writes its file with ".pdf" added to the typed path.
    EXPECT_GT(QFileInfo(pdf + QStringLiteral(".pdf")).size(), 0);

    if (sintetico) {  // "&Imprime" previews the synthetic kind
        prompter->answerModal([&pages](QDialog &d) { return closeWhenGenerated(d, pages); });
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
        EXPECT_TRUE(prompter->allAnswersUsed());
    } else {
        // The print request is counted even though the PDF export switched the layout's print
        // dialog off, so the printer question comes back.
        prompter->answerPrint({false, QString(), 0, 0});
        QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
        EXPECT_EQ(prompter->printRequests().size(), 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The analytic and synthetic kinds, used as the test name suffixes.
INSTANTIATE_TEST_SUITE_P(Kinds, ExportAfterRun, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "synthetic" : "analytic");
});

}  // namespace
}  // namespace korva::billing::testing
