#pragma once

#include "DispatchDriver.h"
#include "Vantis60Export.h"
#include "VantisMembers.h"

/// One recognised field.
/// Like every wrapper it holds one reference to its object (a constructor from IDispatch* takes
/// over the caller's, a copy adds one, destruction releases once). It also owns a 16-bit value
/// that nothing sets; it is kept so the class has its established shape.
class VANTIS60_API IVantisField : public COleDispatchDriver {
public:
    IVantisField() { Clear(); }
    IVantisField(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) { Clear(); }
    IVantisField(const IVantisField& dispatchSrc) : COleDispatchDriver(dispatchSrc) { Clear(); }
    // Shares the other's object; the owned value is this wrapper's own and stays.
    IVantisField& operator=(const IVantisField& dispatchSrc) {
        COleDispatchDriver::operator=(dispatchSrc);
        return *this;
    }
    ~IVantisField() {
        delete m_pValue;
        m_pValue = nullptr;
    }

    VANTIS_DECLARE_MEMBERS(IVantisField, VANTIS_FIELD_MEMBERS)

private:
    void Clear() { m_pValue = nullptr; }

    short* m_pValue;
};
