// The new-products area's classes, for the program's registries.
#pragma once

namespace ostrel::newproducts {
void registerWindows();
}
