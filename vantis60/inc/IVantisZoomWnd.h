#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The zoom window over the page image.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisZoomWnd : public COleDispatchDriver {
public:
    IVantisZoomWnd() {}
    IVantisZoomWnd(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisZoomWnd(const IVantisZoomWnd& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisZoomWnd& operator=(const IVantisZoomWnd&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisZoomWnd, VANTIS_ZOOMWND_MEMBERS)
};
