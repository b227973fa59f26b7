#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the accounting-posting
// inconsistencies that the error dialog recorded, in a grid with a row count
// and as a printed list. Created by the error dialog for one failed posting,
// shown modally when there are rows, released when closed.
#include "forms/C_Form5.h"

#include <QString>

#include <memory>

namespace korva::data {
class TQuery;
}
namespace korva::grid {
class DataGrid;
class GridFooter;
}
namespace korva::report {
class Report;
class Pipeline;
}

namespace korva::forms {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;  // company line of the printed list
    QString sPeriodoContabil;  // period line

    data::TQuery *Q_Inconsistencia;
    QWidget *ToolButton1;  // divider after B_Sair
    QToolButton *B_Imprime;
    // The grid on Q_Inconsistencia (the same rows the printed list prints)
    // and its footer: the row count under "Empresa".
    grid::DataGrid *cxGrid1DBTableView1;
    grid::GridFooter *cxGrid1Footer;
    std::unique_ptr<report::Report> Relatorio;

    // Closes and reopens Q_Inconsistencia; the grid follows the query.
    void reopen();
    int rowCount() const;
    // The footer's text under "Empresa" ("Total:3").
    QString footerTotal() const;

    void FormCreate() override;
    void FormShow() override;
    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void buildReport();

    std::unique_ptr<report::Pipeline> Q_Relatorio;
};

}  // namespace korva::forms
