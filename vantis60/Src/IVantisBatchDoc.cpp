/*
 * Defines each IVantisBatchDoc member as one dispatch call built from its rows.
 */
#include "IVantisBatchDoc.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBatchDoc, VANTIS_BATCHDOC_MEMBERS)
