// The model of a JSON object whose members are not modelled.
#pragma once

#include "apimodel.h"

#define OSTREL_API_OBJECT_MODELS(M) \
    M(Object)

OSTREL_API_OBJECT_MODELS(OSTREL_API_FORWARD_MODEL)

// Load accepts any object and reads nothing; Serialize writes {}.
#define OSTREL_API_Object(P)
OSTREL_API_DECLARE_MODEL(Object)
