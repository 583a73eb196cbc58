#include "registerwindows.h"

namespace ostrel::documents {

void registerWindows()
{
}

} // namespace ostrel::documents
