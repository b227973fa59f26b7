#pragma once
// TF_PesquisaGlobal: the plain lookup. The caller writes the statement into
// Query (with a parameter "WordSearch" when WordSearch is set) and calls
// Open; the search box fills that parameter, a title click toggles the
// order by that column, and GetResults gives every column of the row last
// accepted.
#include "lookup/lookup_statement.h"

#include <QDialog>
#include <QVariant>
#include <QVector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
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

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    // Shows the dialog modally: the value of column ResultField (1-based) of
    // the chosen row, or Null when cancelled.
    QVariant Open();
    // Column `index` (1-based) of the row of the last Open that ended with OK.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    QWidget *Panel_ToolBar;
    QToolBar *ToolBar1;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Tabela;
    QWidget *Panel1;
    QLabel *Label1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QLineEdit *Word_Search;
    QPushButton *B_Pesquisa;
    QMenu *PopupMenu2;
    QAction *Pesquisar2;
    grid::DataGrid *DBGrid1;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    data::TQuery *Query;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search();
    SearchMode searchMode() const;
    QVector<QVariant> Results;
};

}  // namespace korva::lookup
