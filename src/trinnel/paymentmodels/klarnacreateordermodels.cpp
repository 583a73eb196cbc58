/*
 * Applies the model-defining macro once to each Klarna create-order model listed in the header.
 */
#include "klarnacreateordermodels.h"

#include "paymentrules.h"

OSTREL_PAY_KLARNA_CREATE_ORDER_MODELS(OSTREL_PAY_DEFINE_MODEL)
