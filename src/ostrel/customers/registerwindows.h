// The record windows of the customers area and the frames it makes for other areas, for the
// program's window registries.
#pragma once

namespace ostrel::customers {
void registerWindows();
}
