/*
 * Defines each IVantisZoomWnd member from the image window's rows, one dispatch call apiece.
 */
#include "IVantisZoomWnd.h"

#include "VantisCall.h"

VANTIS_DEFINE_MEMBERS(IVantisZoomWnd, VANTIS_ZOOMWND_MEMBERS)
