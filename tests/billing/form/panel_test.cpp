// The filter panel of the billing report window driven with keys: what it
// shows when it opens, the company list and its filter mode, the
// descriptions the code fields look up on exit, "Outras Categorias", the
// tab order, and hostile input that must leave the window usable.
#include "report_form_fixture.h"

#include "../../support/case_name.h"

#include "billing/form/date_edit.h"
#include "billing/form/internal/description_label.h"
#include "billing/form/db_lookup_combo.h"
#include "platform/ui/language.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <QAbstractItemView>
#include <QHelpEvent>

namespace korva::billing::testing {
namespace {

// Drives the filter panel of the billing report window with mouse and keys through the
// ReportFormTest fixture, then checks what it shows. Tests start with openForm for a user and
// company. They type, leave or click fields so the form's exit and change handlers run before
// assertions read labels, values and the statement a later F3 lookup received. Parameterised
// suites cover the company combo, the exit descriptions and hostile input, sharing the field and
// label selector lambdas. Several tests also require the fixture's errors list to be empty, and
// some save grabs of the window.
const QString kTodos = QStringLiteral("<Todos>");

TEST_F(ReportFormTest, OpensOnTheSessionsCompanyWithTodayAndEveryFilterOff)
{
    openForm("KORVA", 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Faturamento por Agente de Venda (Pedido)"));
    EXPECT_EQ(form->DBLookupComboBox1->KeyValue().toInt(), 2);
    // The expected text is built by the database from the same company row, so the test holds no
    // literal company name.
    EXPECT_EQ(form->DBLookupComboBox1->currentText(),
              scalar(QStringLiteral("SELECT '( 02) '||RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA "
                                    "WHERE CODIGO_EMPRESA = 2"))
                  .toString());
    // The list holds the companies the user may see (codes as Oracle's
    // TO_CHAR(n, '09') writes them, with the sign's blank) and "<TODAS>"; the
    // company list stands on the company shown.
    QStringList items;
    // Only the first five characters are compared: enough for the bracketed code and the start of
    // <TODAS>.
    for (int i = 0; i < form->DBLookupComboBox1->count(); ++i)
        items << form->DBLookupComboBox1->itemText(i).left(5);
    EXPECT_EQ(items, (QStringList{"( 01)", "( 02)", "( 03)", "<TODA"}));
    EXPECT_EQ(form->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 2);
    // Company 2 loads mode E. As CompanyPick checks, any mode other than R makes the agent lookup
    // use the team statement.
    EXPECT_EQ(form->vFiltro_digitacao_pedido, QStringLiteral("E"));
    EXPECT_TRUE(form->Q_Parametros->active());

    EXPECT_EQ(form->focusWidget(), form->DBLookupComboBox1);
    EXPECT_EQ(form->AdrockDateTimeEdit1->date(), QDate::currentDate());
    EXPECT_EQ(form->AdrockDateTimeEdit2->date(), QDate::currentDate());
    EXPECT_EQ(form->AdrockDateTimeEdit1->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(form->ckObjetosFilhos->isChecked());
    // PaintedText is what the edit draws, so a zero value must still show as 0.
    for (const lookup::TNumEdit *edit :
         {form->NumEdit1, form->NumEdit2, form->NumEdit3, form->NumEdit4, form->NumEdit5})
        EXPECT_EQ(edit->PaintedText(), QStringLiteral("0")) << edit->objectName().toStdString();
    for (const QLabel *label : {form->Label3, form->Label5, form->Label10, form->Label12})
        EXPECT_EQ(label->text(), kTodos);
    // The category field and its button stay disabled until CheckBox2 is checked.
    EXPECT_FALSE(form->NumEdit3->isEnabled());
    EXPECT_FALSE(form->SpeedButton3->isEnabled());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->AdrockRadioButton1->isChecked());
    EXPECT_FALSE(form->AdrockRadioButton2->isChecked());
    ::korva::testing::saveGrab(*form, "F_RFaturamentoAgente_pt");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A company picked with the keys reloads the filter mode, and the agent
// lookup follows it.
struct CompanyCase {
    const char *label;
    // Keys sent to the combo, starting from company 2.
    QList<Qt::Key> keys;
    // Expected company key, with 0 for <TODAS>.
    int key;
    // Expected vFiltro_digitacao_pedido. It is empty both for <TODAS> and for company 3.
    const char *mode;
};

class CompanyPick : public ReportFormTest, public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(CompanyPick, ReloadsTheFilterModeAndTheAgentLookupFollows)
{
    const CompanyCase &c = GetParam();
    openForm("KORVA", 2);
    // The keys go to the combo itself, so Home, End, Up and Down move through the entries 01, 02,
    // 03 and <TODAS>.
    for (Qt::Key key : c.keys)
        QTest::keyClick(form->DBLookupComboBox1, key);
    EXPECT_EQ(form->DBLookupComboBox1->KeyValue().toInt(), c.key);
    EXPECT_EQ(form->vFiltro_digitacao_pedido, QString::fromLatin1(c.mode));
    EXPECT_EQ(form->Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
              form->DBLookupComboBox1->currentText());

    const LookupSeen seen = f3(form->NumEdit1, 0);
    ASSERT_TRUE(seen.opened);
    // Only mode R takes the agent lookup off the team statement. An empty mode behaves as team
    // mode.
    EXPECT_EQ(seen.statement.value(1).contains(QStringLiteral("EQUIPE_VENDA_MEMBRO")),
              QString::fromLatin1(c.mode) != QStringLiteral("R"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Worked example: End lands on <TODAS> with key 0. Two Ups then step back through 03 to 02, which
// restores mode E.
INSTANTIATE_TEST_SUITE_P(
    Companies, CompanyPick,
    ::testing::Values(CompanyCase{"all companies empties the mode", {Qt::Key_End}, 0, ""},
                      CompanyCase{"company 1 by region", {Qt::Key_Home}, 1, "R"},
                      CompanyCase{"company 3 without mode", {Qt::Key_Down}, 3, ""},
                      CompanyCase{
                          "back to company 2", {Qt::Key_End, Qt::Key_Up, Qt::Key_Up}, 2, "E"}),
    ::korva::testing::ByLabel());

// What each code field shows beside it after the user leaves it.
struct ExitCase {
    const char *label;
    std::function<lookup::TNumEdit *(TF_RFaturamentoAgente &)> field;
    std::function<QLabel *(TF_RFaturamentoAgente &)> description;
    const char *keys;
    const char *expected;  // nullptr: "<Todos>"; else a statement giving the text
    bool agentReset;
};

class ExitDescription : public ReportFormTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitDescription, ShowsTheLookedUpTextOrTodos)
{
    const ExitCase &c = GetParam();
    // Company 1 filters by region. Agent 10 is set first so the reset by a region exit can be
    // observed.
    openForm("KORVA", 1);
    typeInto(form->NumEdit1, QStringLiteral("10"));
    leave(form->NumEdit1);
    const QString agent = form->Label3->text();
    EXPECT_EQ(agent, scalar(QStringLiteral("SELECT FANTASIA FROM KORVA_VEN.ENTIDADE "
                                           "WHERE CODIGO_ENTIDADE = 10"))
                         .toString());

    lookup::TNumEdit *field = c.field(*form);
    typeInto(field, QString::fromLatin1(c.keys));
    leave(field);
    const QString expected = c.expected ? scalar(QString::fromUtf8(c.expected)).toString() : kTodos;
    EXPECT_EQ(c.description(*form)->text(), expected);
    // Skipped for the agent field itself, whose own exit decides the agent.
    if (field != form->NumEdit1) {
        EXPECT_EQ(form->NumEdit1->Value(), c.agentReset ? 0 : 10);
        EXPECT_EQ(form->Label3->text(), c.agentReset ? kTodos : agent);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

auto agentField = [](TF_RFaturamentoAgente &f) { return f.NumEdit1; };
auto regionField = [](TF_RFaturamentoAgente &f) { return f.NumEdit2; };
auto clientField = [](TF_RFaturamentoAgente &f) { return f.NumEdit4; };
auto teamField = [](TF_RFaturamentoAgente &f) { return f.NumEdit5; };
auto agentLabel = [](TF_RFaturamentoAgente &f) { return f.Label3; };
auto regionLabel = [](TF_RFaturamentoAgente &f) { return f.Label5; };
auto clientLabel = [](TF_RFaturamentoAgente &f) { return f.Label10; };
auto teamLabel = [](TF_RFaturamentoAgente &f) { return f.Label12; };

INSTANTIATE_TEST_SUITE_P(
    Fields, ExitDescription,
    ::testing::Values(
        ExitCase{"agent 11", agentField, agentLabel, "11",
                 "SELECT FANTASIA FROM KORVA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 11", false},
        ExitCase{"agent minus 5 is looked up", agentField, agentLabel, "5-", "SELECT '' FROM DUAL",
                 false},
        ExitCase{"agent 0", agentField, agentLabel, "0", nullptr, false},
        ExitCase{"region 3 resets the agent", regionField, regionLabel, "3",
                 "SELECT NOME FROM KORVA_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = 3", true},
        ExitCase{"unknown region resets the agent", regionField, regionLabel, "999",
                 "SELECT '' FROM DUAL", true},
        ExitCase{"region 0 keeps the agent", regionField, regionLabel, "0", nullptr, false},
        ExitCase{"client minus 5 is off", clientField, clientLabel, "5-", nullptr, false},
        ExitCase{"client 0", clientField, clientLabel, "0", nullptr, false},
        ExitCase{"unknown client", clientField, clientLabel, "987654", "SELECT '' FROM DUAL",
                 false},
        ExitCase{"team 2", teamField, teamLabel, "2",
                 "SELECT DESCRICAO FROM KORVA_VEN.EQUIPE_VENDA WHERE CODIGO_EQUIPE_VENDA = 2",
                 false},
        ExitCase{"team minus 3 is looked up", teamField, teamLabel, "3-", "SELECT '' FROM DUAL",
                 false}),
    ::korva::testing::ByLabel());

// Clicking back into region 3 and leaving without typing still resets agent 13. The reset follows
// the exit itself, not a changed value.
TEST_F(ReportFormTest, RegionExitResetsTheAgentEvenWhenTheRegionDidNotChange)
{
    openForm("KORVA", 1);
    typeInto(form->NumEdit2, QStringLiteral("3"));
    leave(form->NumEdit2);
    typeInto(form->NumEdit1, QStringLiteral("13"));
    leave(form->NumEdit1);
    ASSERT_NE(form->Label3->text(), kTodos);
    QTest::mouseClick(form->NumEdit2, Qt::LeftButton);
    leave(form->NumEdit2);
    EXPECT_EQ(form->NumEdit1->Value(), 0);
    EXPECT_EQ(form->Label3->text(), kTodos);
}

TEST_F(ReportFormTest, OutrasCategoriasEnablesTheCategoryAndUncheckingClearsIt)
{
    openForm();
    QTest::mouseClick(form->NumEdit4, Qt::LeftButton);
    QTest::keyClick(form->NumEdit4, Qt::Key_Tab);  // NumEdit3 is skipped while disabled
    ASSERT_EQ(form->focusWidget(), form->CheckBox2);
    // Checking the box enables the category and moves the focus on to NumEdit3, as the next
    // assertion requires.
    QTest::keyClick(form->CheckBox2, Qt::Key_Space);
    EXPECT_TRUE(form->NumEdit3->isEnabled());
    EXPECT_TRUE(form->SpeedButton3->isEnabled());
    ASSERT_EQ(form->focusWidget(), form->NumEdit3);
    QTest::keyClicks(form->NumEdit3, QStringLiteral("12"));
    // No leave() is needed here: Value() already reflects the typed digits before the exit.
    EXPECT_EQ(form->NumEdit3->Value(), 12);

    QTest::keyClick(form->NumEdit3, Qt::Key_Tab);
    ASSERT_EQ(form->focusWidget(), form->CheckBox2);
    QTest::keyClick(form->CheckBox2, Qt::Key_Space);
    EXPECT_FALSE(form->NumEdit3->isEnabled());
    EXPECT_FALSE(form->SpeedButton3->isEnabled());
    // Unchecking also clears the category back to 0, besides disabling it.
    EXPECT_EQ(form->NumEdit3->Value(), 0);
    // F3 in the disabled row opens nothing (no modal script is queued).
    QTest::keyClick(form->NumEdit3, Qt::Key_F3);
    // The empty prompter->modalDialogs() shows no lookup dialog was opened.
    EXPECT_TRUE(prompter->modalDialogs().isEmpty());
}

TEST_F(ReportFormTest, TabVisitsTheFiltersInTheirOrder)
{
    openForm();
    // Without this click NumEdit3 would be disabled and left out of the Tab chain.
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);  // so the category takes part
    form->DBLookupComboBox1->setFocus();
    QStringList visited{form->focusWidget()->objectName()};
    // Fourteen Tabs from the combo visit all thirteen filters, then wrap to the combo and the
    // first date, so the chain is closed. AdrockRadioButton2 is never visited.
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        visited << form->focusWidget()->objectName();
    }
    EXPECT_EQ(visited,
              (QStringList{"DBLookupComboBox1", "AdrockDateTimeEdit1", "AdrockDateTimeEdit2",
                           "Memo1", "ckObjetosFilhos", "NumEdit2", "NumEdit5", "NumEdit1",
                           "NumEdit4", "NumEdit3", "CheckBox2", "CheckBox1", "AdrockRadioButton1",
                           "DBLookupComboBox1", "AdrockDateTimeEdit1"}));
}

// Hostile input in the code fields: the statements receive digits only and
// the window stays usable.
struct HostileCase {
    const char *label;
    std::function<lookup::TNumEdit *(TF_RFaturamentoAgente &)> field;
    const char *typed;   // keys typed
    const char *pasted;  // then pasted with Ctrl+V over the whole text
    // Expected Value() after typing and pasting.
    double value;
    std::function<QWidget *(TF_RFaturamentoAgente &)> lookupFrom;  // F3 here afterwards
    const char *statementEnd;                                      // how its statement ends
};

class HostileInput : public ReportFormTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInput, ReachesTheStatementsAsANumberOnly)
{
    const HostileCase &c = GetParam();
    openForm("KORVA", 1);  // agents by region
    lookup::TNumEdit *field = c.field(*form);
    typeInto(field, QString::fromLatin1(c.typed));
    // selectAll runs before Ctrl+V, so the paste replaces the whole text.
    if (*c.pasted) {
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(field->Value(), c.value);
    leave(field);

    // F3 from another field shows how this field's value reached that field's statement.
    const LookupSeen seen = f3(c.lookupFrom(*form), 0);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.statement.value(1).endsWith(QString::fromLatin1(c.statementEnd)))
        << seen.statement.value(1).toStdString();

    // Still usable: a team chosen afterwards fills in as usual.
    const LookupSeen team = f3(form->NumEdit5, 0, 2);
    ASSERT_TRUE(team.opened);
    EXPECT_EQ(form->NumEdit5->Value(), 2);
    EXPECT_EQ(form->Label12->text(), QStringLiteral("Equipe Atacado Interior"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Worked examples: "abc7x" keeps 7, and "7 OR 1=1" keeps the digits as 711. "7,9" is 7.9, yet the
// statement ends in 7. "-3)) OR 1=1 --" keeps sign and digits as -311. Thirty digits become the
// double 1.2345678901234568e29, written whole in the client statement. Region -4 falls back to
// kEveryAgent, as with no region.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInput,
    ::testing::Values(
        HostileCase{"letters are refused", regionField, "abc7x", "", 7,
                    [](auto &f) { return f.NumEdit1; }, "RR.SEQUENCIAL_REGIAO_VENDA = 7"},
        HostileCase{"pasted condition", regionField, "", "7 OR 1=1", 711,
                    [](auto &f) { return f.NumEdit1; }, "RR.SEQUENCIAL_REGIAO_VENDA = 711"},
        HostileCase{"pasted fraction", regionField, "", "7,9", 7.9,
                    [](auto &f) { return f.NumEdit1; }, "RR.SEQUENCIAL_REGIAO_VENDA = 7"},
        HostileCase{"pasted closing bracket", agentField, "", "-3)) OR 1=1 --", -311,
                    [](auto &f) { return f.NumEdit4; },
                    "DECODE(-311,0,R.CODIGO_REPRESENTANTE,-311))"},
        HostileCase{"huge agent", agentField, "", "123456789012345678901234567890",
                    1.2345678901234568e29, [](auto &f) { return f.NumEdit4; },
                    "DECODE(123456789012345677877719597056,0,R.CODIGO_REPRESENTANTE,"
                    "123456789012345677877719597056))"},
        HostileCase{"negative region", regionField, "4-", "", -4,
                    [](auto &f) { return f.NumEdit1; }, "WHERE E.ID_ENTIDADE = R.ID_ENTIDADE "}),
    ::korva::testing::ByLabel());

TEST_F(ReportFormTest, TextsFollowTheLanguageAndOffFiltersSayAllInIt)
{
    openForm("KORVA", 1);
    typeInto(form->NumEdit5, QStringLiteral("2"));
    leave(form->NumEdit5);
    struct Row {
        int language;
        const char *caption;
        const char *region;
        const char *breakBox;
        const char *all;
        const char *grab;
    };
    const Row rows[] = {
        {ui::LanguageDispatcher::Spanish, "Facturación por Agente de Ventas (Pedido)",
         "Región de Venta", "&Agrupar por Cliente", "<Todos>", "F_RFaturamentoAgente_es"},
        {ui::LanguageDispatcher::English, "Billing by Sales Agent (Order)", "Sales Region",
         "&Group by Customer", "<All>", "F_RFaturamentoAgente_en"},
        {ui::LanguageDispatcher::Portuguese, "Faturamento por Agente de Venda (Pedido)",
         "Região Venda", "&Quebrar por Cliente", "<Todos>", "F_RFaturamentoAgente_pt2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.language);
        ui::languageDispatcher().setActiveLanguage(r.language);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(r.caption));
        EXPECT_EQ(form->Label7->text(), QString::fromUtf8(r.region));
        EXPECT_EQ(form->CheckBox1->text(), QString::fromUtf8(r.breakBox));
        EXPECT_EQ(form->Label3->text(), QString::fromUtf8(r.all));
        EXPECT_EQ(form->Label12->text(), QStringLiteral("Equipe Atacado Interior"));
        ::korva::testing::saveGrab(*form, r.grab);
    }
    // A filter left off after the change says it in the new language.
    ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::English);
    // Typing 0 after the switch must show the English <All>, so the off text follows the language
    // active at exit.
    typeInto(form->NumEdit5, QStringLiteral("0"));
    leave(form->NumEdit5);
    EXPECT_EQ(form->Label12->text(), QStringLiteral("<All>"));
}

// Texts longer than their control: a description ends in "…" and shows
// whole as its tool tip, a long company name is the combo's tool tip and
// fits its open list, and a 20-digit code is drawn smaller, every digit in
// the box.
TEST_F(ReportFormTest, TextsThatDoNotFitShowWhole)
{
    openForm("KORVA", 1);
    // Six copies of the phrase, trimmed of the final blank, make a name longer than the label.
    const QString longName = QString(QStringLiteral("COMERCIAL DE CARNES ")).repeated(6).trimmed();
    auto *label = qobject_cast<DescriptionLabel *>(form->Label10);
    ASSERT_NE(label, nullptr);
    label->setText(QStringLiteral("CARNES"));
    EXPECT_FALSE(label->elided());
    label->setText(longName);
    EXPECT_TRUE(label->elided());
    // text() keeps the whole name, and only the drawing is elided.
    EXPECT_EQ(label->text(), longName);
    // A tool-tip help event at a point inside the label asks it for its tool tip, which must be
    // the whole name.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), longName);
    QToolTip::hideText();

    TDBLookupComboBox *combo = form->DBLookupComboBox1;
    // Key 99 is an extra row, removed at the end so the company list is as it was opened.
    combo->addItem(longName, 99);
    combo->setCurrentIndex(combo->count() - 1);
    EXPECT_EQ(combo->toolTip(), longName);
    combo->showPopup();
    EXPECT_GE(combo->view()->width(), combo->fontMetrics().horizontalAdvance(longName));
    combo->hidePopup();
    combo->removeItem(combo->count() - 1);

    lookup::TNumEdit *code = form->NumEdit4;
    // A value this large is not exact in a double, so the test only requires at least 20 painted
    // characters.
    code->SetValue(12345678901234567890.0);
    const QString digits = code->PaintedText();
    EXPECT_GE(digits.size(), 20);
    EXPECT_LT(code->PaintedFont().pointSizeF(), code->font().pointSizeF());
    // The painted digits must fit the control's width less 4 pixels.
    EXPECT_LE(QFontMetricsF(code->PaintedFont()).horizontalAdvance(digits), code->width() - 4);
}

}  // namespace
}  // namespace korva::billing::testing
