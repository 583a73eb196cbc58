/*
 * Builds the property table, an empty one, for the object model.
 */
#include "objectmodel.h"

#include "modelmapping.h"

OSTREL_API_OBJECT_MODELS(OSTREL_API_DEFINE_MODEL)
