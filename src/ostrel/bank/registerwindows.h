#pragma once

namespace ostrel::bank {

// The bank settlement window, opened by the main window's command.
void registerWindows();

} // namespace ostrel::bank
