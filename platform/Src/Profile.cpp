/*
 * Stores application settings as registry values under HKEY_CURRENT_USER\Software\<registry
 * key>\<profile name>\<section>, using the emulated registry calls. The registry key and profile
 * name are global state guarded by g_mutex, and the profile name falls back to the program's short
 * invocation name until SetProfileName is called. Reads go through ReadValue, which fetches a
 * value's type and bytes, and each getter checks the type and falls back to its default. Writes go
 * through WriteValue, which creates the section key if needed. Deleting a whole section skips the
 * key API and edits the registry file tree directly under its lock.
 */
#include "Profile.h"

#include <errno.h>

#include <cstring>
#include <mutex>

#include "CodePage.h"
#include "Registry.h"
#include "RegistryFile.h"

namespace {

std::mutex g_mutex;
CString g_registryKey;
CString g_profileName;
// This is a separate flag so that an explicitly set empty name stays empty rather than falling
// back to the program name.
bool g_profileNameSet = false;

// Closes a key handle when it goes out of scope.
class KeyHolder {
public:
    KeyHolder() = default;
    ~KeyHolder() {
        if (m_key)
            RegCloseKey(m_key);
    }
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;
    // Lets a KeyHolder be passed where the registry calls expect a PHKEY out parameter, as in
    // OpenSection(section, &key).
    HKEY* operator&() { return &m_key; }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

void AppendLevel(CString& path, const CString& level) {
    // Empty levels are skipped, so an empty registry key gives "Software\App\Section" with no
    // doubled backslash, and all-empty levels leave just "Software".
    if (level.IsEmpty())
        return;
    if (!path.IsEmpty())
        path += '\\';
    path += level;
}

bool OpenSection(const char* section, HKEY* key) {
    return RegOpenKeyEx(HKEY_CURRENT_USER, Profile::GetSectionPath(section), 0, KEY_READ, key) ==
           ERROR_SUCCESS;
}

bool CreateSection(const char* section, HKEY* key) {
    return RegCreateKeyEx(HKEY_CURRENT_USER, Profile::GetSectionPath(section), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, key,
                          nullptr) == ERROR_SUCCESS;
}

// Reads a value whole, whatever its type; false when it is missing.
bool ReadValue(const char* section, const char* entry, DWORD& type, std::string& data) {
    KeyHolder key;
    if (!OpenSection(section, &key))
        return false;
    DWORD size = 0;
    if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The value may grow between the two reads; another round then gets the new size.
    for (;;) {
        data.resize(size);
        LONG code = RegQueryValueEx(key, entry, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data.data()), &size);
        if (code == ERROR_MORE_DATA)
            continue;
        if (code != ERROR_SUCCESS)
            return false;
        data.resize(size);
        return true;
    }
}

BOOL WriteValue(const char* section, const char* entry, DWORD type, const void* data, DWORD size) {
    KeyHolder key;
    if (!CreateSection(section, &key))
        return FALSE;
    return RegSetValueEx(key, entry, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS
               ? TRUE
               : FALSE;
}

// Splits a section path as RegOpenKeyEx does, for deleting a section with all it holds.
std::vector<std::string> SplitSectionPath(const CString& path) {
    std::vector<std::string> parts;
    std::string s = path.str();
    size_t start = 0;
    // The <= lets a path that ends in a backslash produce a last, empty piece, which the empty
    // check then drops, so "Software\A\" gives {"Software", "A"}.
    while (start <= s.size()) {
        size_t slash = s.find('\\', start);
        std::string part = s.substr(start, slash == std::string::npos ? slash : slash - start);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

BOOL DeleteSection(const char* section) {
    using namespace QorPlatform::Internal;
    std::vector<std::string> path = SplitSectionPath(Profile::GetSectionPath(section));
    if (path.empty())
        return FALSE;
    RegistryFile file(RegistryRoot::CurrentUser);
    CString error;
    LONG code = file.Change(
        [&](RegistryKeyNode& root, bool& changed) -> LONG {
            std::string last = path.back();
            std::vector<std::string> parentPath(path.begin(), path.end() - 1);
            RegistryKeyNode* parent = root.Find(parentPath);
            // Only a change reported as true makes Change save the file. A missing parent or
            // section leaves the file alone, and DeleteSection still returns TRUE.
            changed = parent && parent->RemoveSubkey(last);
            return ERROR_SUCCESS;
        },
        &error);
    return code == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace

namespace Profile {

void SetRegistryKey(const CString& key) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_registryKey = key;
}

CString GetRegistryKey() {
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_registryKey;
}

void SetProfileName(const CString& name) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_profileName = name;
    g_profileNameSet = true;
}

CString GetProfileName() {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (g_profileNameSet)
        return g_profileName;
    // When no name has been set, this uses the program's short invocation name, converted from
    // UTF-8 to code page 1251.
    return CString(CodePage::Utf8ToCp1251(program_invocation_short_name));
}

CString GetSectionPath(const char* section) {
    CString path = "Software";
    AppendLevel(path, GetRegistryKey());
    AppendLevel(path, GetProfileName());
    AppendLevel(path, CString(section));
    return path;
}

CString GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    std::string data;
    DWORD type = 0;
    if (ReadValue(section, entry, type, data) && (type == REG_SZ || type == REG_EXPAND_SZ))
        return CString(data.c_str());  // up to the first NUL, as the framework reads it
    return CString(defaultValue);
}

UINT GetProfileInt(const char* section, const char* entry, int defaultValue) {
    std::string data;
    DWORD type = 0;
    // Anything other than a 4-byte REG_DWORD, including a missing key, yields the default cast to
    // unsigned, so -1 comes back as 0xFFFFFFFF.
    if (!ReadValue(section, entry, type, data) || type != REG_DWORD || data.size() != 4)
        return static_cast<UINT>(defaultValue);
    UINT value = 0;
    std::memcpy(&value, data.data(), 4);  // stored little-endian, as on the machine
    return value;
}

BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* size) {
    if (!data || !size)
        return FALSE;
    *data = nullptr;
    *size = 0;
    std::string bytes;
    DWORD type = 0;
    if (!ReadValue(section, entry, type, bytes) || type != REG_BINARY)
        return FALSE;
    *data = new BYTE[bytes.size()];
    std::memcpy(*data, bytes.data(), bytes.size());
    *size = static_cast<UINT>(bytes.size());
    return TRUE;
}

BOOL WriteProfileString(const char* section, const char* entry, const char* value) {
    // A null entry deletes the whole section, while a null value deletes only that entry.
    if (!entry)
        return DeleteSection(section);
    if (!value) {
        KeyHolder key;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, GetSectionPath(section), 0, KEY_WRITE, &key) !=
            ERROR_SUCCESS)
            return FALSE;
        return RegDeleteValue(key, entry) == ERROR_SUCCESS ? TRUE : FALSE;
    }
    // The size counts the terminating NUL, so the stored REG_SZ reads back unchanged through
    // GetProfileString.
    return WriteValue(section, entry, REG_SZ, value, static_cast<DWORD>(std::strlen(value) + 1));
}

BOOL WriteProfileInt(const char* section, const char* entry, int value) {
    // The int's bit pattern is kept, so -1 is stored as 0xFFFFFFFF.
    DWORD number = static_cast<DWORD>(value);
    return WriteValue(section, entry, REG_DWORD, &number, sizeof number);
}

BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size) {
    return WriteValue(section, entry, REG_BINARY, data, size);
}

}  // namespace Profile
