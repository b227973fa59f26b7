/*
 * Writes every field of every record into one worksheet named "Relatório", followed by emptySheets
 * empty worksheets. writeCell picks the cell kind from the field's type and falls back to the
 * display text when the value cannot be written exactly.
 */
#include "forms/internal/spreadsheet_writer.h"

#include "forms/internal/xlsx_file.h"
#include "platform/data/query.h"

namespace korva::forms {

namespace {

using data::FieldType;
using data::TField;

void writeCell(SheetWriter &sheet, lxw_row_t row, lxw_col_t col, const TField &f)
{
    const QVariant v = f.value();
    switch (f.dataType()) {
    case FieldType::Float:
    case FieldType::Integer:
        if (v.isNull())
            return sheet.number(row, col, 0);
        if (sheet.exactNumber(row, col, v))
            return;
        // Too many digits for the worksheet: falls through to the display text below.
        break;
    case FieldType::Date:
    case FieldType::DateTime:
        if (v.isNull())
            return sheet.zeroDate(row, col);
        // A date field whose value is neither a date nor a date-time, or is out of range, becomes
        // text.
        if ((v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            && sheet.date(row, col, v.toDateTime()))
            return;
        break;
    default:
        break;
    }
    sheet.text(row, col, f.displayText());
}

}  // namespace

void writeQueryWorkbook(data::TQuery &query, const QString &path, int emptySheets)
{
    XlsxFile file(path);
    SheetWriter sheet(file, file.addSheet("Relatório"));
    for (int i = 0; i < emptySheets; ++i)
        file.addSheet(nullptr);

    const int columns = query.fieldCount();
    if (columns > static_cast<int>(kWorksheetColumns))
        throw SpreadsheetError("more fields than a worksheet has columns");
    query.first();
    // A buffered result is refused before its first row is written.
    if (!query.canFetchMore())
        checkRecordCount(query.recordCount());
    // Headings are written even when the query has no records.
    for (int c = 0; c < columns; ++c)
        sheet.text(0, static_cast<lxw_col_t>(c), query.fields(c).displayLabel());
    lxw_row_t row = 1;
    while (!query.eof()) {
        // row counts the data rows so far, this one included. With the heading row on top, record
        // 1,048,575 still fits, and the next one throws before any cell of it is written.
        checkRecordCount(row);
        for (int c = 0; c < columns; ++c)
            writeCell(sheet, row, static_cast<lxw_col_t>(c), query.fields(c));
        ++row;
        query.next();
    }
    // Only here does the file replace the target; a throw above leaves the target as it was.
    file.commit();
}

}  // namespace korva::forms
