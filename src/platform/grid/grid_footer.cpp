/*
 * Draws one summary cell under a DataGrid column and keeps it aligned with that column. cellRect
 * maps the header section's viewport position into footer coordinates, and paintEvent fills the
 * band, frames that cell and writes the prefixed row count. Column resizes, horizontal scrolling
 * and model resets, inserts or removals each trigger a repaint.
 */
#include "platform/grid/grid_footer.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_styles.h"
#include "platform/ui/format_settings.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace korva::grid {

QString groupedCount(qint64 count)
{
    // The magnitude is grouped from the right every three digits: "1234567" gets a separator at 4,
    // then at 1, giving "1.234.567" with a dot separator.
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ui::formatSettings().thousandSeparator);
    return count < 0 ? u'-' + digits : digits;
}

GridFooter::GridFooter(DataGrid *grid, QWidget *parent) : QWidget(parent), grid_(grid)
{
    setObjectName(QStringLiteral("Footer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The footer font is taken once, from the sheet the grid has at construction.
    const TcxStyle *style = grid_->gridStyleSheet().style(GridPart::Footer);
    if (style && style->font)
        setFont(*style->font);
    auto repaint = [this] { update(); };
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(grid_->model(), &QAbstractItemModel::modelReset, this, repaint);
    connect(grid_->model(), &QAbstractItemModel::rowsInserted, this, repaint);
    connect(grid_->model(), &QAbstractItemModel::rowsRemoved, this, repaint);
}

void GridFooter::setCountSummary(int column, const QString &prefix)
{
    column_ = column;
    prefix_ = prefix;
    update();
}

QString GridFooter::text(int column) const
{
    // Only the summary column has text; column_ = -1 means no summary at all.
    if (column != column_ || column_ < 0)
        return {};
    return prefix_ + groupedCount(grid_->model()->rowCount());
}

QRect GridFooter::cellRect(int column) const
{
    const QHeaderView *header = grid_->horizontalHeader();
    // An invalid column gives an empty rect, and paintEvent then stops after the fill.
    if (column < 0 || column >= header->count())
        return {};
    // Section positions are in the viewport; the viewport sits inside the
    // grid's frame, and the footer lies under the grid.
    const QPoint origin = mapFromGlobal(
        grid_->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0)));
    // Inset 2 pixels top and bottom; the width is the section's, so the cell follows resizing.
    return QRect(origin.x(), 2, header->sectionSize(column), height() - 4);
}

QSize GridFooter::sizeHint() const
{
    // A fixed height of line height plus 10 pixels.
    return QSize(grid_->sizeHint().width(), fontMetrics().height() + 10);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TcxStyle *style = grid_->gridStyleSheet().style(GridPart::Footer);
    // Without a footer style the band takes the palette's window colour.
    p.fillRect(rect(), style ? style->color : palette().window().color());
    const QRect cell = cellRect(column_);
    if (cell.isEmpty())
        return;
    p.setPen(QColor(128, 128, 128));
    p.drawRect(cell.adjusted(1, 0, -2, -1));
    p.setPen(style && style->textColor.isValid() ? style->textColor : palette().text().color());
    p.drawText(cell.adjusted(5, 0, -5, 0), Qt::AlignVCenter | Qt::AlignLeft, text(column_));
}

}  // namespace korva::grid
