#pragma once
// The single-match rule of the word-search lookups: whether a search found
// no row, exactly one, or more. Reads at most two rows of an on-demand
// result and leaves the query on its first row.
#include "platform/data/query.h"

namespace korva::lookup {

enum class MatchCount { None, One, Several };

MatchCount countMatches(data::TQuery &query);

}  // namespace korva::lookup
