// The record windows of the orders area, for the program's window registry.
#pragma once

namespace ostrel::orders {
void registerWindows();
}
