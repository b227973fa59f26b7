#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the accounting-posting
// inconsistencies that the error dialog recorded, in a grid with a row count
// and as a printed list. Created by the error dialog for one failed posting,
// shown modally when there are rows, released when closed.
#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolBar;
class QToolButton;

namespace korva::data {
class TQuery;
}
namespace korva::report {
class Report;
class Pipeline;
}

namespace korva::forms {

class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;  // company line of the printed list
    QString sPeriodoContabil;  // period line

    data::TQuery *Q_Inconsistencia;
    QToolBar *ToolBar1;
    QToolButton *B_Sair;
    QAction *ToolButton1;  // divider after B_Sair
    QToolButton *B_Imprime;
    QTableView *cxGrid1DBTableView1;
    QLabel *FooterTotal;  // summary under "Empresa": the row count
    std::unique_ptr<report::Report> Relatorio;

    // Closes and reopens Q_Inconsistencia and refreshes the grid.
    void reopen();
    int rowCount() const;

    void FormCreate();
    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void fillGrid();
    void buildReport();

    QStandardItemModel *model_;
    std::unique_ptr<report::Pipeline> Q_Relatorio;
};

}  // namespace korva::forms
