/*
 * Applies OSTREL_API_DEFINE_MODEL to each name in the header's long-running task list.
 */
#include "longrunningtaskmodels.h"

#include "modelmapping.h"

OSTREL_API_LONG_RUNNING_TASK_MODELS(OSTREL_API_DEFINE_MODEL)
