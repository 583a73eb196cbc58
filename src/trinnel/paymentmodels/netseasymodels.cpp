/*
 * Applies the model-defining macro once to each Nets Easy model listed in the header; the request
 * interfaces left off that list get no definition here.
 */
#include "netseasymodels.h"

#include "paymentrules.h"

OSTREL_PAY_NETS_EASY_MODELS(OSTREL_PAY_DEFINE_MODEL)
