/*
 * Builds the property tables through which the till export models load and write.
 */
#include "ostrelposmodels.h"

#include "modelmapping.h"

OSTREL_API_OSTREL_POS_MODELS(OSTREL_API_DEFINE_MODEL)
