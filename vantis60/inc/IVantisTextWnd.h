#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The window showing the recognised text.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisTextWnd : public COleDispatchDriver {
public:
    IVantisTextWnd() {}
    IVantisTextWnd(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisTextWnd(const IVantisTextWnd& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisTextWnd& operator=(const IVantisTextWnd&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisTextWnd, VANTIS_TEXTWND_MEMBERS)
};
