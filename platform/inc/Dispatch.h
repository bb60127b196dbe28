#pragma once

// Our dispatch-by-name automation interface, in place of OLE's IDispatch. A member is called by
// its name; the caller also passes the member's dispatch identifier when it knows it, so that a
// bridge to a real automation server can use it. Arguments go in their declared order (not
// reversed as OLE stores them); a property put takes the new value as its last argument.
#include <vector>

#include "CString.h"
#include "ComError.h"
#include "QorPlatformExport.h"
#include "Variant.h"
#include "WinTypes.h"

typedef LONG DISPID;

enum : DISPID { DISPID_VALUE = 0, DISPID_UNKNOWN = -1, DISPID_PROPERTYPUT = -3 };

/// Kinds of call.
enum : WORD {
    DISPATCH_METHOD = 0x1,
    DISPATCH_PROPERTYGET = 0x2,
    DISPATCH_PROPERTYPUT = 0x4,
    DISPATCH_PROPERTYPUTREF = 0x8,
};

/// What an object says about a call that failed with DISP_E_EXCEPTION.
struct EXCEPINFO {
    WORD wCode = 0;
    CString Source;
    CString Description;
    /// The object's own failure code; 0 when it gave only wCode (which then stands for the
    /// code 0x80040200 + wCode).
    SCODE scode = 0;
};

/// An automation object: reference-counted, freed by its last Release.
class QOR_PLATFORM_API IDispatch {
public:
    /// Adds a reference; returns the new count (for diagnostics only).
    virtual ULONG AddRef() = 0;
    /// Drops a reference, freeing the object with the last one; returns the new count.
    virtual ULONG Release() = 0;
    /// Calls member `name` (`dispid` when known, else DISPID_UNKNOWN) as a method, property get
    /// or property put (`flags`) with `args`. On success the member's value, if any, is in
    /// `*result` (which may be null when the caller wants none). A failure returns its code:
    /// DISP_E_MEMBERNOTFOUND for an unknown member, DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH,
    /// or DISP_E_EXCEPTION with the object's own account in `*exception` (may be null).
    virtual HRESULT Invoke(const CString& name, DISPID dispid, WORD flags,
                           const std::vector<Variant>& args, Variant* result,
                           EXCEPINFO* exception) = 0;

protected:
    virtual ~IDispatch();
};

typedef IDispatch* LPDISPATCH;
