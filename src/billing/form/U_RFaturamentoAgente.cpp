/*
 * The filter window of the billing report "Faturamento por Agente de Venda (Pedido)". The
 * constructor builds its controls at fixed positions inside ClientArea and wires their handlers.
 * The lookup buttons, also reached with F3, fill the code fields, and each field's exit handler
 * shows a description or the "all" text beside it. Printing and visualizing collect the controls
 * into a RunRequest for a BillingRun, which is created on the first run and kept. Export reuses
 * that run's rows and layout, so it needs an earlier run. vFiltro_digitacao_pedido is read for the
 * chosen company and decides how agents are looked up.
 */
#include "billing/form/U_RFaturamentoAgente.h"

#include "forms/form_keys.h"
#include "forms/tool_bar_frame.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/NumEdit.h"
#include "platform/data/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"
#include "platform/ui/prompter.h"
#include "billing/form/date_edit.h"
#include "billing/form/internal/description_label.h"
#include "billing/form/db_lookup_combo.h"
#include "billing/layouts/employee_regions.h"
#include "billing/form/internal/form_texts.h"
#include "billing/form/internal/lookup_button.h"
#include "billing/form/internal/lookup_statements.h"
#include "billing/layouts/report_statements.h"
#include "session/session_queries.h"
#include "session/tagged_value.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace korva::billing {
namespace {

// Positions are given in the window's client coordinates; the controls sit
// in ClientArea, which starts below the tool bar.
constexpr int kToolBarHeight = 37;

// "Iniciado" and "Contendo" in the dialog's operator list.
constexpr int kIniciado = 1;
// The cost-object lookup is the only one that opens with kContendo; every other lookup opens with
// kIniciado.
constexpr int kContendo = 3;

// Takes window coordinates and moves them into ClientArea, so top 72 becomes y 35 below the tool
// bar.
template <class W>
W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top - kToolBarHeight, width, height);
    return widget;
}

// A row's caption, left of its control (whose top is `top`): two lines
// when a language needs them.
QLabel *caption(QWidget *parent, const char *name, const char *text, int top)
{
    // The caption is 31 pixels high and starts 5 above its control, so a 21-pixel control at top t
    // and the caption share the centre line t + 10.5.
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return place(label, name, 12, top - 5, 114, 31);
}

QLabel *description(QWidget *parent, const char *name, int left, int top)
{
    auto *label = new DescriptionLabel(parent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    label->setPalette(pal);
    // The width runs to 8 pixels short of the window's fixed width of 586, so a label at left 279
    // is 299 wide.
    return place(label, name, left, top, 586 - left - 8, 15);
}

lookup::TNumEdit *codeField(QWidget *parent, const char *name, int top)
{
    auto *edit = new lookup::TNumEdit(parent);
    // No decimals and no thousands separator, so the field shows whole codes such as 1234.
    edit->SetDecimals(0);
    edit->SetShowSeparator(false);
    edit->SetAlignment(Qt::AlignRight);
    return place(edit, name, 130, top, 121, 21);
}

DateEdit *dateEdit(QWidget *parent, const char *name, int left, int top)
{
    return place(new DateEdit(parent), name, left, top, 140, 21);
}

QToolButton *searchButton(QWidget *parent, const char *name, int left, int top)
{
    // Only moved here; the button's size comes from lookupButton.
    QToolButton *b = lookupButton(parent, name);
    b->move(left, top - kToolBarHeight);
    return b;
}

}  // namespace

TF_RFaturamentoAgente::TF_RFaturamentoAgente(LookupDialog pesquisa, QWidget *parent)
    : forms::TF_Print_Form5(parent), pesquisa_(std::move(pesquisa))
{
    setObjectName(QStringLiteral("F_RFaturamentoAgente"));
    setWindowTitle(QStringLiteral("Faturamento por Agente de Venda (Pedido)"));
    setFixedSize(586, 447);

    // The queries are made before buildPanel because the company combo takes Q_Empresa as its list
    // source there.
    Q_Empresa = new data::TQuery(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa->setSqlText(statementText(Statement::Empresa));
    Q_Parametros = new data::TQuery(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Parametros->setSqlText(statementText(Statement::Parametros));

    buildPanel();
    connectHandlers();
    siLang_F_RFaturamentoAgente = new ui::FormTranslation(this, reportFormTexts());
    siLang_F_RFaturamentoAgente->setObjectName(QStringLiteral("siLang_F_RFaturamentoAgente"));
    connect(&ui::languageDispatcher(), &ui::LanguageDispatcher::activeLanguageChanged, this,
            [this] { retranslateOffFilters(); });
    for (QLabel *label : {Label3, Label5, Label10, Label12})
        label->setText(todos());
    // When this hook is called, B_ImprimeClick runs with the caller's sender. Any sender other
    // than B_Imprime sends the report to the screen.
    EventoVisualizaFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    forms::setToolWidgetVisible(ToolBar1, B_Exportar, true);
    connect(B_Exportar, &QToolButton::clicked, this, ui::guarded([this] { B_ExportarClick(); }));
    FormCreate();
}

TF_RFaturamentoAgente::~TF_RFaturamentoAgente() = default;

void TF_RFaturamentoAgente::buildPanel()
{
    QWidget *area = ClientArea;
    Label1 = caption(area, "Label1", "Empresa", 72);
    DBLookupComboBox1 = place(new TDBLookupComboBox(area), "DBLookupComboBox1", 130, 72, 316, 21);
    DBLookupComboBox1->setListSource(Q_Empresa, QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("RAZAO_SOCIAL"));

    Label2 = caption(area, "Label2", "Período Faturamento", 98);
    AdrockDateTimeEdit1 = dateEdit(area, "AdrockDateTimeEdit1", 130, 98);
    Label4 = place(new QLabel(QStringLiteral("a"), area), "Label4", 282, 102, 22, 15);
    Label4->setAlignment(Qt::AlignCenter);
    AdrockDateTimeEdit2 = dateEdit(area, "AdrockDateTimeEdit2", 306, 99);

    Label6 = caption(area, "Label6", "Objeto Custo", 125);
    Memo1 = place(new QPlainTextEdit(area), "Memo1", 131, 125, 82, 73);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    b_ObjetoCusto = searchButton(area, "b_ObjetoCusto", 216, 125);
    ckObjetosFilhos = place(new QCheckBox(area), "ckObjetosFilhos", 132, 205, 200, 17);
    ckObjetosFilhos->setText(QStringLiteral("Incluir Objetos Filhos"));
    ckObjetosFilhos->setChecked(true);

    Label7 = caption(area, "Label7", "Região Venda", 228);
    NumEdit2 = codeField(area, "NumEdit2", 228);
    SpeedButton2 = searchButton(area, "SpeedButton2", 255, 227);
    Label5 = description(area, "Label5", 279, 232);

    Label8 = caption(area, "Label8", "Equipe Venda", 253);
    NumEdit5 = codeField(area, "NumEdit5", 253);
    SpeedButton5 = searchButton(area, "SpeedButton5", 255, 252);
    Label12 = description(area, "Label12", 279, 257);

    Label9 = caption(area, "Label9", "Agente", 279);
    NumEdit1 = codeField(area, "NumEdit1", 279);
    SpeedButton1 = searchButton(area, "SpeedButton1", 255, 278);
    Label3 = description(area, "Label3", 279, 283);

    Label11 = caption(area, "Label11", "Cliente", 304);
    NumEdit4 = codeField(area, "NumEdit4", 304);
    SpeedButton4 = searchButton(area, "SpeedButton4", 255, 303);
    Label10 = description(area, "Label10", 279, 308);

    Label13 = caption(area, "Label13", "Categoria", 330);
    NumEdit3 = codeField(area, "NumEdit3", 330);
    SpeedButton3 = searchButton(area, "SpeedButton3", 255, 329);
    NumEdit3->setEnabled(false);
    SpeedButton3->setEnabled(false);
    CheckBox2 = place(new QCheckBox(area), "CheckBox2", 279, 332, 200, 17);
    CheckBox2->setText(QStringLiteral("Outras Categorias"));

    CheckBox1 = place(new QCheckBox(area), "CheckBox1", 130, 358, 200, 17);
    CheckBox1->setText(QStringLiteral("&Quebrar por Cliente"));
    AdrockRadioButton1 = place(new QRadioButton(area), "AdrockRadioButton1", 135, 381, 76, 17);
    AdrockRadioButton1->setText(QStringLiteral("Analítico"));
    AdrockRadioButton1->setChecked(true);
    AdrockRadioButton2 = place(new QRadioButton(area), "AdrockRadioButton2", 213, 380, 90, 17);
    AdrockRadioButton2->setText(QStringLiteral("Sintético"));

    // Tab order follows this list from top to bottom; a new control joins the order only if it is
    // placed in this list.
    const QList<QWidget *> tabOrder{DBLookupComboBox1,
                                    AdrockDateTimeEdit1,
                                    AdrockDateTimeEdit2,
                                    Memo1,
                                    ckObjetosFilhos,
                                    NumEdit2,
                                    NumEdit5,
                                    NumEdit1,
                                    NumEdit4,
                                    NumEdit3,
                                    CheckBox2,
                                    CheckBox1,
                                    AdrockRadioButton1,
                                    AdrockRadioButton2};
    // Starts at 1 so that each control is chained to the one before it.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TF_RFaturamentoAgente::connectHandlers()
{
    connect(DBLookupComboBox1, &TDBLookupComboBox::Click, this,
            ui::guarded([this] { DBLookupComboBox1Click(DBLookupComboBox1); }));
    // Each button's handler gets the button itself as its sender.
    const std::pair<QToolButton *, void (TF_RFaturamentoAgente::*)(QObject *)> buttons[] = {
        {SpeedButton1, &TF_RFaturamentoAgente::SpeedButton1Click},
        {SpeedButton2, &TF_RFaturamentoAgente::SpeedButton2Click},
        {SpeedButton3, &TF_RFaturamentoAgente::SpeedButton3Click},
        {SpeedButton4, &TF_RFaturamentoAgente::SpeedButton4Click},
        {SpeedButton5, &TF_RFaturamentoAgente::SpeedButton5Click},
        {b_ObjetoCusto, &TF_RFaturamentoAgente::b_ObjetoCustoClick}};
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this,
                ui::guarded([this, button, handler] { (this->*handler)(button); }));
    // NumEdit3 has no exit handler: the category has no description label.
    const std::pair<lookup::TNumEdit *, void (TF_RFaturamentoAgente::*)(QObject *)> exits[] = {
        {NumEdit1, &TF_RFaturamentoAgente::NumEdit1Exit},
        {NumEdit2, &TF_RFaturamentoAgente::NumEdit2Exit},
        {NumEdit4, &TF_RFaturamentoAgente::NumEdit4Exit},
        {NumEdit5, &TF_RFaturamentoAgente::NumEdit5Exit}};
    for (const auto &[edit, handler] : exits)
        connect(edit, &lookup::TNumEdit::OnExit, this,
                ui::guarded([this, edit, handler] { (this->*handler)(edit); }));
    connect(CheckBox2, &QCheckBox::toggled, this,
            ui::guarded([this](bool) { CheckBox2Click(CheckBox2); }));
    // Routes key presses of these six controls through eventFilter, which is what makes F3 open
    // their lookups.
    for (QWidget *w : {static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(NumEdit2),
                       static_cast<QWidget *>(NumEdit3), static_cast<QWidget *>(NumEdit4),
                       static_cast<QWidget *>(NumEdit5), static_cast<QWidget *>(Memo1)})
        w->installEventFilter(this);
}

bool TF_RFaturamentoAgente::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes on to the base form's filter.
    if (event->type() != QEvent::KeyPress)
        return forms::TF_Print_Form5::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = keyEvent->key();
    const Qt::KeyboardModifiers shift = keyEvent->modifiers();
    ui::guard([&] {
        if (watched == NumEdit1)
            NumEdit1KeyDown(watched, key, shift);
        else if (watched == NumEdit2)
            NumEdit2KeyDown(watched, key, shift);
        else if (watched == NumEdit3)
            NumEdit3KeyDown(watched, key, shift);
        else if (watched == NumEdit4)
            NumEdit4KeyDown(watched, key, shift);
        else if (watched == NumEdit5)
            NumEdit5KeyDown(watched, key, shift);
        else if (watched == Memo1)
            Memo1KeyDown(watched, key, shift);
    });
    // A handler that consumed the key sets it to 0. Returning true then stops the key from
    // reaching the control, while other keys still reach it. Key presses never reach the base
    // form's filter.
    return key == 0;
}

// Showing ------------------------------------------------------------------

void TF_RFaturamentoAgente::FormShow()
{
    // Q_Empresa is reopened before the company is selected, and the company is selected before
    // CarregaFiltroDigitacaoPedido reads that company's parameters.
    forms::TF_Print_Form5::FormShow();
    Q_Empresa->close();
    Q_Empresa->open();
    DBLookupComboBox1->SetKeyValue(session::EmpresaAtual());
    CarregaFiltroDigitacaoPedido();
    const QDate today = QDate::currentDate();
    AdrockDateTimeEdit1->setDate(today);
    AdrockDateTimeEdit2->setDate(today);
    DBLookupComboBox1->setFocus();
}

// Reads FILTRO_DIGITACAO_PEDIDO for the company in the combo, so it must run again whenever the
// company changes. SpeedButton1Click takes "R" to mean agents by region; any other value means
// agents by team.
void TF_RFaturamentoAgente::CarregaFiltroDigitacaoPedido()
{
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setAsFloat(DBLookupComboBox1->KeyValue().toDouble());
    Q_Parametros->open();
    vFiltro_digitacao_pedido =
        Q_Parametros->fieldByName(QStringLiteral("FILTRO_DIGITACAO_PEDIDO")).asString();
}

void TF_RFaturamentoAgente::DBLookupComboBox1Click(QObject *)
{
    CarregaFiltroDigitacaoPedido();
}

// Lookups ------------------------------------------------------------------

lookup::TF_PesquisaGlobal5 &TF_RFaturamentoAgente::pesquisa() const
{
    // pesquisa_ may be empty or may return no dialog; either way the lookup stops with
    // std::logic_error.
    lookup::TF_PesquisaGlobal5 *dialog = pesquisa_ ? pesquisa_() : nullptr;
    if (!dialog)
        throw std::logic_error("The lookup dialog F_PesquisaGlobal5 is not available");
    return *dialog;
}

QVariant TF_RFaturamentoAgente::lookupValue(const QString &sql, int resultField, int defaultField,
                                            int defaultOperator) const
{
    // Callers treat a null result as no choice and leave their field as it was.
    return pesquisa().Open(sql, resultField, defaultField, defaultOperator, lookup::pgWordSearch,
                           QString());
}

void TF_RFaturamentoAgente::SpeedButton1Click(QObject *)
{
    NumEdit1->setFocus();
    // With the "R" filter, agents are listed by the regions the user may see and the region code.
    // Otherwise they are listed by the team code.
    const QString sql = vFiltro_digitacao_pedido != QLatin1String("R")
                            ? agentLookupByTeam(NumEdit5->Value())
                            : agentLookupByRegion(VisualizarRegioes(), NumEdit2->Value());
    const QVariant value = lookupValue(sql, 1, 2, kIniciado);
    if (value.isNull())
        return;
    NumEdit1->SetValue(value.toDouble());
    // The exit handler is called directly so the description follows the code just set.
    NumEdit1Exit(NumEdit1);
}

void TF_RFaturamentoAgente::SpeedButton2Click(QObject *)
{
    const QVariant value = lookupValue(regionLookupStatement(VisualizarRegioes()), 2, 2, kIniciado);
    if (value.isNull())
        return;
    NumEdit2->SetValue(value.toDouble());
    NumEdit2Exit(NumEdit2);
}

void TF_RFaturamentoAgente::SpeedButton3Click(QObject *)
{
    NumEdit3->setFocus();
    const QVariant value = lookupValue(categoryLookupStatement(), 1, 1, kIniciado);
    if (value.isNull())
        return;
    NumEdit3->SetValue(value.toDouble());
}

void TF_RFaturamentoAgente::SpeedButton4Click(QObject *)
{
    NumEdit4->setFocus();
    const QVariant value = lookupValue(clientLookupStatement(NumEdit1->Value()), 1, 2, kIniciado);
    if (value.isNull())
        return;
    NumEdit4->SetValue(value.toDouble());
    NumEdit4Exit(NumEdit4);
}

void TF_RFaturamentoAgente::SpeedButton5Click(QObject *)
{
    NumEdit5->setFocus();
    const QVariant value = lookupValue(teamLookupStatement(), 1, 2, kIniciado);
    if (value.isNull())
        return;
    NumEdit5->SetValue(value.toDouble());
    NumEdit5Exit(NumEdit5);
}

void TF_RFaturamentoAgente::b_ObjetoCustoClick(QObject *)
{
    Memo1->setFocus();
    const QVariant value = lookupValue(costObjectLookupStatement(), 1, 2, kContendo);
    if (value.isNull())
        return;
    // Each chosen cost object is added as a new memo line; runRequest passes the memo's whole text
    // on.
    Memo1->appendPlainText(session::valueToText(value));
}

// Descriptions -------------------------------------------------------------

QString TF_RFaturamentoAgente::todos() const
{
    // The text of the kTodosEntry component in the active language.
    return siLang_F_RFaturamentoAgente->text(QString::fromLatin1(kTodosEntry), "text");
}

void TF_RFaturamentoAgente::describe(QLabel *label, bool filterOn, const QString &table,
                                     const QString &column, const QString &keyColumn, double value)
{
    // A filter that is off shows the "all" text. One that is on shows the column looked up by its
    // key, for example FANTASIA of the entity whose CODIGO_ENTIDADE is the agent code.
    if (!filterOn) {
        label->setText(todos());
        return;
    }
    label->setText(
        session::BuscaValor(table, column, keyColumn, QString(), QVariant(value)).toString());
}

void TF_RFaturamentoAgente::NumEdit1Exit(QObject *)
{
    const double value = NumEdit1->Value();
    describe(Label3, value != 0, QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("FANTASIA"),
             QStringLiteral("CODIGO_ENTIDADE"), value);
}

void TF_RFaturamentoAgente::NumEdit2Exit(QObject *)
{
    const double value = NumEdit2->Value();
    describe(Label5, value != 0, QStringLiteral("KORVA_FIN.REGIAO_VENDA"), QStringLiteral("NOME"),
             QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), value);
    // A non-zero region resets the agent to 0 and its label to "all"; clearing the region leaves
    // the agent as it was.
    if (value != 0) {
        NumEdit1->SetValue(0);
        Label3->setText(todos());
    }
}

void TF_RFaturamentoAgente::NumEdit4Exit(QObject *)
{
    const double value = NumEdit4->Value();
    // Unlike the other fields, the client counts as set only when positive, so a negative code
    // shows the "all" text.
    describe(Label10, value > 0, QStringLiteral("KORVA_FIN.CLIENTE"),
             QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_CLIENTE"), value);
}

void TF_RFaturamentoAgente::NumEdit5Exit(QObject *)
{
    const double value = NumEdit5->Value();
    describe(Label12, value != 0, QStringLiteral("KORVA_VEN.EQUIPE_VENDA"),
             QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_EQUIPE_VENDA"), value);
}

void TF_RFaturamentoAgente::retranslateOffFilters()
{
    const ui::TranslationEntry *entry = nullptr;
    // texts must outlive entry, which points into it.
    const std::vector<ui::TranslationEntry> texts = reportFormTexts();
    for (const ui::TranslationEntry &e : texts)
        if (e.component == QLatin1String(kTodosEntry))
            entry = &e;
    if (!entry)
        return;
    // Only labels showing "all" in some language are retranslated; a label showing a looked-up
    // description stays as it is.
    for (QLabel *label : {Label3, Label5, Label10, Label12})
        if (std::find(entry->texts.begin(), entry->texts.end(), label->text())
            != entry->texts.end())
            label->setText(todos());
}

// Keys and switches --------------------------------------------------------

namespace {

void clickOnF3(int &Key, QToolButton *button)
{
    if (Key != Qt::Key_F3)
        return;
    // Zeroing the key marks it consumed, which makes eventFilter swallow the F3.
    Key = 0;
    button->click();
}

}  // namespace

void TF_RFaturamentoAgente::NumEdit1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    clickOnF3(Key, SpeedButton1);
}

void TF_RFaturamentoAgente::NumEdit2KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    clickOnF3(Key, SpeedButton2);
}

void TF_RFaturamentoAgente::NumEdit3KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    clickOnF3(Key, SpeedButton3);
}

void TF_RFaturamentoAgente::NumEdit4KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    clickOnF3(Key, SpeedButton4);
}

void TF_RFaturamentoAgente::NumEdit5KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    clickOnF3(Key, SpeedButton5);
}

void TF_RFaturamentoAgente::Memo1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    clickOnF3(Key, b_ObjetoCusto);
}

void TF_RFaturamentoAgente::CheckBox2Click(QObject *)
{
    // Turning the box off also resets the category to 0; runRequest sends 0 whenever the box is
    // off, whatever the field holds.
    const bool on = CheckBox2->isChecked();
    NumEdit3->setEnabled(on);
    SpeedButton3->setEnabled(on);
    if (on)
        NumEdit3->setFocus();
    else
        NumEdit3->SetValue(0);
}

// The run ---------------------------------------------------------------

BillingRun &TF_RFaturamentoAgente::billingRun()
{
    // Created on the first run and kept, so the export below finds the last run's rows and layout.
    if (!billingRun_)
        billingRun_ = std::make_unique<BillingRun>(this, *Q_Empresa);
    return *billingRun_;
}

RunRequest TF_RFaturamentoAgente::runRequest() const
{
    RunRequest r;
    ReportFilters &f = r.filters;
    f.inicio = AdrockDateTimeEdit1->date();
    f.fim = AdrockDateTimeEdit2->date();
    f.empresa = DBLookupComboBox1->KeyValue().toDouble();
    f.regiao = NumEdit2->Value();
    f.equipe = NumEdit5->Value();
    // The agent code goes into the representante field.
    f.representante = NumEdit1->Value();
    f.cliente = NumEdit4->Value();
    f.outrasCategorias = CheckBox2->isChecked();
    f.categoria = f.outrasCategorias ? NumEdit3->Value() : 0;
    f.incluirFilhos = ckObjetosFilhos->isChecked();
    r.objetosCusto = Memo1->toPlainText();
    r.quebraCliente = CheckBox1->isChecked();
    r.sintetico = AdrockRadioButton2->isChecked();
    // The boxes' dates, joined by the word between them.
    r.periodo = AdrockDateTimeEdit1->dateText() + u' ' + Label4->text() + u' '
                + AdrockDateTimeEdit2->dateText();
    return r;
}

void TF_RFaturamentoAgente::B_ImprimeClick(QObject *Sender)
{
    forms::TF_Print_Form5::B_ImprimeClick(Sender);
    // Only B_Imprime sends the report to the printer; any other sender, such as the visualize
    // hook, sends it to the screen.
    const RunDevice device = Sender == B_Imprime ? RunDevice::Printer : RunDevice::Screen;
    // When execute reports false, focus goes back to the cost-object memo.
    if (!billingRun().execute(runRequest(), device))
        Memo1->setFocus();
}

void TF_RFaturamentoAgente::B_ExportarClick()
{
    forms::removeFocus(this);
    data::TQuery *query = billingRun_ ? billingRun_->rowsForExport() : nullptr;
    report::Report *layout = billingRun_ ? billingRun_->lastLayout() : nullptr;
    // Export needs an earlier run whose query is still open and a layout; without them the user is
    // asked to view or print the report first.
    if (!query || !query->active() || !layout) {
        ui::prompter().message(
            {ui::MessageKind::Information,
             QStringLiteral("Visualize ou imprima o relatório antes de exportá-lo."),
             ui::Button::Ok, ui::Button::None, QString()},
            this);
        return;
    }
    exportar_relatorio(query, layout, 0);
}

}  // namespace korva::billing
