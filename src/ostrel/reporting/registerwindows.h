#pragma once

namespace ostrel::reporting {

// The reporting windows.
void registerWindows();

} // namespace ostrel::reporting
