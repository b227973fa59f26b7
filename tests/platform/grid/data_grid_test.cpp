/*
 * Exercises DataGrid bound to a TQuery over a scratch database of items. The tests cover the cells
 * it shows, column setup, how it follows the query through new SQL, edits and deletion, mouse
 * clicks, painting from a style sheet, the empty-grid notice, the footer count and reading rows on
 * demand. The fixture installs fresh format settings before each test and restores the saved ones
 * in TearDown, so texts such as "0,25" and "04/01/2024" do not depend on which test ran before.
 */
#include "../../support/scratch_database.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_footer.h"
#include "platform/grid/grid_styles.h"
#include "platform/grid/grid_texts.h"
#include "platform/ui/format_settings.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korva::grid {
namespace {

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can put back the process-wide settings this fixture replaces.
        saved = ui::formatSettings();
        ui::FormatSettings fs;  // decimal comma, dot thousands, dd/mm/yyyy
        ui::setFormatSettings(fs);
        // Names run opposite to ids: ordered by ID, row 0 (ID 1) is "Item 000003" and ID 3 is
        // "Item 000001".
        db.createItems(3);
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(
            QStringLiteral("SELECT ID, NOME, VALOR, DATA, NULL VAZIO FROM ITEM ORDER BY ID"));
        grid.resize(500, 200);
    }
    void TearDown() override { ui::setFormatSettings(saved); }

    // Reads the model's display text, so the result is the grid's formatted text rather than the
    // raw field value.
    QString cell(int row, int column) const
    {
        return grid.model()->index(row, column).data().toString();
    }

    // Members are destroyed in reverse order, so the grid goes before the query it points at, and
    // the query before the database.
    ui::FormatSettings saved;
    testing::ScratchDatabase db;
    data::TQuery query;
    DataGrid grid;
};

TEST_F(DataGridTest, ShowsTheQuerysCellsInTheRunTimeFormats)
{
    grid.setQuery(&query);
    EXPECT_EQ(grid.model()->rowCount(), 0);  // closed
    query.open();
    ASSERT_EQ(grid.model()->rowCount(), 3);
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Item 000003"));
    // Numbers and dates pass through the run-time format settings: the fraction takes the decimal
    // comma and the date is shown day first.
    EXPECT_EQ(cell(0, 2), QStringLiteral("0,25"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("04/01/2024"));
    // The NULL column VAZIO shows as an empty string.
    EXPECT_EQ(cell(0, 4), QString());
    const auto alignment = [&](int column) {
        return grid.model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Numeric columns align right and text columns align left.
    EXPECT_TRUE(alignment(2) & Qt::AlignRight);
    EXPECT_TRUE(alignment(1) & Qt::AlignLeft);
}

TEST_F(DataGridTest, ADateColumnIsNeverNarrowerThanAWholeDate)
{
    // The date column is designed 20 wide, too narrow for its text. The grid must widen it past
    // the measured width of a shown date, while the text column keeps its 40.
    grid.setColumns({{QStringLiteral("DATA"), QStringLiteral("Data"), 20, {}},
                     {QStringLiteral("NOME"), QStringLiteral("Nome"), 40, {}},
                     {QStringLiteral("ID"), QStringLiteral("Id"), 0, {}}});
    grid.setQuery(&query);
    query.open();
    const int dateText = grid.fontMetrics().horizontalAdvance(cell(2, 0));
    EXPECT_GT(grid.columnWidth(0), dateText);
    EXPECT_EQ(grid.columnWidth(1), 40);  // texts keep the designed width
}

TEST_F(DataGridTest, NamedColumnsTakeCaptionsWidthsAndFieldsInAnyCase)
{
    // Field names match result columns regardless of case, so "nome" finds NOME. A name with no
    // matching column still gets a column, captioned with its own name because its caption is
    // empty, and its cells are empty.
    grid.setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 120, {}},
                     {QStringLiteral("ID"), QStringLiteral("Código"), 0, Qt::AlignCenter},
                     {QStringLiteral("MISSING"), QString(), 0, {}}});
    grid.setQuery(&query);
    query.open();
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("MISSING"));
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Item 000002"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(grid.fieldName(0), QStringLiteral("NOME"));  // the result's spelling
    EXPECT_EQ(grid.fieldName(2), QStringLiteral("MISSING"));
}

TEST_F(DataGridTest, FollowsTheQueryThroughNewStatementsEditsAndItsEnd)
{
    grid.setQuery(&query);
    query.open();
    // The spy starts after the first open. The two resets it counts come from setting new SQL,
    // which closes the query, and from the reopen.
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    query.setSqlText(QStringLiteral("SELECT NOME FROM ITEM WHERE ID > 1"));
    EXPECT_EQ(grid.model()->rowCount(), 0);
    query.open();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 1);
    EXPECT_EQ(resets.count(), 2);

    // With cached updates an edit stays pending. The grid must still show the field's new value
    // and show the old one again after cancel, each through dataChanged.
    query.setCachedUpdates(true);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    // recNo counts from 1, so record 2 is model row 1.
    query.setRecNo(2);
    query.edit();
    query.fields(0).setValue(QStringLiteral("edited"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("edited"));  // the pending edit shows
    query.cancel();
    EXPECT_EQ(cell(1, 0), QStringLiteral("Item 000001"));
    EXPECT_GE(changed.count(), 2);

    // A query deleted while the grid shows it: the grid must drop its rows and its pointer, then
    // paint without touching the freed object.
    auto *owned = new data::TQuery;
    owned->setDatabaseName(QStringLiteral("Data_Base"));
    owned->setSqlText(QStringLiteral("SELECT ID FROM ITEM"));
    owned->open();
    grid.setQuery(owned);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    delete owned;
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.query(), nullptr);
    grid.show();
    grid.grab();  // paints without the query
}

TEST_F(DataGridTest, ClickedRowBecomesTheQuerysCurrentRecord)
{
    grid.setQuery(&query);
    query.open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Clicks the centre of model row 2, column 1. The query moves to record 3 because recNo counts
    // from 1, and the grid remembers column 1.
    const QRect third = grid.visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(query.recNo(), 3);
    EXPECT_EQ(grid.selectedColumn(), 1);
}

TEST_F(DataGridTest, TitleClickNamesTheColumn)
{
    grid.setQuery(&query);
    query.open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy titles(&grid, &DataGrid::titleClicked);
    QHeaderView *header = grid.horizontalHeader();
    // Five pixels past the start of section 2's visible position, halfway down the header, falls
    // inside column 2's title.
    const QPoint second(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toInt(), 2);
}

TEST_F(DataGridTest, RowsAndTitlesAreDrawnInTheDefaultSheet)
{
    grid.setQuery(&query);
    query.open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The grid draws from the "Default" sheet. Each row is sampled three pixels inside the right
    // edge of its column 1 cell, on the row's vertical centre.
    const TcxStyleSheet &sheet = grid.gridStyleSheet();
    ASSERT_EQ(sheet.name, QStringLiteral("Default"));
    EXPECT_EQ(grid.font().family(), QStringLiteral("Verdana"));
    const QImage image = grid.viewport()->grab().toImage();
    const auto pixelOfRow = [&](int row) {
        const QRect r = grid.visualRect(grid.model()->index(row, 1));
        return image.pixelColor(r.right() - 3, r.center().y());
    };
    EXPECT_EQ(pixelOfRow(1), QColor("white"));           // odd rows: cxStyle3
    EXPECT_EQ(pixelOfRow(2), QColor(0xF1, 0xF0, 0xED));  // even rows: cxStyle2
    EXPECT_EQ(pixelOfRow(0), QColor(0x0A, 0x24, 0x6A));  // the selected row: cxStyle11 / 8
    const QImage header = grid.horizontalHeader()->grab().toImage();
    EXPECT_EQ(header.pixelColor(header.width() / 2, 3), QColor(0xDE, 0xDE, 0xBC));  // cxStyle7
}

TEST(GridStyles, RepositoryHoldsTheStylesAndBothSheets)
{
    // Pins the repository's style count and a few styles. A style's font is an optional that can
    // be empty, and its text colour can be an invalid QColor, so a style may leave either one
    // unset.
    const TcxStyleRepository &repo = mainStyleRepository();
    EXPECT_EQ(repo.styleCount(), 23);
    ASSERT_NE(repo.style(QStringLiteral("cxStyle18")), nullptr);
    EXPECT_TRUE(repo.style(QStringLiteral("cxStyle18"))->font->bold());
    EXPECT_EQ(repo.style(QStringLiteral("cxStyle18"))->font->family(), QStringLiteral("Tahoma"));
    EXPECT_FALSE(repo.style(QStringLiteral("cxStyle7"))->textColor.isValid());
    EXPECT_FALSE(repo.style(QStringLiteral("cxStyle14"))->font.has_value());
    EXPECT_EQ(repo.style(QStringLiteral("cxStyle5"))->color, QColor(128, 128, 128));
    const TcxStyleSheet *table = repo.styleSheet(QStringLiteral("Default"));
    const TcxStyleSheet *banded = repo.styleSheet(QStringLiteral("Default2"));
    ASSERT_TRUE(table && banded);
    EXPECT_EQ(table->caption, QStringLiteral("Windows Standard"));
    // A sheet gives nullptr for a part it has no style for. The "Default" sheet has no band
    // header, while "Default2" has one.
    EXPECT_EQ(table->style(GridPart::BandHeader), nullptr);
    EXPECT_EQ(banded->style(GridPart::BandHeader)->name, QStringLiteral("cxStyle12"));
    EXPECT_EQ(banded->style(GridPart::Footer)->name, QStringLiteral("cxStyle4"));
    EXPECT_EQ(table->style(GridPart::Inactive)->name, QStringLiteral("cxStyle8"));
}

TEST_F(DataGridTest, EmptyGridShowsTheLocalizersNotice)
{
    QStringList asked;
    // The text source is a global hook that every grid text lookup passes through, given the
    // text's name and its built-in wording. This one records the names asked for and overrides
    // only the no-data notice. setTextSource({}) below removes it, and then gridText falls back to
    // the built-in text.
    setTextSource([&](const QString &name, const QString &builtIn) {
        asked << name;
        return name == QLatin1String(kNoDataText) ? QStringLiteral("<Sem dados>") : builtIn;
    });
    query.setSqlText(QStringLiteral("SELECT ID FROM ITEM WHERE ID < 0"));
    grid.setQuery(&query);
    query.open();
    grid.show();
    grid.grab();
    EXPECT_TRUE(asked.contains(QLatin1String(kNoDataText)));
    EXPECT_EQ(gridText(QLatin1String(kNoDataText), QLatin1String(kNoDataBuiltIn)),
              QStringLiteral("<Sem dados>"));
    setTextSource({});
    EXPECT_EQ(gridText(QLatin1String(kNoDataText), QLatin1String(kNoDataBuiltIn)),
              QLatin1String(kNoDataBuiltIn));
    // Without a localizer the notice is the user's language's own.
    EXPECT_EQ(noDataText(1), QStringLiteral("<Nenhum dado para exibir>"));
    EXPECT_EQ(noDataText(2), QStringLiteral("<No hay datos para mostrar>"));
    EXPECT_EQ(noDataText(3), QStringLiteral("<No data to display>"));
}

TEST_F(DataGridTest, FooterCountsTheRowsUnderItsColumn)
{
    grid.setQuery(&query);
    GridFooter footer(&grid);
    // Column 1 gets a count summary with the caption as prefix. While the query is still closed it
    // reads 0, it follows the open to 3, and column 0, with no summary, stays empty.
    footer.setCountSummary(1, QStringLiteral("Total:"));
    EXPECT_EQ(footer.text(1), QStringLiteral("Total:0"));
    query.open();
    EXPECT_EQ(footer.text(1), QStringLiteral("Total:3"));
    EXPECT_EQ(footer.text(0), QString());
    // groupedCount uses the fixture's dot separator every three digits and keeps the sign: 1234567
    // becomes "1.234.567", -4321 becomes "-4.321", and 999 has no separator.
    const std::pair<qint64, const char *> counts[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {-4321, "-4.321"}};
    for (const auto &[count, text] : counts)
        EXPECT_EQ(groupedCount(count), QLatin1String(text)) << count;
}

TEST(DataGridOnDemand, RowsAreReadAsTheGridScrolls)
{
    testing::ScratchDatabase db;
    db.createItems(600);
    data::TQuery query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // With fetch on demand, the open reads only a first page of QueryModel::kFetchRows rows out of
    // the 600.
    query.setFetchOnDemand(true);
    query.setSqlText(QStringLiteral("SELECT ID, NOME FROM ITEM"));
    DataGrid grid;
    grid.setQuery(&query);
    query.open();
    QAbstractItemModel *model = grid.model();
    // The open read a first page, more than the grid shows.
    EXPECT_EQ(model->rowCount(), QueryModel::kFetchRows);
    ASSERT_TRUE(model->canFetchMore({}));
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    // Each fetchMore appends a page and reports it through rowsInserted; no fetch resets the
    // model.
    model->fetchMore({});  // what the view asks at the end of the rows
    EXPECT_EQ(model->rowCount(), 2 * QueryModel::kFetchRows);
    EXPECT_EQ(model->index(300, 0).data().toString(), QStringLiteral("301"));
    // Moving the query to record 550 reads only as far as that record, leaving 550 rows loaded.
    query.setRecNo(550);  // navigation reads on, too
    EXPECT_EQ(model->rowCount(), 550);

    grid.resize(300, 200);
    grid.show();
    // Scrolls to the bottom and processes events so the view asks for more rows. The loop stops
    // once nothing is left, and the cap of 20 rounds ends it if fetching stalls.
    for (int i = 0; i < 20 && model->canFetchMore({}); ++i) {
        grid.scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(model->rowCount(), 600);
    EXPECT_FALSE(model->canFetchMore({}));
    EXPECT_GE(inserted.count(), 3);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model->index(599, 0).data().toString(), QStringLiteral("600"));
}

}  // namespace
}  // namespace korva::grid
