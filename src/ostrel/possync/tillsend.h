// The send to one connected till, as the engine's send run hands it: the send data module's
// Execute with the run's options, the status and log lines of the till, and then the till's
// gift-card articles (rewritten also when the send failed). One instance serves a whole run:
// the module, and with it the ERP settings read for the first till, lives as long as it.
#pragma once

#include "tdmostreltopos.h"
#include "tillsendstep.h"

#include <memory>

namespace ostrel::possync {

class TTillSend {
public:
    TTillSend();
    ~TTillSend();

    TProgressEvent OnProgress;
    // Called before each step of the module (see TdmOstrelToPOS::BeforeStep).
    std::function<void(int step)> BeforeStep;

    // A failed send is logged and shown in the till's status and does not throw; the silent
    // abort (cancel) passes on.
    void SendTill(ITillSendContext& context);

private:
    std::unique_ptr<TdmOstrelToPOS> FModule;
    bool FPasswordRefused = false;
};

// The till program's API password of the till, handed out for it by dbo.KassePassord; empty
// when the caller may not have it (the settings row then keeps its own).
QString TillApiPassword(ostrel::db::TPgConnection& erp, const TTillRow& row, bool& refused);

} // namespace ostrel::possync
