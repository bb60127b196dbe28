/*
 * Reads the project options beside the library to find the registry key and the user-department
 * flag, and builds paths to values under that key's Global Settings branch.
 */
#include "settings/GlobalSettings.h"

#include "CProjectOptions.h"
#include "Notifier.h"
#include "SchemeGlobal.h"

namespace QorDat::Internal {

ProjectKey ReadProjectKey() {
    ProjectKey key;
    Options::CProjectOptions options(1, CString());
    options.InitializeForLibrary("QorDat", CString());
    // A failed load leaves its text in loadError; the key is still returned with whatever
    // RegistryEntry gives.
    key.loaded = options.Load(&key.loadError);
    key.registryKey = options.RegistryEntry();
    // Only the exact text "1" sets the flag.
    key.userDepartment =
        options.GetOption<CString>(SCHEME::GLOBAL::UserDepartmentOption) == "1" ? 1 : 0;
    return key;
}

ProjectKey DiscoverProjectKey(const char* scope) {
    ProjectKey key = ReadProjectKey();
    // Both boxes can appear in one call, and neither stops it.
    if (!key.loaded)
        AfxMessageBox(key.loadError, MB_OK);
    if (key.registryKey.IsEmpty())
        AfxMessageBox(CString("Внимание! Настройки проекта не прочитаны!\n") + scope, MB_OK);
    return key;
}

CString GlobalValuePath(const CString& registryKey, const char* valueName) {
    // Example: key "Proj" and value "X" give "SOFTWARE\Proj\Global Settings\X".
    return "SOFTWARE\\" + registryKey + "\\Global Settings\\" + valueName;
}

}  // namespace QorDat::Internal
