#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The window listing a batch's pages.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBatchWnd : public COleDispatchDriver {
public:
    IVantisBatchWnd() {}
    IVantisBatchWnd(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBatchWnd(const IVantisBatchWnd& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisBatchWnd& operator=(const IVantisBatchWnd&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBatchWnd, VANTIS_BATCHWND_MEMBERS)
};
