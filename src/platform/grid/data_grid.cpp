/*
 * A table view over a QueryModel, painted from the current style sheet. The delegate styles each
 * cell by row, and applySheet sets the font, palette and header CSS for the widget as a whole.
 * After every model reset, the configured column widths are applied and the current cell moves to
 * row 0 of the remembered column. Moving the current cell moves the query's record number, so the
 * grid and the query stay on the same row. With no rows, a grey notice is drawn over the empty
 * viewport.
 */
#include "platform/grid/data_grid.h"

#include "platform/data/query.h"
#include "platform/grid/grid_styles.h"
#include "platform/grid/grid_texts.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace korva::grid {
namespace {

// Rows in the sheet's content styles: even and odd rows, content's font
// and text colour.
class StyledDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's QObject parent, so the delegate is deleted with it.
    explicit StyledDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TcxStyleSheet &sheet = grid_->gridStyleSheet();
        const TcxStyle *content = sheet.style(GridPart::Content);
        // Row 0 takes ContentEven and row 1 takes ContentOdd; a sheet without that part falls back
        // to Content.
        const TcxStyle *row =
            sheet.style(index.row() % 2 == 0 ? GridPart::ContentEven : GridPart::ContentOdd);
        if (!row)
            row = content;
        if (row)
            option->backgroundBrush = row->color;
        // Content is applied first and the row style second, so a font or text colour on the row
        // style wins.
        for (const TcxStyle *s : {content, row}) {
            if (!s)
                continue;
            if (s->font)
                option->font = *s->font;
            if (s->textColor.isValid())
                option->palette.setColor(QPalette::Text, s->textColor);
        }
    }

private:
    DataGrid *grid_;
};

// The "#RRGGBB" form that the header CSS uses.
QString colorName(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

}  // namespace

// The repository always builds "Default", so sheet_ starts out non-null.
DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), model_(new QueryModel(this)),
      sheet_(mainStyleRepository().styleSheet(QStringLiteral("Default")))
{
    setModel(model_);
    setItemDelegate(new StyledDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Tab leaves the grid for the next control; the arrow keys walk it.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // A title click only emits titleClicked; sorting is left to whoever connects.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // A width of zero or less keeps Qt's width. A positive width is raised to dateWidth: a width
    // of 60 for a date needing 120 pixels gives 120.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const std::vector<GridColumn> &cols = model_->columns();
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].width > 0)
                setColumnWidth(static_cast<int>(c),
                               std::max(cols[c].width, dateWidth(static_cast<int>(c))));
        // A remembered column past the new column count falls back to 0.
        if (selectedColumn_ >= model_->columnCount())
            selectedColumn_ = 0;
        // Setting the current index runs currentChanged, which can move the query's record.
        if (model_->rowCount() > 0)
            setCurrentIndex(model_->index(0, selectedColumn_));
    });
    applySheet();
}

DataGrid::~DataGrid() = default;

// Widths are designed for the ERP's narrow screen font; a date column is
// never narrower than a whole date in the grid's own font, so it does not
// elide on a desktop with wider glyphs.
int DataGrid::dateWidth(int column) const
{
    data::TQuery *query = model_->query();
    const data::TField *field = query ? query->findField(fieldName(column)) : nullptr;
    // Non-date fields and columns without a matching field give 0, so the configured width wins in
    // the max.
    if (!field
        || (field->dataType() != data::FieldType::Date
            && field->dataType() != data::FieldType::DateTime))
        return 0;
    // The width is measured on a sample date rendered the way the model shows it, in the font
    // applySheet gave the grid.
    const QString sample = QueryModel::displayText(QDateTime(QDate(2088, 12, 28), QTime()));
    // The padding is the style's focus-frame margin plus 4 pixels, on both sides.
    const int padding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 4);
    return fontMetrics().horizontalAdvance(sample) + padding;
}

void DataGrid::setQuery(data::TQuery *query)
{
    model_->setQuery(query);
}

data::TQuery *DataGrid::query() const
{
    return model_->query();
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    model_->setColumns(std::move(columns));
}

QString DataGrid::fieldName(int column) const
{
    return model_->fieldName(column);
}

int DataGrid::columnCount() const
{
    return model_->columnCount();
}

void DataGrid::setGridStyleSheet(const QString &name)
{
    if (const TcxStyleSheet *sheet = mainStyleRepository().styleSheet(name)) {
        // The sheet lives in the process-wide repository for the whole run, so keeping its pointer
        // is valid.
        sheet_ = sheet;
        applySheet();
    }
}

void DataGrid::applySheet()
{
    const TcxStyle *content = sheet_->style(GridPart::Content);
    // The content font becomes the widget font, so rows, fontMetrics and dateWidth all follow it.
    if (content && content->font)
        setFont(*content->font);
    QPalette pal = palette();
    if (content)
        pal.setColor(QPalette::Base, content->color);
    // The Active and Inactive groups get different highlights, so the selection colour changes
    // when the grid loses focus.
    if (const TcxStyle *s = sheet_->style(GridPart::Selection)) {
        pal.setColor(QPalette::Active, QPalette::Highlight, s->color);
        pal.setColor(QPalette::Active, QPalette::HighlightedText, s->textColor);
    }
    if (const TcxStyle *s = sheet_->style(GridPart::Inactive)) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, s->color);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, s->textColor);
    }
    setPalette(pal);
    if (const TcxStyle *h = sheet_->style(GridPart::Header)) {
        QString css = QStringLiteral("QHeaderView::section { background-color: %1; "
                                     "border: none; border-right: 1px solid #A0A0A0; "
                                     "border-bottom: 1px solid #A0A0A0; padding: 2px 4px; ")
                          .arg(colorName(h->color));
        if (h->textColor.isValid())
            css += QStringLiteral("color: %1; ").arg(colorName(h->textColor));
        if (h->font)
            css += QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3; ")
                       .arg(h->font->family())
                       .arg(h->font->pointSize())
                       .arg(h->font->bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
        // The closing brace is added once all optional properties are in.
        horizontalHeader()->setStyleSheet(css + u'}');
    }
    // The row height follows the font: line height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    viewport()->update();
}

void DataGrid::setSelectedColumn(int column)
{
    // Out-of-range columns are ignored. With no rows, only the remembered column changes, and the
    // next model reset uses it.
    if (column < 0 || column >= columnCount())
        return;
    selectedColumn_ = column;
    const QModelIndex current = currentIndex();
    if (model_->rowCount() > 0)
        setCurrentIndex(model_->index(current.isValid() ? current.row() : 0, column));
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // Remembered so that a model reset or an empty grid keeps the column.
    selectedColumn_ = current.column();
    data::TQuery *q = model_->query();
    // Rows count from 0 and recNo counts from 1, so row 2 is record 3. The query moves only when
    // it is active and on another record.
    if (q && q->active() && current.row() + 1 != q->recNo())
        ui::guard([&] { q->setRecNo(current.row() + 1); });
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The notice is drawn only while the model has no rows.
    if (model_->rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setPen(QColor(128, 128, 128));
    // Drawn 8 pixels below the viewport top, centred, in the active language.
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               noDataText(ui::languageDispatcher().activeLanguage()));
}

}  // namespace korva::grid
