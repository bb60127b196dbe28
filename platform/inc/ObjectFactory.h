#pragma once

// The process-wide registry of automation object factories by ProgID, in place of the system's
// class registration. The outside applications (the recognition application, Excel, the
// authoriser, the appeals manager) do not exist here: whatever creates their objects by ProgID
// finds what the program or a test registered, or a clear error.
#include <functional>

#include "CString.h"
#include "ComError.h"
#include "Dispatch.h"
#include "QorPlatformExport.h"

class QOR_PLATFORM_API ObjectFactory {
public:
    /// Makes a new object carrying one reference for the caller, or returns null on failure.
    using Creator = std::function<IDispatch*()>;

    /// Registers (or replaces) the factory of `progId`; ProgIDs compare without regard to case.
    static void Register(const CString& progId, Creator creator);
    /// Removes the factory; false when none was registered.
    static bool Unregister(const CString& progId);
    static bool IsRegistered(const CString& progId);
    /// A new object of `progId` with one reference that the caller owns. REGDB_E_CLASSNOTREG
    /// when nothing is registered, E_FAIL when the factory made nothing; `*object` is null then
    /// and `error` (may be null) gets the reason.
    static HRESULT Create(const CString& progId, IDispatch** object, CString* error = nullptr);

    /// Registers a factory for its lifetime and restores what was registered before.
    class QOR_PLATFORM_API Registration {
    public:
        Registration(CString progId, Creator creator);
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        CString m_progId;
        Creator m_previous;
    };

private:
    static Creator Find(const CString& progId);
};

/// Creates the object registered for `progId` (ObjectFactory::Create without the text).
QOR_PLATFORM_API HRESULT CoCreateInstance(LPCSTR progId, IDispatch** object);
