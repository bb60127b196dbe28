/*
 * Defines each IVantisBatchWnd member as one dispatch call built from its rows.
 */
#include "IVantisBatchWnd.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBatchWnd, VANTIS_BATCHWND_MEMBERS)
