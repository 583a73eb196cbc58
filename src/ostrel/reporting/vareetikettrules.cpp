#include "vareetikettrules.h"

namespace ostrel::reporting {

int AntallEndretMed(int antall, int prosent)
{
    // In hundredths, so that 3 less 50 % is exactly 1.5 and rounds up to 2.
    const long long hundredths = static_cast<long long>(antall) * (100 + prosent);
    if (hundredths <= 0)
        return 0;
    return static_cast<int>((hundredths + 99) / 100);
}

} // namespace ostrel::reporting
