// The record-window classes of the application shell, added to the window registry from
// the program's main().
#pragma once

namespace ostrel::shell {

void registerWindows();

} // namespace ostrel::shell
