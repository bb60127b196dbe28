#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The recognition application itself.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisApp : public COleDispatchDriver {
public:
    IVantisApp() {}
    IVantisApp(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisApp(const IVantisApp& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisApp& operator=(const IVantisApp&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisApp, VANTIS_APP_MEMBERS)
};
