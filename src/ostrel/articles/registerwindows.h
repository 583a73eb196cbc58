// The record windows of the articles area, for the program's window registry.
#pragma once

namespace ostrel::articles {
void registerWindows();
}
