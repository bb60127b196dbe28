#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The recognised text document of the open page.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisTextDoc : public COleDispatchDriver {
public:
    IVantisTextDoc() {}
    IVantisTextDoc(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisTextDoc(const IVantisTextDoc& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisTextDoc& operator=(const IVantisTextDoc&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisTextDoc, VANTIS_TEXTDOC_MEMBERS)
};
