#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// The page collection of a batch; Item is its default member.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBatchPages : public COleDispatchDriver {
public:
    IVantisBatchPages() {}
    IVantisBatchPages(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBatchPages(const IVantisBatchPages& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisBatchPages& operator=(const IVantisBatchPages&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBatchPages, VANTIS_BATCHPAGES_MEMBERS)
};
