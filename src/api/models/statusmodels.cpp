/*
 * Applies the model-defining macro to each entry of the status list.
 */
#include "statusmodels.h"

#include "modelmapping.h"

OSTREL_API_STATUS_MODELS(OSTREL_API_DEFINE_MODEL)
