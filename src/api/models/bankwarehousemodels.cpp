/*
 * Applies OSTREL_API_DEFINE_MODEL to each name in the header's bank and warehouse list.
 */
#include "bankwarehousemodels.h"

#include "modelmapping.h"

OSTREL_API_BANK_WAREHOUSE_MODELS(OSTREL_API_DEFINE_MODEL)
