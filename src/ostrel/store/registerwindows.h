#pragma once

namespace ostrel::store {

// The store-operations windows.
void registerWindows();

} // namespace ostrel::store
