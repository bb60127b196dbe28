#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// One rule error of a text document.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisRuleError : public COleDispatchDriver {
public:
    IVantisRuleError() {}
    IVantisRuleError(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisRuleError(const IVantisRuleError& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisRuleError& operator=(const IVantisRuleError&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisRuleError, VANTIS_RULEERROR_MEMBERS)
};
