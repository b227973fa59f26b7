/*
 * Lists the Oracle single-row functions that the translator accepts. Each entry gives the
 * argument-count range, the known type of each argument position and the result type, and lookups
 * by name search this table. builtinCall also checks a call's argument count, failing with
 * ORA-00909 at the call's line and column. Unknown marks a position or result whose type is not
 * fixed by the table, as for ROUND, TRUNC and NVL.
 */
#include "platform/oracle/translator/internal/builtin_functions.h"

#include "platform/oracle/translator/internal/printer_support.h"

#include <algorithm>
#include <iterator>

namespace korva::oracle {
namespace {

// One-letter aliases keep the table rows short.
constexpr KnownType N = KnownType::Number;
constexpr KnownType T = KnownType::Text;
constexpr KnownType D = KnownType::Date;
constexpr KnownType U = KnownType::Unknown;

// Oracle's SQL Language Reference, "Single-Row Functions", as far as the
// library runs them.
constexpr BuiltinFunction kBuiltins[] = {
    // numbers
    {"ABS", 1, 1, {N}, N},
    {"ACOS", 1, 1, {N}, N},
    {"ASIN", 1, 1, {N}, N},
    {"ATAN", 1, 1, {N}, N},
    {"ATAN2", 2, 2, {N, N}, N},
    {"BITAND", 2, 2, {N, N}, N},
    {"CEIL", 1, 1, {N}, N},
    {"COS", 1, 1, {N}, N},
    {"COSH", 1, 1, {N}, N},
    {"EXP", 1, 1, {N}, N},
    {"FLOOR", 1, 1, {N}, N},
    {"LN", 1, 1, {N}, N},
    {"LOG", 2, 2, {N, N}, N},
    {"MOD", 2, 2, {N, N}, N},
    {"POWER", 2, 2, {N, N}, N},
    {"REMAINDER", 2, 2, {N, N}, N},
    {"ROUND", 1, 2, {U, U}, U},
    {"SIGN", 1, 1, {N}, N},
    {"SIN", 1, 1, {N}, N},
    {"SINH", 1, 1, {N}, N},
    {"SQRT", 1, 1, {N}, N},
    {"TAN", 1, 1, {N}, N},
    {"TANH", 1, 1, {N}, N},
    {"TRUNC", 1, 2, {U, U}, U},
    // characters
    {"ASCII", 1, 1, {T}, N},
    {"CHR", 1, 1, {N}, T},
    {"INITCAP", 1, 1, {T}, T},
    {"INSTR", 2, 4, {T, T, N, N}, N},
    {"LENGTH", 1, 1, {T}, N},
    {"LOWER", 1, 1, {T}, T},
    {"LPAD", 2, 3, {T, N, T}, T},
    {"LTRIM", 1, 2, {T, T}, T},
    {"REPLACE", 2, 3, {T, T, T}, T},
    {"RPAD", 2, 3, {T, N, T}, T},
    {"RTRIM", 1, 2, {T, T}, T},
    {"SUBSTR", 2, 3, {T, N, N}, T},
    {"TRANSLATE", 3, 3, {T, T, T}, T},
    {"TRIM", 1, 1, {T}, T},
    {"UPPER", 1, 1, {T}, T},
    // regular expressions ("Oracle Regular Expression Support")
    {"REGEXP_COUNT", 2, 4, {T, T, N, T}, N},
    {"REGEXP_INSTR", 2, 7, {T, T, N, N, N, T, N}, N},
    {"REGEXP_LIKE", 2, 3, {T, T, T}, U},
    {"REGEXP_REPLACE", 2, 6, {T, T, T, N, N, T}, T},
    {"REGEXP_SUBSTR", 2, 6, {T, T, N, N, T, N}, T},
    // dates
    {"ADD_MONTHS", 2, 2, {D, N}, D},
    {"LAST_DAY", 1, 1, {D}, D},
    {"MONTHS_BETWEEN", 2, 2, {D, D}, N},
    // conversions; the third argument is a list of NLS parameters
    {"TO_CHAR", 1, 3, {U, T, T}, T},
    {"TO_DATE", 1, 3, {U, T, T}, D},
    {"TO_NUMBER", 1, 3, {U, T, T}, N},
    // comparisons and NULLs
    {"GREATEST", 1, kAnyNumberOfArguments, {}, U},
    {"LEAST", 1, kAnyNumberOfArguments, {}, U},
    {"NULLIF", 2, 2, {}, U},
    {"NVL", 2, 2, {}, U},
    {"NVL2", 3, 3, {}, U},
};

}  // namespace

const BuiltinFunction *builtinFunction(const std::string &name)
{
    // Exact, case-sensitive comparison; returns nullptr when the name is absent.
    const auto it = std::find_if(std::begin(kBuiltins), std::end(kBuiltins),
                                 [&](const BuiltinFunction &f) { return name == f.name; });
    return it == std::end(kBuiltins) ? nullptr : &*it;
}

const BuiltinFunction *builtinCall(const ast::Expr &call)
{
    // Qualified names and quoted identifiers are never treated as built-ins, so a quoted "UPPER"
    // yields nullptr.
    if (call.parts.size() != 1 || call.parts[0].quoted)
        return nullptr;
    const BuiltinFunction *f = builtinFunction(call.parts[0].text);
    // Only listed functions are counted. SUBSTR with one argument fails because its minimum is 2,
    // and GREATEST and LEAST have kAnyNumberOfArguments as their upper bound.
    if (f && (call.args.size() < f->low || call.args.size() > f->high))
        printing::failAt(call.line, call.column, call.parts[0].text,
                         "ORA-00909: invalid number of arguments");
    return f;
}

}  // namespace korva::oracle
