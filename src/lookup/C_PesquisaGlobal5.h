#pragma once
// TF_PesquisaGlobal5: the lookup the report's search buttons open. Wraps the
// caller's statement, filters it by a column, an operator, a case mode and
// a typed value, sorts it by a clicked title, hides a ROWID column and
// accepts a search that finds exactly one row.
#include "lookup/pg_style.h"
#include "lookup/word_search_dialog.h"

#include <QVariant>

namespace korva::grid {
class DataGrid;
}

namespace korva::lookup {

class TF_PesquisaGlobal5 : public WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // Shows the dialog modally; the value of column ResultField (1-based) of
    // the chosen row, or Null when cancelled.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);

    grid::DataGrid *DBGrid1;

protected:
    void search() override;
    void showEvent(QShowEvent *event) override;
};

}  // namespace korva::lookup
