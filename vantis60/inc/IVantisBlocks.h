#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The block collection of a page image.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBlocks : public COleDispatchDriver {
public:
    IVantisBlocks() {}
    IVantisBlocks(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBlocks(const IVantisBlocks& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisBlocks& operator=(const IVantisBlocks&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBlocks, VANTIS_BLOCKS_MEMBERS)
};
