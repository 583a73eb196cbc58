#include "registerwindows.h"

namespace ostrel::shell {

void registerWindows()
{
    // The shell's own record windows (users and roles, object rights, the ad-hoc SQL tool,
    // the error log) register here as they join the program; the start-up, the login and
    // the main window are no record windows.
}

} // namespace ostrel::shell
