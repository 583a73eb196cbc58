/*
 * Expands one macro list into definitions of the Vipps models.
 */
#include "vippsmodels.h"

#include "paymentrules.h"

OSTREL_PAY_VIPPS_MODELS(OSTREL_PAY_DEFINE_MODEL)
