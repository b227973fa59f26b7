#pragma once
// The pieces both spreadsheet layouts share, over libxlsxwriter.
//
// XlsxFile: a workbook written in constant-memory mode (rows go to disk as
// they are written) to a temporary file beside the target; commit() closes
// it and renames it over the target in one step, so a failure never leaves a
// partial file and an existing file stays as it was until then.
//
// Cells: values a worksheet cannot hold exactly are written as their text
// (numbers of more than 15 significant digits, dates before 1900 or after
// 9999); texts are always texts (a leading "=" does not make a formula) and
// are cut at the 32,767 characters a cell holds.
#include "forms/internal/spreadsheet_error.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>

#include <xlsxwriter.h>

namespace korva::forms {

class XlsxFile {
public:
    // Throws SpreadsheetError when the folder is missing or not writable.
    explicit XlsxFile(const QString &target);
    ~XlsxFile();
    XlsxFile(const XlsxFile &) = delete;
    XlsxFile &operator=(const XlsxFile &) = delete;

    lxw_workbook *workbook() const { return wb_; }
    // nullptr: the writer's next default name ("Sheet2", ...).
    lxw_worksheet *addSheet(const char *name);
    void commit();

private:
    QString target_;
    QTemporaryFile temp_;
    lxw_workbook *wb_ = nullptr;
};

class SheetWriter {
public:
    SheetWriter(const XlsxFile &file, lxw_worksheet *sheet);

    // An empty text leaves the cell empty.
    void text(lxw_row_t row, lxw_col_t col, QString s);
    void number(lxw_row_t row, lxw_col_t col, double v);
    // The date value 0, shown with the date format.
    void zeroDate(lxw_row_t row, lxw_col_t col);
    // A number (qint64 or double) when the worksheet holds it exactly;
    // false, writing nothing, otherwise.
    bool exactNumber(lxw_row_t row, lxw_col_t col, const QVariant &v);
    // A date of 1900 to 9999, with the date format (with the time when it
    // has one); false, writing nothing, otherwise.
    bool date(lxw_row_t row, lxw_col_t col, const QDateTime &dt);
    void setWidth(lxw_col_t col, double width);

private:
    lxw_worksheet *ws_;
    lxw_format *date_;
    lxw_format *dateTime_;
};

// Throws TooManyRows when `records` data rows (the heading row comes on top)
// do not fit in a worksheet.
void checkRecordCount(qint64 records);

// Significant digits a worksheet keeps of a number.
constexpr int kExactDigits = 15;
constexpr lxw_col_t kWorksheetColumns = 16384;

}  // namespace korva::forms
