// The rules of the label window that need no window.
#pragma once

namespace ostrel::reporting {

// "Endre antall med": a number of labels changed by a percentage (-100 to 1000), rounded up
// to a whole label; never below 0.
int AntallEndretMed(int antall, int prosent);

} // namespace ostrel::reporting
