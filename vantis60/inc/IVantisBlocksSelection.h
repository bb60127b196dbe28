#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// A selection of blocks.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBlocksSelection : public COleDispatchDriver {
public:
    IVantisBlocksSelection() {}
    IVantisBlocksSelection(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBlocksSelection(const IVantisBlocksSelection& dispatchSrc)
        : COleDispatchDriver(dispatchSrc) {}
    IVantisBlocksSelection& operator=(const IVantisBlocksSelection&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBlocksSelection, VANTIS_BLOCKSSELECTION_MEMBERS)
};
