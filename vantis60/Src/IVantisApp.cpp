/*
 * Defines each IVantisApp member as one dispatch call built from its rows.
 */
#include "IVantisApp.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisApp, VANTIS_APP_MEMBERS)
