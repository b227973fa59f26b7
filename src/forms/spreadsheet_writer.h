#pragma once
// Writes a query's records to an xlsx workbook: a heading row of display
// labels, then one row per record from the first to the last, in field
// order. Cells follow the field's type: Float and Integer fields as numbers
// (null: 0), date fields as dates with a date format (null: the date value
// 0), every other field as its display text (null: an empty cell). The data
// goes to the first worksheet, "Relatório"; `emptySheets` empty worksheets
// follow it.
//
// Values a worksheet cannot hold exactly are written as their text: numbers
// with more than 15 significant digits, dates before 1900 or after 9999.
// Texts are always texts (a leading "=" does not make a formula); a text
// longer than a cell holds is cut at 32,767 characters.
//
// The workbook is written to a temporary file next to `path` and renamed over
// it at the end, so a failure never leaves a partial file and an existing file
// stays as it was. Throws SpreadsheetError; TooManyRows when the records do
// not fit in a worksheet (nothing is written then).
#include <QString>

#include <stdexcept>

namespace korva::data {
class TQuery;
}

namespace korva::forms {

class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TooManyRows : public SpreadsheetError {
public:
    using SpreadsheetError::SpreadsheetError;
};

// Rows of a worksheet, the heading row included.
constexpr int kWorksheetRows = 1048576;

void writeQueryWorkbook(data::TQuery &query, const QString &path, int emptySheets);

}  // namespace korva::forms
