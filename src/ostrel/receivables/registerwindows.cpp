#include "registerwindows.h"

namespace ostrel::receivables {

void registerWindows()
{
    // The payments and ledger windows are not built yet; the area holds their rules and the
    // OCR import, which have no window of their own.
}

} // namespace ostrel::receivables
