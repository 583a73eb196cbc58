// The payment models follow the payment rules of the model engine (api/models/apimodel.h).
#pragma once

#include "api/models/modelmapping.h"

#define OSTREL_PAY_DEFINE_MODEL(Name) OSTREL_API_DEFINE_MODEL_RULES(Name, ostrel::api::ModelRules::Payment)
