// The node types are inline in e2bnodes.h; this unit compiles the header on its own.
#include "e2bnodes.h"
