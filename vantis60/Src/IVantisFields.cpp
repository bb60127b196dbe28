/*
 * Defines each IVantisFields member as one dispatch call built from its rows.
 */
#include "IVantisFields.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisFields, VANTIS_FIELDS_MEMBERS)
