#pragma once
// What the spreadsheet writers throw.
#include <stdexcept>

namespace korva::forms {

class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More records than a worksheet has rows; nothing was written. Its text is
// the one the user sees.
class TooManyRows : public SpreadsheetError {
public:
    TooManyRows();
};

// Rows of a worksheet, the heading row included.
constexpr int kWorksheetRows = 1048576;

}  // namespace korva::forms
