/*
 * Extends the single window's tool bar, which already holds B_Sair from the base constructor, so
 * the divider and the four buttons are appended after it in that order. Only B_Localiza is
 * connected here. Its handler just drops the focus, leaving the search itself to descendants.
 * CliqueTitulo checks its grid and column before handing the column's field name to
 * grid::sortByField.
 */
#include "forms/C_Consult_Form5.h"

#include "forms/form_keys.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/title_sort.h"
#include "platform/ui/guard.h"

#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // B_Sair was created by TF_Single_Form5 with the hint "Fechar a tela"; this window replaces it
    // and copies it into the status tip.
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Sair->setStatusTip(B_Sair->toolTip());
    ToolButton1 = addDivider(ToolBar1, "ToolButton1", 8);
    B_Localiza = addToolButton(ToolBar1, "B_Localiza", QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    b_detalhe = addToolButton(ToolBar1, "b_detalhe", QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = addToolButton(ToolBar1, "b_imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = addToolButton(ToolBar1, "b_grafico", QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"));
    // The button exists but stays hidden; a descendant can make it visible.
    setToolWidgetVisible(ToolBar1, b_grafico, false);
    // The call goes through the virtual B_LocalizaClick, so a descendant's override is what runs.
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this] { B_LocalizaClick(); }));
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick()
{
    removeFocus(this);
}

void TF_Consult_Form5::CliqueTitulo(grid::DataGrid *Grid, int Column)
{
    data::TQuery *query = Grid ? Grid->query() : nullptr;
    // A null grid, a grid without a query, or a column outside 0..columnCount()-1 leaves the order
    // unchanged; for example, Column -1 returns at once.
    if (!query || Column < 0 || Column >= Grid->columnCount())
        return;
    grid::sortByField(*query, Grid->fieldName(Column));
}

}  // namespace korva::forms
