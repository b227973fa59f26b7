#pragma once
// The SQL-wait cursor: shown while an object of this class lives (a
// statement runs, a file is written), restored on every way out.
namespace korva::ui {

class SqlWaitCursor {
public:
    SqlWaitCursor();
    ~SqlWaitCursor();
    SqlWaitCursor(const SqlWaitCursor &) = delete;
    SqlWaitCursor &operator=(const SqlWaitCursor &) = delete;
};

}  // namespace korva::ui
