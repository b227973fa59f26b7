#pragma once
// The grid's model: the rows of a query as a table, asked cell by cell from
// the query's buffer (nothing is copied). The columns are the grid's
// columns, each naming a field; without any, every field of the result.
//
// The model follows the query: a new result (open, close, a new statement)
// resets it, an edited row repaints, rows read on demand are appended. With
// the query's FetchOnDemand on, an open reads a first page of rows (the model
// asks the query for it), so the first paint fills the grid; the view's
// canFetchMore()/fetchMore() (asked as the grid scrolls to its end) read
// the next rows from the database.
#include "platform/data/query.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>

#include <vector>

namespace korva::grid {

struct GridColumn {
    QString field;                 // result column (case-insensitive)
    QString caption;               // empty: the field's name
    int width = 0;                 // pixels; 0: the view decides
    Qt::Alignment alignment = {};  // empty: numbers right, the rest left
    // A tick box over a 1/0 field: ticked when the value reads "1"; a click
    // writes 1 or 0 into the query's cached copy of the row.
    bool checkBox = false;
};

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr);

    void setQuery(data::TQuery *query);
    data::TQuery *query() const { return query_; }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return columns_; }

    // The field shown in a column (the column's field, or the result's).
    QString fieldName(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Rows an on-demand open reads and each fetchMore() reads on: more than
    // a screenful of any grid.
    static constexpr int kFetchRows = 256;

    // A value as the grid shows it.
    static QString displayText(const QVariant &value);

private:
    void beginChange();
    void endChange();
    void resolveFields();
    void appendRows();

    QPointer<data::TQuery> query_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldIndex_;  // per shown column; -1: the result lacks it
    QStringList resultFields_;
    int rows_ = 0;  // rows announced to the views
    bool resetting_ = false;
};

}  // namespace korva::grid
