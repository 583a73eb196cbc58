#pragma once

namespace ostrel::purchasing {

// The purchasing windows.
void registerWindows();

} // namespace ostrel::purchasing
