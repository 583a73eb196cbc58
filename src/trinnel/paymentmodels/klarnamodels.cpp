/*
 * Applies the model-defining macro once to each Klarna order-management model listed in the
 * header.
 */
#include "klarnamodels.h"

#include "paymentrules.h"

OSTREL_PAY_KLARNA_MODELS(OSTREL_PAY_DEFINE_MODEL)
