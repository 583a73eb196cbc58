// The web-shop area's classes, for the program's registries.
#pragma once

namespace ostrel::webshop {
void registerWindows();
}
