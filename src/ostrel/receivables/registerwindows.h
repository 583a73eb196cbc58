#pragma once

namespace ostrel::receivables {

// The receivables windows.
void registerWindows();

} // namespace ostrel::receivables
