#pragma once
// GROUP BY ROLLUP, CUBE and GROUPING SETS, and GROUPING(x), as every
// printer needs them: the grouping sets a GROUP BY stands for, and which
// expression is one of its keys.
#include "platform/oracle/translator/internal/ast.h"

#include <cstddef>
#include <vector>

namespace korva::oracle::printing {

// A grouping set: indexes into Select::groupBy.
using GroupingSet = std::vector<std::size_t>;

// The grouping sets of `s` in Oracle's meaning: ROLLUP(a, b) is (a, b),
// (a), (); CUBE every subset; GROUPING SETS the union of its members; the
// terms of GROUP BY combine as a cross product (a, ROLLUP(b) is (a, b),
// (a)). Duplicates stay, as in Oracle. Refuses more than `most` sets.
std::vector<GroupingSet> groupingSets(const ast::Select &s, std::size_t most);

// Whether two expressions are the same expression as written (a column
// written with and without its table's name counts as the same).
bool sameExpr(const ast::Expr &a, const ast::Expr &b);

// Whether e is one of the keys of GROUP BY; if so, whether one in `set`.
bool isGroupKey(const ast::Select &s, const ast::Expr &e);
bool inGroupingSet(const ast::Select &s, const GroupingSet &set, const ast::Expr &e);

// GROUPING(x) of a query block `s` (null outside one): refused unless it
// has one argument that is a key of the block's GROUP BY.
void checkGrouping(const ast::Expr &call, const ast::Select *s);

}  // namespace korva::oracle::printing
