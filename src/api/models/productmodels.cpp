#include "productmodels.h"

#include "modelmapping.h"

OSTREL_API_PRODUCT_MODELS(OSTREL_API_DEFINE_MODEL)
