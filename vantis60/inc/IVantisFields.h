#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The field collection of a text document.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisFields : public COleDispatchDriver {
public:
    IVantisFields() {}
    IVantisFields(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisFields(const IVantisFields& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisFields& operator=(const IVantisFields&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisFields, VANTIS_FIELDS_MEMBERS)
};
