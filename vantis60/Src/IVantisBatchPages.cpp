/*
 * Defines each IVantisBatchPages member as one dispatch call built from its rows.
 */
#include "IVantisBatchPages.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisBatchPages, VANTIS_BATCHPAGES_MEMBERS)
