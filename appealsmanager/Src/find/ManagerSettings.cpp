/*
 * Reads the manager's settings from the current user's registry: first the PDF file value, then
 * each text value under the path-map key as one prefix-to-mount-point mapping, kept in enumeration
 * order; a missing key leaves the mapping list empty.
 */
#include "ManagerSettings.h"

#include <vector>

#include "Registry.h"
#include "UtilRegistry.h"

namespace AppealsManager {

ManagerSettings ReadManagerSettings() {
    ManagerSettings settings;
    Registry::GetValue(HKEY_CURRENT_USER, CString(kSettingsKey) + "\\" + kPdfFileValue,
                       settings.pdfFile);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kPathMapKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return settings;
    DWORD nameMax = 0, dataMax = 0;
    // The longest value name and the largest data size the two buffers once, each with one extra
    // byte for a terminator, so every value fits without reallocation.
    RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nameMax,
                    &dataMax, nullptr, nullptr);
    std::vector<char> name(nameMax + 1);
    std::vector<BYTE> data(dataMax + 1);
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValue(key, index, name.data(), &nameSize, nullptr, &type, data.data(),
                         &dataSize) != ERROR_SUCCESS)
            break;
        // Values of other types and the unnamed default value are skipped.
        if (type != REG_SZ || nameSize == 0)
            continue;
        CString mount(reinterpret_cast<const char*>(data.data()), static_cast<int>(dataSize));
        // The data size can include the stored terminating nul, so the text is cut at its first
        // nul.
        if (const int nul = mount.Find('\0'); nul >= 0)
            mount.Truncate(nul);
        settings.mappings.push_back({CString(name.data(), static_cast<int>(nameSize)), mount});
    }
    RegCloseKey(key);
    return settings;
}

}  // namespace AppealsManager
