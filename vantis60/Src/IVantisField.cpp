/*
 * Defines each IVantisField member as one dispatch call built from its rows.
 */
#include "IVantisField.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisField, VANTIS_FIELD_MEMBERS)
