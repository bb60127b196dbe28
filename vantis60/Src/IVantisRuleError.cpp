/*
 * Defines each IVantisRuleError member as one dispatch call built from its rows.
 */
#include "IVantisRuleError.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisRuleError, VANTIS_RULEERROR_MEMBERS)
