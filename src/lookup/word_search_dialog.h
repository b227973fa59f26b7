#pragma once
// What the word-search lookups (TF_PesquisaGlobal2, TF_PesquisaGlobal5 and
// TF_PesquisaGlobal5Report) share: the tool bar, the search line (column,
// operator, case mode, typed value), the pop-up menus, the WHERE line the
// search builds and the keys Enter, Esc and F3.
#include "lookup/lookup_statement.h"

#include <QDialog>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace korva::data {
class TQuery;
}
namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

class WordSearchDialog : public QDialog {
    Q_OBJECT
public:
    // Public but unused by these dialogs, as in the plain one.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;
    // The style of the current call: 1 word search, 0 single.
    int Tag = 0;

    QWidget *Panel_ToolBar;
    QToolBar *ToolBar2;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QWidget *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;
    data::TQuery *Query;

    // The predicate after the column expression of the search's WHERE line.
    QString Predicado(const QString &operador, const QString &valor) const;

protected:
    WordSearchDialog(const QStringList &operators, QWidget *parent);

    // The dialog's grid: title clicks sort, a double click accepts, the
    // grid's pop-up menu is PopupMenu1, "&Localizar" moves to it.
    void setGrid(grid::DataGrid *grid);
    // Closes the query, writes `lines` and opens it.
    void reopen(const QStringList &lines);
    // Fills ComboBox1 with the result's columns and selects the defaults
    // (1-based; a position outside a list leaves it without a selection).
    void fillColumnList(int defaultField);
    void selectColumn(int defaultField);
    void selectOperator(int defaultOperator);
    // Shows the dialog modally; on OK the value of the 0-based result column
    // `column` of the current row, else Null. The query is closed after.
    QVariant runModal(int column);
    // The query's statement with its WHERE line replaced by the current
    // choices and typed value.
    QStringList searchedStatement() const;
    // The single-match rule: no row, nothing; one row, accept it; more,
    // stay on the first row and end with a silent abort.
    void acceptSingleMatch();
    // A title click (ascending sort) and a double click on a row (accept).
    virtual void titleClick(int column);
    virtual void rowDoubleClick();
    // The search of B_Localiza / "&Localizar"; may end in a silent abort.
    virtual void search() = 0;
    // Enter in the search box (or panel): search, then move to the grid
    // unless the search ended silently.
    void locate(QWidget *grid);
    // Where Enter means "search" rather than "accept".
    virtual bool enterSearches(QWidget *focus) const;

    void keyPressEvent(QKeyEvent *event) override;
    QHBoxLayout *searchLine() const { return searchLine_; }

private:
    QHBoxLayout *searchLine_;
    grid::DataGrid *grid_ = nullptr;
};

}  // namespace korva::lookup
