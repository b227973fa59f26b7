#pragma once
// The footer band of a DataGrid: laid out directly under the grid, it shows
// one summary cell, the row count, under a column, in the sheet's footer
// style, and follows the column as it is resized or scrolled.
#include <QWidget>

namespace korva::grid {

class DataGrid;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid, QWidget *parent = nullptr);

    // The row count under `column`: `prefix` and the count with thousands
    // separators ("Total:1.234"); -1: no summary.
    void setCountSummary(int column, const QString &prefix);
    int summaryColumn() const { return column_; }
    // The cell's text under `column` ("" for a column without a summary).
    QString text(int column) const;
    // The cell's rectangle in this widget's coordinates.
    QRect cellRect(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *grid_;
    int column_ = -1;
    QString prefix_;
};

// The count with thousands separators of the run-time format ("1.234").
QString groupedCount(qint64 count);

}  // namespace korva::grid
