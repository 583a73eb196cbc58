// The hand terminal's scanned lines read into the purchase-order window: as ordered (a new
// line per scanned line), as delivered (added to the order's line of the article, or a new
// line), and into the current goods receipt as registered received. Each reaches the
// hand-terminal window through IHandTerminal and lets it check its lines first.
#pragma once

class TBestillingForm;
class TfraMottaksregistrering;

namespace ostrel::purchasing {

// Puts the commands below into the window's menus (the lines grid's and "Bestilling") while
// the hand-terminal window is part of the program.
void AddHaandterminalCommands(TBestillingForm* form);

// "Les fra håndterminal som bestilt" and "Les fra håndterminal som levert". A scanned line
// whose save fails is passed over without a message.
void LesHaandterminalSomBestilt(TBestillingForm* form);
void LesHaandterminalSomLevert(TBestillingForm* form);

// "Les fra håndterminal som registrert mottatt": on a receipt under registration, each scanned
// article's receipt line gets the quantity as received (replacing it); an article not on the
// order is added to it with ordered quantity 0 and a receipt line of its own.
void LesHaandterminalTilMottak(TfraMottaksregistrering* frame);

} // namespace ostrel::purchasing
