// GROUP BY: plain expressions, ROLLUP, CUBE and GROUPING SETS.
#include "platform/oracle/translator/internal/parser.h"

namespace korva::oracle::parsing {

void Parser::parseGroupBy(Select &s)
{
    std::vector<GroupingTerm> terms;
    bool extended = false;
    do {
        if ((peekWord("ROLLUP") || peekWord("CUBE")) && peekSymbol("(", 1)) {
            terms.push_back(parseRollupOrCube(s));
            extended = true;
        } else if (peekWord("GROUPING") && peekWord("SETS", 1)) {
            next();
            next();
            expect("(");
            GroupingTerm sets;
            sets.kind = GroupingTerm::Kind::Sets;
            do {
                if ((peekWord("ROLLUP") || peekWord("CUBE")) && peekSymbol("(", 1))
                    sets.items.push_back(parseRollupOrCube(s));
                else
                    sets.items.push_back(parseGroupingSet(s));
            } while (accept(","));
            expect(")");
            terms.push_back(std::move(sets));
            extended = true;
        } else {
            GroupingTerm plain;
            plain.columns.push_back(s.groupBy.size());
            s.groupBy.push_back(parseExpr());
            terms.push_back(std::move(plain));
        }
    } while (accept(","));
    if (extended)
        s.grouping = std::move(terms);
}

GroupingTerm Parser::parseRollupOrCube(Select &s)
{
    GroupingTerm term;
    term.kind = next().value == "ROLLUP" ? GroupingTerm::Kind::Rollup : GroupingTerm::Kind::Cube;
    expect("(");
    do {
        term.items.push_back(parseGroupingSet(s));
        if (term.items.back().columns.empty())
            failAt(tokens_[pos_ - 1], "Expected an expression");
    } while (accept(","));
    expect(")");
    return term;
}

// An expression, or a bracketed list of them: (a, b), or () for the grand
// total. A bracket that holds one expression may go on as an operand, as
// in (a) + 1, so its content is read as the first operand of what follows.
GroupingTerm Parser::parseGroupingSet(Select &s)
{
    GroupingTerm set;
    if (peekSymbol("(") && !startsQuery(1)) {
        next();
        if (accept(")"))
            return set;
        ExprPtr first = parseExpr();
        if (peekSymbol(",")) {
            set.columns.push_back(s.groupBy.size());
            s.groupBy.push_back(std::move(first));
            while (accept(",")) {
                set.columns.push_back(s.groupBy.size());
                s.groupBy.push_back(parseExpr());
            }
            expect(")");
            return set;
        }
        expect(")");
        pending_ = std::move(first);
    }
    set.columns.push_back(s.groupBy.size());
    s.groupBy.push_back(parseExpr());
    return set;
}

}  // namespace korva::oracle::parsing
