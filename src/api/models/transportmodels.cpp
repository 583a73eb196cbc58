/*
 * Applies the model-defining macro to each entry of the transport list.
 */
#include "transportmodels.h"

#include "modelmapping.h"

OSTREL_API_TRANSPORT_MODELS(OSTREL_API_DEFINE_MODEL)
