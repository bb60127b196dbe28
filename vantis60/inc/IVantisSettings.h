#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The application's settings.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisSettings : public COleDispatchDriver {
public:
    IVantisSettings() {}
    IVantisSettings(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisSettings(const IVantisSettings& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisSettings& operator=(const IVantisSettings&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisSettings, VANTIS_SETTINGS_MEMBERS)
};
