#pragma once

namespace ostrel::offers {

// The price-offer window.
void registerWindows();

} // namespace ostrel::offers
