#pragma once
// The statements that the billing report's lookup buttons hand to the
// shared lookup dialog, one per filter row, and the way a code typed in a
// filter field is written into them.
//
// A code reaches a statement only as wholeNumberText of the field's value,
// never as the field's text: whatever was typed or pasted, the statement
// receives digits with an optional leading minus sign.
#include <QString>

namespace korva::billing {

// A code as SQL reads it: the whole part of `value` in digits ("-5", "0",
// "12"); the fraction is dropped, and a value that is not finite is "0".
QString wholeNumberText(double value);

// Regions the user may pick: every region assigned to some user when the
// employee's VISUALIZAR_REGIOES is 1, otherwise the user's own regions.
QString regionLookupStatement(double visualizarRegioes);
QString teamLookupStatement();
// Agents when orders are entered by team: the members of `team` (0: of
// every team).
QString agentLookupByTeam(double team);
// Agents when orders are entered by region: those serving `region` when it
// is above 0, otherwise every agent (VISUALIZAR_REGIOES 1) or the agents of
// the user's own regions.
QString agentLookupByRegion(double visualizarRegioes, double region);
// Clients linked to `agent` (0: linked to some agent).
QString clientLookupStatement(double agent);
QString categoryLookupStatement();
QString costObjectLookupStatement();

}  // namespace korva::billing
