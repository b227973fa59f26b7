/*
 * Steps to the second row to tell one match from several, then goes back to the first row.
 */
#include "lookup/internal/match_count.h"

namespace korva::lookup {

MatchCount countMatches(data::TQuery &query)
{
    if (query.isEmpty())
        return MatchCount::None;
    query.first();
    query.next();
    const bool second = !query.eof();
    query.first();
    return second ? MatchCount::Several : MatchCount::One;
}

}  // namespace korva::lookup
