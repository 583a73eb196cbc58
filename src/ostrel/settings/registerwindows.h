// The record windows of the settings area, for the program's window registry.
#pragma once

namespace ostrel::settings {
void registerWindows();
}
