// Comma joins with (+): which filters become the ON of a LEFT JOIN and the
// order the FROM entries print in, the same for every printer.
#include "platform/oracle/translator/internal/name_scopes.h"

#include <set>
#include <string>

namespace korva::oracle::printing {

// The table a qualified column names.
std::string NameScopes::tableOf(const Expr &column) const
{
    // Only a two-part column is read directly; one-part and longer names are left to qualifierOf.
    return column.parts.size() == 2 ? column.parts[0].text : qualifierOf(column);
}

// Moves each filter that holds a (+) mark into the ON list of the FROM entry it marks. For FROM a,
// b WHERE a.x = b.x(+) AND a.y > 1, the first condition goes to b's ON and the second stays in
// filters. When no filter has a mark, the result is nullopt and filters is left untouched.
std::optional<NameScopes::OuterJoins>
NameScopes::takeOuterJoins(const std::vector<const TableRef *> &entries,
                           std::vector<const Expr *> &filters) const
{
    OuterJoins joins;
    joins.onOf.resize(entries.size());
    std::vector<const Expr *> remaining;
    bool anyOuter = false;
    for (const Expr *cond : filters) {
        std::vector<const Expr *> cols;
        collectColumns(cond, cols);
        std::set<std::string> marked;
        const Expr *firstMark = nullptr;
        for (const Expr *c : cols) {
            if (!c->outerJoin)
                continue;
            if (!firstMark)
                firstMark = c;
            if (c->parts.size() < 2)
                failAt(c->line, c->column, dotted(c->parts),
                       "An outer join mark needs a qualified column");
            // The set counts tables, not marks, so several marks on the same table's columns are
            // one marked table.
            marked.insert(tableOf(*c));
        }
        if (marked.empty()) {
            remaining.push_back(cond);
            continue;
        }
        if (marked.size() > 1)
            failAt(firstMark->line, firstMark->column, "(+)",
                   "A condition may mark only one table for outer join");
        if (containsOr(cond))
            failAt(firstMark->line, firstMark->column, "(+)",
                   "An outer join mark is not allowed inside OR");
        // The loop does not stop at a match, so when several entries share a visible name, the
        // last one wins.
        std::size_t index = entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (visibleName(*entries[i]) == *marked.begin())
                index = i;
        }
        if (index == entries.size())
            failAt(firstMark->line, firstMark->column, dotted(firstMark->parts),
                   "Outer join mark on an unknown table");
        if (entries[index]->join != TableRef::Join::Comma)
            failAt(firstMark->line, firstMark->column, "(+)",
                   "Outer join marks cannot be mixed with JOIN");
        joins.onOf[index].push_back(cond);
        anyOuter = true;
    }
    if (!anyOuter)
        return std::nullopt;
    // filters is rewritten only once every condition has passed the checks above.
    filters = remaining;
    joins.order = outerJoinOrder(entries, joins.onOf);
    return joins;
}

// The tables no (+) marks first, then each outer-joined one once the tables
// its ON names are printed.
std::vector<std::size_t>
NameScopes::outerJoinOrder(const std::vector<const TableRef *> &entries,
                           const std::vector<std::vector<const Expr *>> &onOf) const
{
    // Unmarked entries keep their FROM order at the front, and each marked entry is added in a
    // later pass once it is ready.
    std::vector<std::size_t> order;
    std::set<std::string> printed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!onOf[i].empty())
            continue;
        // An unmarked entry joined by JOIN is refused too, so mixing fails whichever side carries
        // the marks.
        if (entries[i]->join != TableRef::Join::Comma)
            failAt(entries[i]->line, entries[i]->column, visibleName(*entries[i]),
                   "Outer join marks cannot be mixed with JOIN");
        order.push_back(i);
        printed.insert(visibleName(*entries[i]));
    }
    // At least one unmarked table is needed to start the order from.
    if (order.empty())
        failAt(entries[0]->line, entries[0]->column, visibleName(*entries[0]),
               "Every table of the query is outer-joined");
    // all holds every table name the query lists, so that ready can ignore qualifiers that match
    // no entry.
    std::set<std::string> all;
    for (const TableRef *ref : entries)
        all.insert(visibleName(*ref));
    std::vector<bool> done(entries.size(), false);
    // An entry is ready when every other listed table named in its ON conditions has been printed.
    // Unqualified columns and names that match no entry do not hold it back.
    const auto ready = [&](std::size_t i) {
        const std::string self = visibleName(*entries[i]);
        for (const Expr *cond : onOf[i]) {
            std::vector<const Expr *> cols;
            collectColumns(cond, cols);
            for (const Expr *c : cols) {
                if (c->parts.size() < 2)
                    continue;
                const std::string q = tableOf(*c);
                if (q != self && all.count(q) && !printed.count(q))
                    return false;
            }
        }
        return true;
    };
    // For FROM c, b, a WHERE b.x(+) = a.x AND c.y(+) = b.y the order starts with a. The first pass
    // adds b, since c still waits on b, and the second pass adds c, giving a, b, c.
    for (;;) {
        bool progress = false;
        bool pending = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (onOf[i].empty() || done[i])
                continue;
            pending = true;
            if (!ready(i))
                continue;
            order.push_back(i);
            printed.insert(visibleName(*entries[i]));
            done[i] = true;
            progress = true;
        }
        if (!pending)
            return order;
        // A pass that adds nothing while entries are still waiting means they wait on each other.
        if (!progress)
            failAt(entries[0]->line, entries[0]->column, visibleName(*entries[0]),
                   "Outer joins that depend on each other in a cycle");
    }
}

}  // namespace korva::oracle::printing
