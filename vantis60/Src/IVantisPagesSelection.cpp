/*
 * Defines each IVantisPagesSelection member as one dispatch call built from its rows.
 */
#include "IVantisPagesSelection.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisPagesSelection, VANTIS_PAGESSELECTION_MEMBERS)
