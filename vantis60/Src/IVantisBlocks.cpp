/*
 * Defines each IVantisBlocks member as one dispatch call built from its rows.
 */
#include "IVantisBlocks.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBlocks, VANTIS_BLOCKS_MEMBERS)
