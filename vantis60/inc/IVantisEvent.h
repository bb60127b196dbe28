#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The application's event interface, called like any other object.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisEvent : public COleDispatchDriver {
public:
    IVantisEvent() {}
    IVantisEvent(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisEvent(const IVantisEvent& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisEvent& operator=(const IVantisEvent&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisEvent, VANTIS_EVENT_MEMBERS)
};
