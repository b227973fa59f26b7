#pragma once
// Oracle's analytic functions as every printer needs them: which functions
// take a window, their arguments, whether the window must be ordered or may
// have a frame, and the frame in standard SQL, which SQLite and PostgreSQL
// both read as Oracle does.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/internal/expression_types.h"

#include <cstddef>
#include <functional>
#include <string>

namespace korva::oracle::printing {

struct AnalyticFunction {
    const char *name;
    std::size_t low, high;  // arguments
    bool ordered;           // ORA-30485 without ORDER BY in its window
    bool framed;            // takes ROWS or RANGE
};

// A function that exists only with OVER (ROW_NUMBER, LAG, ...).
bool isWindowOnly(const std::string &name);

// The analytic function `e` calls, checked against Oracle's rules: `e` has
// a window unless it is refused for lacking one (ORA-30484), the arguments
// fit, an ordered function has ORDER BY, a frame stands only where one may,
// and RANGE with an offset orders by one number (`typeOf` tells the key's
// type). Refuses anything else with the token where it stands.
const AnalyticFunction &checkAnalytic(const ast::Expr &e,
                                      const std::function<KnownType(const ast::Expr &)> &typeOf);

// " OVER (PARTITION BY ... ORDER BY ... ROWS BETWEEN 2 PRECEDING AND
// CURRENT ROW)" written to `out`: `partition` and `order` print their lists
// there; a RANGE offset gets `rangeOffsetSuffix` ("::numeric" where the
// offset must have the key's type).
void writeWindow(std::string &out, const ast::Window &w, const std::function<void()> &partition,
                 const std::function<void()> &order, const std::string &rangeOffsetSuffix);

}  // namespace korva::oracle::printing
