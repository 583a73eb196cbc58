// The named statements that several files of the receivables area run.
#pragma once

class TStatement;

namespace ostrel::receivables {

// A new control head's number (GetID of Fkh_Id).
extern const TStatement kNyttFkhId;
// The employee of the user logged in; null when the user is none.
extern const TStatement kAnsattForBruker;

} // namespace ostrel::receivables
