#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// One block of a page image.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBlock : public COleDispatchDriver {
public:
    IVantisBlock() {}
    IVantisBlock(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBlock(const IVantisBlock& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisBlock& operator=(const IVantisBlock&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBlock, VANTIS_BLOCK_MEMBERS)
};
