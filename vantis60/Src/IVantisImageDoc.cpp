/*
 * Defines each IVantisImageDoc member as one dispatch call built from its rows.
 */
#include "IVantisImageDoc.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisImageDoc, VANTIS_IMAGEDOC_MEMBERS)
