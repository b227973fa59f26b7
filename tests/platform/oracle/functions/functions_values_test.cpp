// The body every table of expressions in functions_*_test.cpp runs, one row
// per test: SELECT <expression> on a fresh connection gives the described
// value.
#include "functions_fixture.h"

namespace korva::oracle::testing {

TEST_P(FunctionValues, Gives)
{
    const FunctionCase &c = GetParam();
    if (c.session == Session::Brazilian)
        useBrazilianSession();
    EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
}

}  // namespace korva::oracle::testing
