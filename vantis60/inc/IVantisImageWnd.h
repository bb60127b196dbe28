#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The window showing the page image.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisImageWnd : public COleDispatchDriver {
public:
    IVantisImageWnd() {}
    IVantisImageWnd(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisImageWnd(const IVantisImageWnd& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisImageWnd& operator=(const IVantisImageWnd&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisImageWnd, VANTIS_IMAGEWND_MEMBERS)
};
