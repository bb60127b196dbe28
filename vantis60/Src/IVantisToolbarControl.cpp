/*
 * Defines each IVantisToolbarControl member as one dispatch call built from its rows.
 */
#include "IVantisToolbarControl.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisToolbarControl, VANTIS_TOOLBARCONTROL_MEMBERS)
