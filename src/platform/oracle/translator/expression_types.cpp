#include "platform/oracle/translator/internal/expression_types.h"

#include "platform/oracle/translator/internal/builtin_functions.h"

#include <algorithm>
#include <array>

namespace korva::oracle {
namespace {

using namespace ast;

// Aggregates and analytic functions; the single-row functions say their
// result type in builtin_functions.
constexpr std::array kNumberFunctions = {"COUNT",      "SUM",   "ROW_NUMBER", "RANK",    "AVG",
                                         "DENSE_RANK", "NTILE", "EXTRACT",    "GROUPING"};
// Their result has the type of the first argument.
constexpr std::array kFirstArgumentFunctions = {"NVL",         "COALESCE",  "GREATEST", "LEAST",
                                                "MIN",         "MAX",       "LAG",      "LEAD",
                                                "FIRST_VALUE", "LAST_VALUE"};

template <std::size_t N>
bool listed(const std::array<const char *, N> &list, const std::string &word)
{
    return std::any_of(list.begin(), list.end(), [&](const char *w) { return word == w; });
}

KnownType concreteOr(KnownType t, KnownType otherwise)
{
    return isConcrete(t) ? t : otherwise;
}

KnownType callType(const Expr &e, const ColumnTyper &columns)
{
    if (e.parts.size() != 1 || e.parts[0].quoted)
        return KnownType::Unknown;
    const std::string &name = e.parts[0].text;
    if (listed(kNumberFunctions, name))
        return KnownType::Number;
    if (const BuiltinFunction *f = builtinFunction(name); f && isConcrete(f->result))
        return f->result;
    if (listed(kFirstArgumentFunctions, name) && !e.args.empty())
        return concreteOr(knownType(*e.args[0], columns), KnownType::Unknown);
    if (name == "LISTAGG")
        return KnownType::Text;
    if (name == "DECODE" && e.args.size() >= 3)
        return concreteOr(knownType(*e.args[2], columns), KnownType::Unknown);
    // ROUND and TRUNC of a date are dates, of a number numbers.
    if ((name == "ROUND" || name == "TRUNC") && !e.args.empty()) {
        const KnownType first = knownType(*e.args[0], columns);
        if (first == KnownType::Number || first == KnownType::Date)
            return first;
    }
    return KnownType::Unknown;
}

KnownType columnType(const Expr &e, const ColumnTyper &columns)
{
    if (e.parts.size() == 1 && !e.parts[0].quoted) {
        const std::string &name = e.parts[0].text;
        if (name == "SYSDATE" || name == "SYSTIMESTAMP" || name == "CURRENT_DATE")
            return KnownType::Date;
        if (name == "USER")
            return KnownType::Text;
        if (name == "LEVEL" || name == "ROWNUM")
            return KnownType::Number;
    }
    return columns ? columns(e) : KnownType::Column;
}

}  // namespace

KnownType knownType(const Expr &e, const ColumnTyper &columns)
{
    switch (e.kind) {
    case ExprKind::Number:
        return KnownType::Number;
    case ExprKind::String:
        return e.text.empty() ? KnownType::Null : KnownType::Text;
    case ExprKind::Null:
        return KnownType::Null;
    case ExprKind::Column:
        return columnType(e, columns);
    case ExprKind::Unary:
        if (e.op == "PRIOR" || e.op == "CONNECT_BY_ROOT")
            return knownType(*e.args[0], columns);
        if (e.op == "-" || e.op == "+")
            return knownType(*e.args[0], columns) == KnownType::Number ? KnownType::Number
                                                                       : KnownType::Unknown;
        return KnownType::Unknown;
    case ExprKind::Binary:
        if (e.op == "||")
            return KnownType::Text;
        if (e.op == "+" || e.op == "-" || e.op == "*" || e.op == "/")
            return knownType(*e.args[0], columns) == KnownType::Number
                           && knownType(*e.args[1], columns) == KnownType::Number
                       ? KnownType::Number
                       : KnownType::Unknown;
        return KnownType::Unknown;
    case ExprKind::Call:
        return callType(e, columns);
    case ExprKind::Case:
        return e.args.size() >= 2 ? concreteOr(knownType(*e.args[1], columns), KnownType::Unknown)
                                  : KnownType::Unknown;
    case ExprKind::Datetime:
        return KnownType::Date;
    case ExprKind::Cast:
        return e.typeName.rfind("NUMBER", 0) == 0 || e.typeName == "INTEGER" ? KnownType::Number
                                                                             : KnownType::Text;
    default:
        return KnownType::Unknown;
    }
}

Comparison comparisonOf(KnownType a, KnownType b)
{
    if (a == KnownType::Null || b == KnownType::Null || (a == b && isConcrete(a)))
        return Comparison::AsWritten;
    // A column of unknown type carries its declared type's affinity: SQLite
    // converts the other operand to a number for a NUMBER column, as Oracle
    // does, but compares a number as text with a VARCHAR2 column, where
    // Oracle reads the column as a number: that case decides at run time.
    if (a == KnownType::Column || b == KnownType::Column) {
        const KnownType other = a == KnownType::Column ? b : a;
        return other == KnownType::Number ? Comparison::AtRunTime : Comparison::AsWritten;
    }
    if (a == KnownType::Number)
        return Comparison::RightToNumber;
    if (b == KnownType::Number)
        return Comparison::LeftToNumber;
    // A date against a text or a value known at run time reads that as a
    // date; ORA_AS_DATE gives it as the same 'YYYY-MM-DD HH:MM:SS' text the
    // date is, so that SQLite's text order is the dates' order.
    if (a == KnownType::Date && (b == KnownType::Text || b == KnownType::Unknown))
        return Comparison::RightToDate;
    if (b == KnownType::Date && (a == KnownType::Text || a == KnownType::Unknown))
        return Comparison::LeftToDate;
    return Comparison::AtRunTime;
}

KnownType leftTarget(Comparison c)
{
    return c == Comparison::LeftToNumber ? KnownType::Number
           : c == Comparison::LeftToDate ? KnownType::Date
                                         : KnownType::Unknown;
}

KnownType rightTarget(Comparison c)
{
    return c == Comparison::RightToNumber ? KnownType::Number
           : c == Comparison::RightToDate ? KnownType::Date
                                          : KnownType::Unknown;
}

KnownType declaredKnownType(const std::string &declared)
{
    std::string base;
    for (char c : declared) {
        if (c == '(' || c == ' ')
            break;
        base += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    static constexpr std::array numbers = {"NUMBER",  "INTEGER", "INT",  "SMALLINT", "DECIMAL",
                                           "NUMERIC", "FLOAT",   "REAL", "DOUBLE"};
    static constexpr std::array texts = {"VARCHAR2",  "VARCHAR", "CHAR",  "NCHAR",
                                         "NVARCHAR2", "CLOB",    "NCLOB", "TEXT"};
    if (listed(numbers, base))
        return KnownType::Number;
    if (listed(texts, base))
        return KnownType::Text;
    if (base == "DATE" || base == "TIMESTAMP")
        return KnownType::Date;
    return KnownType::Column;
}

std::string numericLiteral(const std::string &text)
{
    // Only whole numbers: a decimal point means something else under a
    // session whose decimal separator is the comma.
    if (text.empty())
        return {};
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
        return {};
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9' || k - i >= 18)
            return {};
    }
    return text[0] == '-' ? "(" + text + ")" : text.substr(i);
}

}  // namespace korva::oracle
