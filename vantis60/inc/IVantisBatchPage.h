#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// One page of a batch.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBatchPage : public COleDispatchDriver {
public:
    IVantisBatchPage() {}
    IVantisBatchPage(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBatchPage(const IVantisBatchPage& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisBatchPage& operator=(const IVantisBatchPage&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBatchPage, VANTIS_BATCHPAGE_MEMBERS)
};
