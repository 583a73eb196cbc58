// The structured-log server's stand-in: the fake HTTP server answering 201 to every event.
#pragma once

#include "fakehttpserver.h"
