#pragma once
// TF_RFaturamentoAgente: "Faturamento por Agente de Venda (Pedido)", the
// billing-by-agent report's parameter window. The filter panel (company,
// billing period, cost objects, region, team, agent, client, order category,
// client break, analytic or synthetic kind), the lookups that fill it
// through the shared word-search dialog, the descriptions beside the code
// fields, and the run that both tool-bar buttons start.
//
// Code fields hold numbers, 0 meaning "all"; a code reaches a lookup
// statement only as its numeric value written in digits (never as the text
// in the field). The company list decides how agents are chosen: by region
// when the company's order-entry filter mode is "R", otherwise by team.
#include "forms/C_Print_Form5.h"
#include "billing/run/billing_run.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace korva::data {
class TQuery;
}
namespace korva::lookup {
class TF_PesquisaGlobal5;
class TNumEdit;
}

namespace korva::billing {

class DateEdit;
class TDBLookupComboBox;

class TF_RFaturamentoAgente : public forms::TF_Print_Form5 {
    Q_OBJECT
public:
    // Where the lookups find the shared dialog (the library's
    // F_PesquisaGlobal5); asked at each lookup, it may return null once the
    // library has released its dialogs.
    using LookupDialog = std::function<lookup::TF_PesquisaGlobal5 *()>;

    explicit TF_RFaturamentoAgente(LookupDialog pesquisa, QWidget *parent = nullptr);
    ~TF_RFaturamentoAgente() override;

    // Plain captions.
    QLabel *Label1;   // "Empresa"
    QLabel *Label2;   // "Período Faturamento"
    QLabel *Label4;   // "a"
    QLabel *Label6;   // "Objeto Custo"
    QLabel *Label7;   // "Região Venda"
    QLabel *Label8;   // "Equipe Venda"
    QLabel *Label9;   // "Agente"
    QLabel *Label11;  // "Cliente"
    QLabel *Label13;  // "Categoria"

    TDBLookupComboBox *DBLookupComboBox1;
    DateEdit *AdrockDateTimeEdit1;
    DateEdit *AdrockDateTimeEdit2;
    QPlainTextEdit *Memo1;
    QToolButton *b_ObjetoCusto;
    QCheckBox *ckObjetosFilhos;
    lookup::TNumEdit *NumEdit1;  // agent
    lookup::TNumEdit *NumEdit2;  // region
    lookup::TNumEdit *NumEdit3;  // order category
    lookup::TNumEdit *NumEdit4;  // client
    lookup::TNumEdit *NumEdit5;  // team
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    // Descriptions of the agent, region, client and team.
    QLabel *Label3;
    QLabel *Label5;
    QLabel *Label10;
    QLabel *Label12;
    QCheckBox *CheckBox1;              // "&Quebrar por Cliente"
    QCheckBox *CheckBox2;              // "Outras Categorias"
    QRadioButton *AdrockRadioButton1;  // "Analítico"
    QRadioButton *AdrockRadioButton2;  // "Sintético"

    data::TQuery *Q_Empresa;     // the companies the user may see, and "<TODAS>"
    data::TQuery *Q_Parametros;  // the order-entry filter mode of one company

    // "R": agents are chosen by region; anything else, empty included: by team.
    QString vFiltro_digitacao_pedido;

    // The company list, the session's company, its filter mode, today's date.
    void FormShow() override;
    // Reads the filter mode of the company the combo shows.
    void CarregaFiltroDigitacaoPedido();
    virtual void DBLookupComboBox1Click(QObject *Sender);

    virtual void SpeedButton1Click(QObject *Sender);  // agent
    virtual void SpeedButton2Click(QObject *Sender);  // region
    virtual void SpeedButton3Click(QObject *Sender);  // order category
    virtual void SpeedButton4Click(QObject *Sender);  // client
    virtual void SpeedButton5Click(QObject *Sender);  // team
    virtual void b_ObjetoCustoClick(QObject *Sender);

    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit2Exit(QObject *Sender);
    virtual void NumEdit4Exit(QObject *Sender);
    virtual void NumEdit5Exit(QObject *Sender);

    // F3 in a code field or in the memo clicks the row's lookup button (and
    // the key is consumed: Key becomes 0).
    virtual void NumEdit1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void NumEdit2KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void NumEdit3KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void NumEdit4KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void NumEdit5KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void Memo1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);

    // "Outras Categorias": the category row is enabled while it is checked.
    virtual void CheckBox2Click(QObject *Sender);

    // Both "&Visualiza" and "&Imprime" (told apart by the sender): the run
    // of what the filters say now; a cost-object line that is not
    // registered moves the focus to the memo.
    void B_ImprimeClick(QObject *Sender) override;
    // E&xportar: the export window on the statement and layout of the last
    // run; before any run, a message says to run the report first.
    void B_ExportarClick();
    // The run of this window (its layouts live as long as the window).
    BillingRun &billingRun();
    // What the controls say now, as a run reads them.
    RunRequest runRequest() const;

    // The description shown when a filter is off ("<Todos>" in Portuguese).
    QString todos() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void connectHandlers();
    lookup::TF_PesquisaGlobal5 &pesquisa() const;
    // Opens the lookup; the chosen key, or Null when cancelled.
    QVariant lookupValue(const QString &sql, int resultField, int defaultField,
                         int defaultOperator) const;
    // The description of a code field: BuscaValor when the filter is on.
    void describe(QLabel *label, bool filterOn, const QString &table, const QString &column,
                  const QString &keyColumn, double value);
    void retranslateOffFilters();

    LookupDialog pesquisa_;
    std::unique_ptr<BillingRun> billingRun_;
    ui::FormTranslation *siLang_F_RFaturamentoAgente;
};

}  // namespace korva::billing
