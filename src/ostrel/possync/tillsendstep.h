// What the send to one till (TTillSend) is given by the send run that drives it: the run
// lists the tills and connects to each; the send sends what the till needs on the two
// connections it is given.
#pragma once

#include "tillfetchstep.h"

namespace ostrel::possync {

// The engine's options that the send to a till reads.
struct TTillSendOptions {
    int VareOppdateringUtvalg = 0; // TVareOppdateringUtvalg: 0 none, 1 changed, 2 all articles
    bool IncludeNummertype = false;
    bool FlagAsSentAfterUpdate = false;
    bool IncludeExtraSaleProducts = true;
    bool SendCustomerAndPrice = false;
    bool DeleteItemsOnSend = false;
    int DagerSidenEndring = 0;
};

// What the engine gives the send step for one till: the same as the fetch, with the send's
// options. LockTill is the fetch's lock; the send takes none.
class ITillSendContext : public ITillFetchContext {
public:
    virtual const TTillSendOptions& SendOptions() const = 0;
};

} // namespace ostrel::possync
