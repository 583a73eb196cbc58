#include "reportmodels.h"

#include "modelmapping.h"

OSTREL_API_REPORT_MODELS(OSTREL_API_DEFINE_MODEL)
