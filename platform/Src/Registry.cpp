/*
 * Emulates the ANSI Win32 registry API on top of per-root registry files. Handles are ids in
 * HandleTable, each mapping to a root, a key path and an access mask; HKEY_LOCAL_MACHINE and
 * HKEY_CURRENT_USER are fixed pseudo-handles with full access and an empty path. Reading calls go
 * through WithKey, which loads the file under a shared lock and resolves the path afresh each
 * time. Changing calls go through ChangeKey, which runs their edit inside RegistryFile::Change
 * under an exclusive lock. Each entry point first clears the thread's error text, and Result keeps
 * the file layer's reason when a file read or write fails.
 */
#include "Registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "RegistryFile.h"
#include "RegistryFormat.h"

using QorPlatform::Internal::RegistryFile;
using QorPlatform::Internal::RegistryKeyNode;
using QorPlatform::Internal::RegistryRoot;
using QorPlatform::Internal::RegistryValue;

namespace {

// Holds this thread's reason for the last failed file read or write. It is emptied at the start of
// each call and left untouched by RegCloseKey.
thread_local CString t_errorText;

// What an open key handle stands for. Only the path is kept, so a handle always works on the
// file as it is now.
struct OpenKey {
    RegistryRoot root;
    std::vector<std::string> path;
    // This is the mask given when the key was opened; WithKey and ChangeKey compare it with the
    // rights each call needs.
    REGSAM access;
};

class HandleTable {
public:
    HKEY Add(OpenKey key) {
        std::lock_guard<std::mutex> guard(m_mutex);
        uintptr_t id = m_next;
        // Ids start at 0x10000 and grow by 4 with each Add, so a handle is never null and the id
        // of a closed handle is not handed out again.
        m_next += 4;
        m_keys.emplace(id, std::move(key));
        return reinterpret_cast<HKEY>(id);
    }
    std::optional<OpenKey> Get(HKEY key) {
        // The predefined roots need no table entry, so closing them cannot remove anything.
        if (key == HKEY_LOCAL_MACHINE)
            return OpenKey{RegistryRoot::LocalMachine, {}, KEY_ALL_ACCESS};
        if (key == HKEY_CURRENT_USER)
            return OpenKey{RegistryRoot::CurrentUser, {}, KEY_ALL_ACCESS};
        std::lock_guard<std::mutex> guard(m_mutex);
        auto it = m_keys.find(reinterpret_cast<uintptr_t>(key));
        if (it == m_keys.end())
            return std::nullopt;
        // Returns a copy, so the caller can keep using it after the lock is released, even if
        // another thread closes the handle.
        return it->second;
    }
    bool Remove(HKEY key) {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_keys.erase(reinterpret_cast<uintptr_t>(key)) != 0;
    }

private:
    std::mutex m_mutex;
    uintptr_t m_next = 0x10000;
    std::unordered_map<uintptr_t, OpenKey> m_keys;
};

HandleTable& Handles() {
    static HandleTable* table = new HandleTable;  // outlives every static that closes keys
    return *table;
}

// Splits "A\B\C" into its names. Trailing separators are ignored as Windows does; a leading or
// doubled one is a bad path.
LONG SplitPath(LPCSTR subKey, std::vector<std::string>& parts) {
    if (!subKey)
        return ERROR_SUCCESS;
    std::string_view s(subKey);
    // Trailing separators are stripped first, so "A\B\" splits like "A\B", and a lone "\" means
    // the key itself.
    while (!s.empty() && s.back() == '\\')
        s.remove_suffix(1);
    if (s.empty())
        return ERROR_SUCCESS;
    for (;;) {
        size_t slash = s.find('\\');
        std::string_view part = s.substr(0, slash);
        // Trailing backslashes are already gone, so an empty piece here means a leading or doubled
        // backslash.
        if (part.empty())
            return ERROR_BAD_PATHNAME;
        // Names holding NUL, CR or LF are refused because the file format cannot store them.
        if (!QorPlatform::Internal::RegistryFormat::IsStorableName(part))
            return ERROR_INVALID_PARAMETER;
        parts.emplace_back(part);
        if (slash == std::string_view::npos)
            return ERROR_SUCCESS;
        s.remove_prefix(slash + 1);
    }
}

// A null value name means the default value, which is stored under the empty name.
std::string Name(LPCSTR name) {
    return name ? std::string(name) : std::string();
}

// Keeps the thread's error text for the call that is running.
LONG Result(LONG code, const CString& text) {
    t_errorText = code == ERROR_SUCCESS ? CString() : text;
    return code;
}

// Reads the key of `key` + `sub` and hands it to `use`.
template <class Use>
LONG WithKey(HKEY key, const std::vector<std::string>& sub, REGSAM need, Use use) {
    std::optional<OpenKey> open = Handles().Get(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if ((open->access & need) != need)
        return ERROR_ACCESS_DENIED;
    RegistryFile file(open->root);
    RegistryKeyNode root;
    CString error;
    // A read failure keeps the file layer's reason. The lookup errors below skip Result, so the
    // error text stays empty for them.
    if (LONG code = file.Read(root, &error))
        return Result(code, error);
    RegistryKeyNode* base = root.Find(open->path);
    // The key this handle stands for was removed from the file after it was opened, which is a
    // different case from a missing subkey.
    if (!base)
        return ERROR_KEY_DELETED;
    RegistryKeyNode* node = base->Find(sub);
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    return use(*open, *node);
}

// Changes the key of `key` + `sub` under the file's lock.
template <class Edit>
LONG ChangeKey(HKEY key, REGSAM need, Edit edit) {
    std::optional<OpenKey> open = Handles().Get(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if ((open->access & need) != need)
        return ERROR_ACCESS_DENIED;
    RegistryFile file(open->root);
    CString error;
    LONG code = file.Change(
        [&](RegistryKeyNode& root, bool& changed) -> LONG {
            // The handle's path is resolved inside the exclusive lock, against the tree just
            // loaded, so the edit always works on the current file.
            RegistryKeyNode* base = root.Find(open->path);
            if (!base)
                return ERROR_KEY_DELETED;
            // The edit sets changed to true only when the file must be rewritten; if it stays
            // false, saving is skipped even on success.
            return edit(*open, root, *base, changed);
        },
        &error);
    return Result(code, error);
}

// The size protocol shared by value queries and enumeration.
LONG CopyData(const RegistryValue& v, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type)
        *type = v.type;
    if (!size)
        return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(v.data.size());
    // With data null, the call only asks for the size. With a buffer that is too small, it reports
    // the size needed and copies nothing; for example, a 10-byte value with *size 4 gives
    // ERROR_MORE_DATA and sets *size to 10.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed)
        std::memcpy(data, v.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
    // The buffer must also fit the terminating NUL, but the size returned leaves it out: "abc"
    // needs *size of at least 4 and comes back as 3. On failure *size is left unchanged.
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Keys carry no class here, so any class buffer is returned empty with a length of zero.
void EmptyClass(LPSTR keyClass, LPDWORD classSize) {
    if (keyClass && classSize && *classSize > 0)
        keyClass[0] = '\0';
    if (classSize)
        *classSize = 0;
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    t_errorText.Empty();
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::string> sub;
    if (LONG code = SplitPath(subKey, sub))
        return code;
    // Opening needs no rights on the parent handle (need 0); the new handle gets the access
    // requested here instead.
    return WithKey(key, sub, 0, [&](const OpenKey& open, RegistryKeyNode&) -> LONG {
        OpenKey opened = open;
        opened.path.insert(opened.path.end(), sub.begin(), sub.end());
        opened.access = access;
        *result = Handles().Add(std::move(opened));
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*,
                       PHKEY result, LPDWORD disposition) {
    t_errorText.Empty();
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::string> sub;
    if (LONG code = SplitPath(subKey, sub))
        return code;
    // An existing key needs no write, so a read-only registry can still be opened this way.
    LONG code = RegOpenKeyEx(key, subKey, 0, access, result);
    if (code == ERROR_SUCCESS) {
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    }
    // Only a missing key goes on to creation. A bad handle, a deleted base or a read failure is
    // returned as it is.
    if (code != ERROR_FILE_NOT_FOUND)
        return code;
    bool createdAny = false;
    std::optional<OpenKey> base;
    code = ChangeKey(
        key, 0,
        [&](const OpenKey& open, RegistryKeyNode&, RegistryKeyNode& node, bool& changed) -> LONG {
            base = open;
            RegistryKeyNode* current = &node;
            for (const std::string& part : sub) {
                bool created = false;
                // AddSubkey gives back the child at each level, and created reports whether that
                // level was new, so a fully existing path counts as no change.
                current = &current->AddSubkey(part, &created);
                createdAny = createdAny || created;
            }
            // Creating any level needs KEY_CREATE_SUB_KEY on the base handle. Returning an error
            // here makes Change skip saving, so no partial path is left behind.
            if (createdAny && (open.access & KEY_CREATE_SUB_KEY) == 0)
                return ERROR_ACCESS_DENIED;
            changed = createdAny;
            return ERROR_SUCCESS;
        });
    if (code != ERROR_SUCCESS)
        return code;
    // base is always set here, because ChangeKey succeeds only after the edit has run and returned
    // ERROR_SUCCESS.
    OpenKey opened = *base;
    opened.path.insert(opened.path.end(), sub.begin(), sub.end());
    opened.access = access;
    *result = Handles().Add(std::move(opened));
    if (disposition)
        *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    // Closing touches no file: the reason of the call that failed before it stays readable.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    return Handles().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    t_errorText.Empty();
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, {}, KEY_QUERY_VALUE, [&](const OpenKey&, RegistryKeyNode& node) -> LONG {
        const RegistryValue* v = node.FindValue(Name(name));
        return v ? CopyData(*v, type, data, size) : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    t_errorText.Empty();
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    std::string valueName = Name(name);
    if (!QorPlatform::Internal::RegistryFormat::IsStorableName(valueName))
        return ERROR_INVALID_PARAMETER;
    // Null data with a size of zero stores an empty value.
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return ChangeKey(
        key, KEY_SET_VALUE,
        [&](const OpenKey&, RegistryKeyNode&, RegistryKeyNode& node, bool& changed) -> LONG {
            changed = node.SetValue(valueName, type, bytes);
            return ERROR_SUCCESS;
        });
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR name) {
    t_errorText.Empty();
    std::string valueName = Name(name);
    return ChangeKey(
        key, KEY_SET_VALUE,
        [&](const OpenKey&, RegistryKeyNode&, RegistryKeyNode& node, bool& changed) -> LONG {
            changed = node.DeleteValue(valueName);
            // Deleting a value that is not there returns ERROR_FILE_NOT_FOUND and leaves the file
            // untouched.
            return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
}

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) {
    t_errorText.Empty();
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> sub;
    if (LONG code = SplitPath(subKey, sub))
        return code;
    return ChangeKey(
        key, 0,
        [&](const OpenKey& open, RegistryKeyNode& root, RegistryKeyNode&, bool& changed) -> LONG {
            // An empty name deletes the key the handle stands for.
            std::vector<std::string> path = open.path;
            path.insert(path.end(), sub.begin(), sub.end());
            if (path.empty())
                return ERROR_ACCESS_DENIED;  // a root cannot be deleted
            std::string last = path.back();
            path.pop_back();
            RegistryKeyNode* parent = root.Find(path);
            RegistryKeyNode* target = parent ? parent->FindSubkey(last) : nullptr;
            if (!target)
                return ERROR_FILE_NOT_FOUND;
            // Only a key without subkeys can be deleted; its values go with it.
            if (!target->Subkeys().empty())
                return ERROR_ACCESS_DENIED;
            changed = parent->RemoveSubkey(last);
            return ERROR_SUCCESS;
        });
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass,
                     LPDWORD classSize, _FILETIME*) {
    t_errorText.Empty();
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, {}, KEY_ENUMERATE_SUB_KEYS,
                   [&](const OpenKey&, RegistryKeyNode& node) -> LONG {
                       // An index past the last subkey ends enumeration; the order is that of the
                       // node's Subkeys list.
                       if (index >= node.Subkeys().size())
                           return ERROR_NO_MORE_ITEMS;
                       LONG code = CopyName(node.Subkeys()[index]->Name(), name, nameSize);
                       if (code == ERROR_SUCCESS)
                           EmptyClass(keyClass, classSize);
                       return code;
                   });
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type,
                     LPBYTE data, LPDWORD size) {
    t_errorText.Empty();
    if (!name || !nameSize || (data && !size))
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, {}, KEY_QUERY_VALUE, [&](const OpenKey&, RegistryKeyNode& node) -> LONG {
        if (index >= node.Values().size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& v = node.Values()[index];
        // A name that does not fit stops the call before any data is copied.
        if (LONG code = CopyName(v.name, name, nameSize))
            return code;
        return CopyData(v, type, data, size);
    });
}

LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                        LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values,
                        LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                        LPDWORD securityDescriptorSize, _FILETIME*) {
    t_errorText.Empty();
    // Lengths are the byte counts of the stored names and data, with names counted without a
    // terminating NUL; the class and security descriptor sizes are always reported as zero.
    return WithKey(key, {}, KEY_QUERY_VALUE, [&](const OpenKey&, RegistryKeyNode& node) -> LONG {
        EmptyClass(keyClass, classSize);
        DWORD longestKey = 0, longestName = 0, longestData = 0;
        for (const auto& sub : node.Subkeys())
            longestKey = std::max<DWORD>(longestKey, static_cast<DWORD>(sub->Name().size()));
        for (const RegistryValue& v : node.Values()) {
            longestName = std::max<DWORD>(longestName, static_cast<DWORD>(v.name.size()));
            longestData = std::max<DWORD>(longestData, static_cast<DWORD>(v.data.size()));
        }
        if (subKeys)
            *subKeys = static_cast<DWORD>(node.Subkeys().size());
        if (maxSubKeyLen)
            *maxSubKeyLen = longestKey;
        if (maxClassLen)
            *maxClassLen = 0;
        if (values)
            *values = static_cast<DWORD>(node.Values().size());
        if (maxValueNameLen)
            *maxValueNameLen = longestName;
        if (maxValueLen)
            *maxValueLen = longestData;
        if (securityDescriptorSize)
            *securityDescriptorSize = 0;
        return ERROR_SUCCESS;
    });
}

namespace Platform {

CString GetRegistryErrorText() {
    // Gives the reason for this thread's last registry call that failed on a file read or write;
    // it is empty after a success or any other failure.
    return t_errorText;
}

std::string GetRegistryFolder() {
    return RegistryFile::Folder();
}

}  // namespace Platform
