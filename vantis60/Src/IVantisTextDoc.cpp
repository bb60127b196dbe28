/*
 * Defines each IVantisTextDoc member as one dispatch call built from its rows.
 */
#include "IVantisTextDoc.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisTextDoc, VANTIS_TEXTDOC_MEMBERS)
