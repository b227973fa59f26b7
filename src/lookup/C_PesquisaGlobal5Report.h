#pragma once
// TF_PesquisaGlobal5Report: the lookup for report filters. Searches like
// TF_PesquisaGlobal5; in multi-selection mode the user ticks rows (the ticks
// live in the query's cached copy of the result, column SEL) and Open
// returns the keys of the ticked rows; an active-flag column restricts the
// list to active and/or inactive records and paints inactive rows red.
#include "lookup/pg_style.h"
#include "lookup/word_search_dialog.h"

#include <QVariant>

#include <memory>

class QCheckBox;

namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog modally. The keys of the chosen rows as text, owned by
    // the caller; none when cancelled. A statement or a key that cannot be
    // read throws the database's error (after the parameters are reset).
    std::unique_ptr<QStringList> Open();
    void LimpaParametros();

    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    grid::DataGrid *cxGrid1DBTableView1;
    QWidget *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;

    // Whether a row (0-based) is painted as inactive.
    bool rowInactive(int row) const;

protected:
    void search() override;
    void titleClick(int column) override;
    void rowDoubleClick() override;
    void showEvent(QShowEvent *event) override;

private:
    bool firstSearch_ = false;
    enum class Ticks { All, None, Invert };
    void MontaConsulta();
    void prepare();
    void setTicks(Ticks ticks);
    void addChosenKeys(QStringList &keys);
};

}  // namespace korva::lookup
