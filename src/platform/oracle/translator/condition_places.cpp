#include "platform/oracle/translator/internal/condition_places.h"

#include "platform/oracle/translator/internal/printer_support.h"

namespace korva::oracle {
namespace {

using namespace ast;

// Where an expression stands; every place but Condition wants a value.
// Oracle's parser stops at the condition's operator and says what it
// expected there instead, which depends on the place.
enum class Place {
    Condition,   // WHERE, ON, HAVING, START WITH, CONNECT BY, WHEN, CHECK, AND/OR/NOT
    Operand,     // inside brackets: an argument, an operand, an IN list, OVER (...)
    SelectItem,  // a select-list item
    Values,      // an item of INSERT ... VALUES (...)
    CaseValue,   // a CASE's operand, a simple CASE's WHEN value, THEN, ELSE
    Clause,      // an ORDER BY or GROUP BY key, an UPDATE's new value
};

const char *expectedThere(Place place)
{
    switch (place) {
    case Place::SelectItem:
        return "ORA-00923: FROM keyword not found where expected";
    case Place::Values:
        return "ORA-00917: missing comma";
    case Place::CaseValue:
        return "ORA-00905: missing keyword";
    case Place::Clause:
        return "ORA-00933: SQL command not properly ended";
    case Place::Operand:
    case Place::Condition:
        break;
    }
    return "ORA-00907: missing right parenthesis";
}

bool isConditionOnly(const Expr &e)
{
    return e.kind == ExprKind::Call && e.parts.size() == 1 && !e.parts[0].quoted
           && e.parts[0].text == "REGEXP_LIKE";
}

bool isComparison(const Expr &e)
{
    return e.kind == ExprKind::Binary
           && (e.op == "=" || e.op == "<>" || e.op == "<" || e.op == ">" || e.op == "<="
               || e.op == ">=");
}

bool isLogical(const Expr &e)
{
    return (e.kind == ExprKind::Binary && (e.op == "AND" || e.op == "OR"))
           || (e.kind == ExprKind::Unary && e.op == "NOT");
}

// The token a condition starts with (NOT, EXISTS) or, after its left
// operand, its operator as written; empty for a value.
std::string conditionToken(const Expr &e)
{
    if (isComparison(e))
        return e.text.empty() ? e.op : e.text;
    if (isLogical(e))
        return e.op;
    switch (e.kind) {
    case ExprKind::Exists:
        return "EXISTS";
    case ExprKind::InList:
    case ExprKind::InQuery:
        return e.negated ? "NOT" : "IN";
    case ExprKind::Between:
        return e.negated ? "NOT" : "BETWEEN";
    case ExprKind::Like:
        return e.negated ? "NOT" : "LIKE";
    case ExprKind::IsNull:
        return "IS";
    default:
        return {};
    }
}

void walkQuery(const Query *q);
void walk(const Expr *e, Place place);

// A condition where a value is wanted: refused where Oracle's parser stops,
// at the first token no expression continues with. NOT and EXISTS start no
// expression; any other condition has a left operand, which is read (and
// checked) first.
void refuseAsValue(const Expr &e, Place place)
{
    if (isConditionOnly(e))
        printing::failAt(e.line, e.column, "REGEXP_LIKE",
                         "ORA-00904: \"REGEXP_LIKE\": invalid identifier");
    const std::string token = conditionToken(e);
    if (token.empty())
        return;
    if (e.kind == ExprKind::Exists || (e.kind == ExprKind::Unary && e.op == "NOT"))
        printing::failAt(e.line, e.column, token, "ORA-00936: missing expression");
    walk(e.args.at(0).get(), place);
    printing::failAt(e.line, e.column, token, expectedThere(place));
}

// A value where a condition is wanted: Oracle's parser reads the value and
// stops at the next token, where it wanted a relational operator.
void refuseAsCondition(const Expr &e)
{
    if (isConditionOnly(e) || !conditionToken(e).empty())
        return;
    printing::failAt(e.afterLine, e.afterColumn, e.after, "ORA-00920: invalid relational operator");
}

void walkOrder(const std::vector<OrderItem> &items, Place place)
{
    for (const OrderItem &o : items)
        walk(o.expr.get(), place);
}

void walk(const Expr *e, Place place)
{
    if (!e)
        return;
    if (place != Place::Condition)
        refuseAsValue(*e, place);
    const bool logical = isLogical(*e);
    if (e->kind == ExprKind::Case) {
        walk(e->operand.get(), Place::CaseValue);
        for (std::size_t i = 0; i < e->args.size(); ++i)  // WHEN conditions, THEN values
            walk(e->args[i].get(), i % 2 == 0 && !e->operand ? Place::Condition : Place::CaseValue);
        walk(e->elseExpr.get(), Place::CaseValue);
    } else {
        for (const ExprPtr &a : e->args)
            walk(a.get(), logical ? Place::Condition : Place::Operand);
    }
    walkOrder(e->withinGroup, Place::Operand);
    if (e->over) {
        for (const ExprPtr &p : e->over->partitionBy)
            walk(p.get(), Place::Operand);
        walkOrder(e->over->orderBy, Place::Operand);
    }
    walkQuery(e->query.get());
    if (place == Place::Condition)  // after what the value holds, which is read first
        refuseAsCondition(*e);
}

void walkSelect(const Select &s)
{
    for (const SelectItem &item : s.items)
        walk(item.expr.get(), Place::SelectItem);
    for (const TableRef &ref : s.from) {
        walkQuery(ref.subquery.get());
        walk(ref.on.get(), Place::Condition);
    }
    walk(s.where.get(), Place::Condition);
    walk(s.startWith.get(), Place::Condition);
    walk(s.connectBy.get(), Place::Condition);
    for (const ExprPtr &g : s.groupBy)
        walk(g.get(), Place::Clause);
    walk(s.having.get(), Place::Condition);
}

void walkQuery(const Query *q)
{
    if (!q)
        return;
    if (q->select)
        walkSelect(*q->select);
    for (const auto &term : q->terms)
        walkQuery(term.get());
    walkOrder(q->orderBy, Place::Clause);
}

void walkTable(const CreateTable &t)
{
    for (const ColumnDef &c : t.columns) {
        walk(c.defaultValue.get(), Place::Operand);
        walk(c.check.get(), Place::Condition);
    }
    for (const TableConstraint &c : t.constraints)
        walk(c.check.get(), Place::Condition);
}

}  // namespace

void refuseConditionsAsValues(const Statement &s)
{
    walkQuery(s.query.get());
    if (s.insert) {
        for (const ExprPtr &v : s.insert->values)
            walk(v.get(), Place::Values);
        walkQuery(s.insert->query.get());
    }
    if (s.update) {
        for (const Assignment &a : s.update->assignments)
            walk(a.value.get(), Place::Clause);
        walk(s.update->where.get(), Place::Condition);
    }
    if (s.del)
        walk(s.del->where.get(), Place::Condition);
    if (s.createTable)
        walkTable(*s.createTable);
    if (s.call)
        for (const ExprPtr &a : s.call->args)
            walk(a.get(), Place::Operand);
    for (const Statement &inner : s.block)
        refuseConditionsAsValues(inner);
}

}  // namespace korva::oracle
