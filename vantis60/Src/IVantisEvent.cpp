/*
 * Defines each IVantisEvent member as one outgoing dispatch call built from its rows.
 */
#include "IVantisEvent.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisEvent, VANTIS_EVENT_MEMBERS)
