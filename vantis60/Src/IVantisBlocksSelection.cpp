/*
 * Defines each IVantisBlocksSelection member as one dispatch call built from its rows.
 */
#include "IVantisBlocksSelection.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBlocksSelection, VANTIS_BLOCKSSELECTION_MEMBERS)
