/*
 * Applies OSTREL_API_DEFINE_MODEL to each name in the header's distribution list.
 */
#include "distributionmodels.h"

#include "modelmapping.h"

OSTREL_API_DISTRIBUTION_MODELS(OSTREL_API_DEFINE_MODEL)
