/*
 * Expands a select's ROLLUP, CUBE and GROUPING SETS terms into grouping sets, each a list of
 * indexes into the select's GROUP BY expressions. It also compares expressions by structure so
 * that GROUPING calls can be checked against the keys. groupingSets takes the cross product of the
 * terms' expansions and calls failAt at GROUP once a count of sets passes `most`. sameExpr is
 * shared by isGroupKey, inGroupingSet and checkGrouping.
 */
#include "platform/oracle/translator/internal/grouping_sets.h"

#include "platform/oracle/translator/internal/printer_support.h"

namespace korva::oracle::printing {
namespace {

using ast::GroupingTerm;

GroupingSet concat(const GroupingSet &a, const GroupingSet &b)
{
    GroupingSet out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void refuseSize(const ast::Select &s, std::size_t n, std::size_t most)
{
    if (n > most)
        failAt(s.groupLine, s.groupColumn, "GROUP",
               "More than " + std::to_string(most) + " grouping sets");
}

std::vector<GroupingSet> expand(const GroupingTerm &t, const ast::Select &s, std::size_t most)
{
    std::vector<GroupingSet> out;
    switch (t.kind) {
    case GroupingTerm::Kind::Set:
        out.push_back(t.columns);
        break;
    case GroupingTerm::Kind::Rollup:
        // ROLLUP of n items gives n+1 prefixes, longest first: ROLLUP(a, b) gives (a, b), then
        // (a), then ().
        for (std::size_t k = t.items.size() + 1; k-- > 0;) {
            GroupingSet set;
            for (std::size_t i = 0; i < k; ++i)
                set = concat(set, t.items[i].columns);
            out.push_back(set);
        }
        break;
    case GroupingTerm::Kind::Cube:
        // With 20 or more items the shift is not taken and most + 1 is passed instead, so the size
        // is refused before 1 << n is built.
        refuseSize(s, t.items.size() < 20 ? std::size_t{1} << t.items.size() : most + 1, most);
        // Masks count down from all bits set, and the highest bit picks the first item: CUBE(a, b)
        // gives (a, b), (a), (b), ().
        for (std::size_t mask = (std::size_t{1} << t.items.size()); mask-- > 0;) {
            GroupingSet set;
            for (std::size_t i = 0; i < t.items.size(); ++i)
                if (mask & (std::size_t{1} << (t.items.size() - 1 - i)))
                    set = concat(set, t.items[i].columns);
            out.push_back(set);
        }
        break;
    case GroupingTerm::Kind::Sets:
        for (const GroupingTerm &item : t.items) {
            const std::vector<GroupingSet> sets = expand(item, s, most);
            out.insert(out.end(), sets.begin(), sets.end());
            // The check runs after each item, so a long GROUPING SETS list fails before the whole
            // expansion is built.
            refuseSize(s, out.size(), most);
        }
        break;
    }
    return out;
}

bool sameName(const std::vector<ast::Name> &a, const std::vector<ast::Name> &b)
{
    const std::size_t n = std::min(a.size(), b.size());
    // Compares from the last part backwards over the shorter name only, so T.X and X match; extra
    // leading qualifiers are ignored.
    for (std::size_t i = 1; i <= n; ++i)
        if (a[a.size() - i].text != b[b.size() - i].text)
            return false;
    return true;
}

bool sameList(const std::vector<ast::ExprPtr> &a, const std::vector<ast::ExprPtr> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i] != !b[i] || (a[i] && !sameExpr(*a[i], *b[i])))
            return false;
    return true;
}

bool sameOptional(const ast::ExprPtr &a, const ast::ExprPtr &b)
{
    return !a == !b && (!a || sameExpr(*a, *b));
}

}  // namespace

std::vector<GroupingSet> groupingSets(const ast::Select &s, std::size_t most)
{
    // Starts from one empty set, so the first term's sets pass through the product unchanged; with
    // no terms the result is the single grand-total set.
    std::vector<GroupingSet> result{GroupingSet{}};
    for (const GroupingTerm &term : s.grouping) {
        const std::vector<GroupingSet> sets = expand(term, s, most);
        // The product's size is checked before it is built: 2 sets from the terms so far and 3
        // from this term make 6 combinations.
        refuseSize(s, result.size() * sets.size(), most);
        std::vector<GroupingSet> next;
        for (const GroupingSet &r : result)
            for (const GroupingSet &set : sets)
                next.push_back(concat(r, set));
        result = std::move(next);
    }
    return result;
}

bool sameExpr(const ast::Expr &a, const ast::Expr &b)
{
    // A comparison's text is only how its operator was written (!= or <>).
    const bool sameText = a.kind == ast::ExprKind::Binary || a.text == b.text;
    if (a.kind != b.kind || !sameText || a.op != b.op || a.distinct != b.distinct
        || a.star != b.star || a.negated != b.negated || a.typeName != b.typeName)
        return false;
    // A subquery or a window is the same only as itself.
    if ((a.query || b.query || a.over || b.over) && &a != &b)
        return false;
    // Column references may differ in how far they are qualified, but other kinds, such as calls,
    // need the same number of parts.
    if (a.kind == ast::ExprKind::Column
            ? !sameName(a.parts, b.parts)
            : a.parts.size() != b.parts.size() || !sameName(a.parts, b.parts))
        return false;
    return sameList(a.args, b.args) && sameOptional(a.operand, b.operand)
           && sameOptional(a.elseExpr, b.elseExpr);
}

bool isGroupKey(const ast::Select &s, const ast::Expr &e)
{
    for (const ast::ExprPtr &key : s.groupBy)
        if (sameExpr(*key, e))
            return true;
    return false;
}

bool inGroupingSet(const ast::Select &s, const GroupingSet &set, const ast::Expr &e)
{
    for (std::size_t i : set)
        if (sameExpr(*s.groupBy[i], e))
            return true;
    return false;
}

void checkGrouping(const ast::Expr &call, const ast::Select *s)
{
    // COUNT-style forms such as GROUPING(*) or GROUPING(DISTINCT x) are refused here along with
    // the wrong argument count.
    if (call.args.size() != 1 || call.star || call.distinct)
        failAt(call.line, call.column, "GROUPING", "ORA-00909: invalid number of arguments");
    if (!s || !isGroupKey(*s, *call.args[0]))
        failAt(call.line, call.column, "GROUPING", "ORA-00979: not a GROUP BY expression");
}

}  // namespace korva::oracle::printing
