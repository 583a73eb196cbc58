/*
 * Defines two shared queries that take no parameters.
 */
#include "receivablesstatements.h"

#include "core/statements.h"

namespace ostrel::receivables {

const TStatement kNyttFkhId{{.Name = "Fakturakontroll.NyttFkhId", .SQL = "select GetID('Fkh_Id')"}};
// min gives one row, with the lowest An_ID when several match.
const TStatement kAnsattForBruker{
    {.Name = "Ansatt.ForBruker", .SQL = "select min(An_ID) from Ansatt where An_Bruker_ID = current_user"}};

} // namespace ostrel::receivables
