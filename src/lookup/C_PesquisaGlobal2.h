#pragma once
// TF_PesquisaGlobal2: the older twin of TF_PesquisaGlobal5. Its operator list
// starts with "Contendo", its "&Pesquisar" button sits in the search panel,
// Enter anywhere in that panel searches, a ROWID column is an ordinary
// column, and a search never accepts a row by itself.
#include "lookup/pg_style.h"
#include "lookup/word_search_dialog.h"

#include <QVariant>

class QPushButton;

namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

class TF_PesquisaGlobal2 : public WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    QPushButton *B_Pesquisa;
    grid::DataGrid *DBGrid1;

protected:
    void search() override;
    bool enterSearches(QWidget *focus) const override;
    void showEvent(QShowEvent *event) override;
};

}  // namespace korva::lookup
