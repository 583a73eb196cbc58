// The start of a desktop program's REST API wrapper: the address from the settings row, a
// ticket manager that logs in as the data module did (on a connection of its own), and the
// availability check started without waiting for it.
#pragma once

#include "api/client/apiwrapper.h"

#include <memory>

class TdmDataModul;

std::unique_ptr<TapiWrapper> StartProgramApiWrapper(TdmDataModul& dm);
