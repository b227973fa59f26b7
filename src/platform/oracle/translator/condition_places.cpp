#include "platform/oracle/translator/internal/condition_places.h"

#include "platform/oracle/translator/internal/printer_support.h"

namespace korva::oracle {
namespace {

using namespace ast;

void walkQuery(const Query *q);

bool isConditionOnly(const Expr &e)
{
    return e.kind == ExprKind::Call && e.parts.size() == 1 && !e.parts[0].quoted
           && e.parts[0].text == "REGEXP_LIKE";
}

// `condition`: e stands where Oracle wants a condition.
void walk(const Expr *e, bool condition)
{
    if (!e)
        return;
    if (isConditionOnly(*e) && !condition)
        printing::failAt(e->line, e->column, "REGEXP_LIKE",
                         "ORA-00904: \"REGEXP_LIKE\": invalid identifier");
    const bool logical = (e->kind == ExprKind::Binary && (e->op == "AND" || e->op == "OR"))
                         || (e->kind == ExprKind::Unary && e->op == "NOT");
    if (e->kind == ExprKind::Case) {
        walk(e->operand.get(), false);
        for (std::size_t i = 0; i < e->args.size(); ++i)
            walk(e->args[i].get(), i % 2 == 0 && !e->operand);  // WHEN conditions
        walk(e->elseExpr.get(), false);
    } else {
        for (const ExprPtr &a : e->args)
            walk(a.get(), logical);
    }
    if (e->over) {
        for (const ExprPtr &p : e->over->partitionBy)
            walk(p.get(), false);
        for (const OrderItem &o : e->over->orderBy)
            walk(o.expr.get(), false);
    }
    walkQuery(e->query.get());
}

void walkSelect(const Select &s)
{
    for (const SelectItem &item : s.items)
        walk(item.expr.get(), false);
    for (const TableRef &ref : s.from) {
        walkQuery(ref.subquery.get());
        walk(ref.on.get(), true);
    }
    walk(s.where.get(), true);
    walk(s.startWith.get(), true);
    walk(s.connectBy.get(), true);
    for (const ExprPtr &g : s.groupBy)
        walk(g.get(), false);
    walk(s.having.get(), true);
}

void walkQuery(const Query *q)
{
    if (!q)
        return;
    if (q->select)
        walkSelect(*q->select);
    for (const auto &term : q->terms)
        walkQuery(term.get());
    for (const OrderItem &o : q->orderBy)
        walk(o.expr.get(), false);
}

}  // namespace

void refuseConditionsAsValues(const Statement &s)
{
    walkQuery(s.query.get());
    if (s.insert) {
        for (const ExprPtr &v : s.insert->values)
            walk(v.get(), false);
        walkQuery(s.insert->query.get());
    }
    if (s.update) {
        for (const Assignment &a : s.update->assignments)
            walk(a.value.get(), false);
        walk(s.update->where.get(), true);
    }
    if (s.del)
        walk(s.del->where.get(), true);
    if (s.call)
        for (const ExprPtr &a : s.call->args)
            walk(a.get(), false);
    for (const Statement &inner : s.block)
        refuseConditionsAsValues(inner);
}

}  // namespace korva::oracle
