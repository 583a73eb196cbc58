#include "productorderdeliverymodels.h"

#include "modelmapping.h"

OSTREL_API_PRODUCT_ORDER_DELIVERY_MODELS(OSTREL_API_DEFINE_MODEL)
