#pragma once

namespace ostrel::possync {

// The till-synchronisation windows.
void registerWindows();

} // namespace ostrel::possync
