/*
 * Applies the model-defining macro to each entry of the Sms list.
 */
#include "smsmodels.h"

#include "modelmapping.h"

OSTREL_API_SMS_MODELS(OSTREL_API_DEFINE_MODEL)
