#pragma once
// DataGrid: the library's data grid. A table view over a query's rows
// (through QueryModel, so it never copies the result), drawn with a style
// sheet of the main style repository ("Default" unless set), showing the
// localizer's notice when it has no rows. A GridFooter laid out under it
// adds a footer band with a summary under one column. A click on a column title emits
// titleClicked(); what it does (sorting by that field) is up to the form.
// Tab and Shift+Tab leave the grid; the arrow keys move inside it.
#include "platform/grid/query_model.h"

#include <QTableView>

#include <vector>

namespace korva::data {
class TQuery;
}

namespace korva::grid {

struct TcxStyleSheet;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setQuery(data::TQuery *query);
    data::TQuery *query() const;
    void setColumns(std::vector<GridColumn> columns);
    QString fieldName(int column) const;
    int columnCount() const;

    // "Default" (table views) or "Default2" (banded views); an unknown name
    // keeps the current sheet.
    void setGridStyleSheet(const QString &name);
    const TcxStyleSheet &gridStyleSheet() const { return *sheet_; }

    // The selected column, also while the grid has no rows.
    int selectedColumn() const { return selectedColumn_; }
    void setSelectedColumn(int column);

signals:
    void titleClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void applySheet();
    int dateWidth(int column) const;

    QueryModel *model_;
    const TcxStyleSheet *sheet_;
    int selectedColumn_ = 0;
};

}  // namespace korva::grid
