/*
 * Defines each IVantisSettings member as one dispatch call built from its rows.
 */
#include "IVantisSettings.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisSettings, VANTIS_SETTINGS_MEMBERS)
