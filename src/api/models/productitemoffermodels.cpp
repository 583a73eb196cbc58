/*
 * Builds the property tables through which the price offer models load and write.
 */
#include "productitemoffermodels.h"

#include "modelmapping.h"

OSTREL_API_PRODUCT_ITEM_OFFER_MODELS(OSTREL_API_DEFINE_MODEL)
