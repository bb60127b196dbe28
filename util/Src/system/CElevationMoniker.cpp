#include "CElevationMoniker.h"

CElevationMoniker::CElevationMoniker() = default;
CElevationMoniker::~CElevationMoniker() = default;

CElevationMoniker& CElevationMoniker::operator=(const CElevationMoniker&) {
    return *this;
}

int CElevationMoniker::GetAccessPermissionsForLUAServer(PSECURITY_DESCRIPTOR* descriptor) {
    if (descriptor)
        *descriptor = nullptr;
    return 0;
}

int CElevationMoniker::SetAccessPermissions(HKEY, PSECURITY_DESCRIPTOR) {
    return 0;
}

HRESULT CElevationMoniker::CoCreateInstanceAsAdmin(HWND, const CLSID&, const IID&, void** object) {
    // A caller must never go on with an object that was not made.
    if (object)
        *object = nullptr;
    return E_NOTIMPL;
}
