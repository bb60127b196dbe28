#pragma once

#include "ComError.h"
#include "MessageTarget.h"
#include "QorUtilExport.h"
#include "Registry.h"
#include "WinTypes.h"

/// Operations for an automation server that must be reachable from a session without
/// administrator rights. This system has no such server and no security descriptors, so every
/// operation reports failure and hands out nothing.
class QOR_UTIL_API CElevationMoniker {
public:
    CElevationMoniker();
    ~CElevationMoniker();
    CElevationMoniker& operator=(const CElevationMoniker& other);

    /// 0 with a null descriptor: there is no descriptor to build here.
    int GetAccessPermissionsForLUAServer(PSECURITY_DESCRIPTOR* descriptor);
    /// 0: nothing is written, since no descriptor of a known length can exist.
    int SetAccessPermissions(HKEY key, PSECURITY_DESCRIPTOR descriptor);
    /// E_NOTIMPL with a null object: nothing can be created with raised rights.
    HRESULT CoCreateInstanceAsAdmin(HWND owner, const CLSID& classId, const IID& interfaceId,
                                    void** object);
};
