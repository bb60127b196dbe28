/*
 * Defines each IVantisImageWnd member as one dispatch call built from its rows.
 */
#include "IVantisImageWnd.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisImageWnd, VANTIS_IMAGEWND_MEMBERS)
