#pragma once

namespace ostrel::accounting {

// The accounting transfer dialog, run from the main window's command.
void registerWindows();

} // namespace ostrel::accounting
