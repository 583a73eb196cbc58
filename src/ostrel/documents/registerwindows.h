// The windows and dialogs of the documents area, for the program's window registry.
#pragma once

namespace ostrel::documents {
void registerWindows();
}
