#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// A toolbar control inserted into the application.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisToolbarControl : public COleDispatchDriver {
public:
    IVantisToolbarControl() {}
    IVantisToolbarControl(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisToolbarControl(const IVantisToolbarControl& dispatchSrc)
        : COleDispatchDriver(dispatchSrc) {}
    IVantisToolbarControl& operator=(const IVantisToolbarControl&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisToolbarControl, VANTIS_TOOLBARCONTROL_MEMBERS)
};
