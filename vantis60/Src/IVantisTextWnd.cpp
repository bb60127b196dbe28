/*
 * Defines each IVantisTextWnd member as one dispatch call built from its rows.
 */
#include "IVantisTextWnd.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisTextWnd, VANTIS_TEXTWND_MEMBERS)
