#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// A selection of pages.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisPagesSelection : public COleDispatchDriver {
public:
    IVantisPagesSelection() {}
    IVantisPagesSelection(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisPagesSelection(const IVantisPagesSelection& dispatchSrc)
        : COleDispatchDriver(dispatchSrc) {}
    IVantisPagesSelection& operator=(const IVantisPagesSelection&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisPagesSelection, VANTIS_PAGESSELECTION_MEMBERS)
};
