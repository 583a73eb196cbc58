// The record windows of the customers area, for the program's window registry.
#pragma once

namespace ostrel::customers {
void registerWindows();
}
