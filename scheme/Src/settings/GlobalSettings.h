#pragma once
// Finding the project's registry key and reading the values below its "Global Settings" key.
#include "CString.h"
#include "Registry.h"

namespace QorDat::Internal {

/// What the options file beside this library says: the project's registry key and whether the
/// department may come from the user's root.
struct ProjectKey {
    int loaded = 0;
    CString loadError;
    CString registryKey;
    int userDepartment = 0;
};

/// Reads settings.xml beside this library afresh.
ProjectKey ReadProjectKey();

/// The discovery of a registry function named `scope`: a failed load or an empty key is shown in
/// a message box and the function goes on (it then fails on its own read).
ProjectKey DiscoverProjectKey(const char* scope);

/// Full path of a value below "SOFTWARE\<key>\Global Settings".
CString GlobalValuePath(const CString& registryKey, const char* valueName);

}  // namespace QorDat::Internal
