/*
 * Defines each IVantisBatchPage member as one dispatch call built from its rows.
 */
#include "IVantisBatchPage.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBatchPage, VANTIS_BATCHPAGE_MEMBERS)
