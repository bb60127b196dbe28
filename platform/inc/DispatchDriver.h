#pragma once

// The framework's dispatch driver: the client side of one automation object. Wrapper classes
// derive from it and make each of their members one InvokeHelper call. It holds one reference
// to the object when auto-release is on: a copy adds one, assignment releases its own and shares
// the other's, destruction releases once.
#include <vector>

#include "CString.h"
#include "ComError.h"
#include "Dispatch.h"
#include "QorPlatformExport.h"
#include "Variant.h"
#include "WinTypes.h"

class QOR_PLATFORM_API COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    /// Takes over the caller's reference (released by this driver when `autoRelease` is on).
    COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease = TRUE);
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    /// AttachDispatch with auto-release.
    COleDispatchDriver& operator=(IDispatch* dispatch);
    ~COleDispatchDriver();

    /// Creates the object registered for `progId` and attaches it. FALSE, with the reason in
    /// `error` (may be null), when nothing is registered or creation failed.
    BOOL CreateDispatch(LPCSTR progId, CString* error = nullptr);
    /// Releases the object held so far and takes over `dispatch`.
    void AttachDispatch(IDispatch* dispatch, BOOL autoRelease = TRUE);
    /// Hands the object (and the reference, if any) to the caller; the driver holds nothing.
    IDispatch* DetachDispatch();
    /// Releases the object when auto-release is on and forgets it.
    void ReleaseDispatch();

    operator IDispatch*() const { return m_lpDispatch; }

    /// Calls member `name` (`dispid` kept for a bridge to a real server) with `flags` and
    /// `args`, and returns its value converted to `resultType` (VT_EMPTY: no value wanted,
    /// VT_VARIANT: the value as it came). Throws _com_error when no object is attached
    /// (E_POINTER), when the call fails (its code, with the object's own description and source
    /// when it gave them) or when the value does not convert.
    Variant InvokeHelper(const char* name, DISPID dispid, WORD flags, VARTYPE resultType,
                         const std::vector<Variant>& args = {}) const;
    /// A property get by InvokeHelper.
    Variant GetProperty(const char* name, DISPID dispid, VARTYPE resultType) const;
    /// A property put by InvokeHelper.
    void SetProperty(const char* name, DISPID dispid, const Variant& value) const;

    IDispatch* m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
