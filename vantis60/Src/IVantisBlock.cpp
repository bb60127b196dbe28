/*
 * Defines each IVantisBlock member as one dispatch call built from its rows.
 */
#include "IVantisBlock.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBlock, VANTIS_BLOCK_MEMBERS)
