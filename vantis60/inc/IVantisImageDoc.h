#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The image document of the open page.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisImageDoc : public COleDispatchDriver {
public:
    IVantisImageDoc() {}
    IVantisImageDoc(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisImageDoc(const IVantisImageDoc& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisImageDoc& operator=(const IVantisImageDoc&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisImageDoc, VANTIS_IMAGEDOC_MEMBERS)
};
