#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// A batch document: the scanned pages of one batch.
/// Holds one reference to its object: a constructor from IDispatch* takes over the caller's, a
/// copy adds one, assignment releases its own and shares the other's, destruction releases once.
class VANTIS60_API IVantisBatchDoc : public COleDispatchDriver {
public:
    IVantisBatchDoc() {}
    IVantisBatchDoc(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    IVantisBatchDoc(const IVantisBatchDoc& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
    IVantisBatchDoc& operator=(const IVantisBatchDoc&) = default;

    VANTIS_DECLARE_MEMBERS(IVantisBatchDoc, VANTIS_BATCHDOC_MEMBERS)
};
