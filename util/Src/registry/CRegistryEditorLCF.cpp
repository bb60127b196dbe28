/*
 * Wraps one open registry key for profile-style reads and writes, returning 1 for success and 0
 * for failure. OpenRegistryPath must succeed before the Read and Write calls reach the registry.
 * Copies share the handle through a reference-counted pointer, so the handle closes only when its
 * last holder lets go. GetRegistrySection separately reads a section name from a file in the
 * module's folder.
 */
#include "CRegistryEditorLCF.h"

#include <cstring>
#include <fstream>
#include <string>

#include "CodePage.h"
#include "ModulePath.h"
#include "Notifier.h"

CRegistryEditorLCF::CRegistryEditorLCF() = default;
// A copy shares the open key with its source, so closing one copy only drops that copy's
// reference.
CRegistryEditorLCF::CRegistryEditorLCF(const CRegistryEditorLCF& other) = default;
CRegistryEditorLCF& CRegistryEditorLCF::operator=(const CRegistryEditorLCF& other) = default;
CRegistryEditorLCF::~CRegistryEditorLCF() = default;

namespace {

// Copies share one handle: closing it when each copy dies would close it twice.
std::shared_ptr<HKEY> ShareKey(HKEY key) {
    return std::shared_ptr<HKEY>(new HKEY(key), [](HKEY* k) {
        RegCloseKey(*k);
        delete k;
    });
}

}  // namespace

// On failure the key already held is kept. On success it is replaced, and the old handle closes
// once no copy still holds it.
int CRegistryEditorLCF::OpenRegistryPath(HKEY root, CString path, int forWriting) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, forWriting ? KEY_WRITE | KEY_READ : KEY_READ, &key) !=
        ERROR_SUCCESS)
        return 0;
    m_key = ShareKey(key);
    return 1;
}

int CRegistryEditorLCF::CloseRegistryPath() {
    m_key.reset();
    return 1;
}

int CRegistryEditorLCF::CloseRegistryPathIfNeed() {
    if (m_key)
        CloseRegistryPath();
    return 1;
}

int CRegistryEditorLCF::ReadProfileInt(CString name, DWORD& value) {
    if (!Key())
        return 1;
    DWORD data = 0;
    DWORD size = sizeof(data);
    DWORD type = 0;
    // Only a value of exactly four bytes is accepted; in every other case value keeps what it had.
    if (RegQueryValueEx(Key(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
            ERROR_SUCCESS ||
        size != sizeof(data))
        return 0;
    value = data;
    return 1;
}

int CRegistryEditorLCF::ReadProfileString(CString name, CString& text) {
    // The text is emptied first, so a missing key gives an empty string together with success.
    text.Empty();
    if (!Key())
        return 1;
    DWORD size = 0;
    if (RegQueryValueEx(Key(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return 0;
    if (size == 0)
        return 1;
    std::string bytes(size, '\0');
    if (RegQueryValueEx(Key(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()),
                        &size) != ERROR_SUCCESS)
        return 0;
    // The text is cut at the first zero byte or at the returned size, whichever is shorter. For
    // example, "abc" stored with its terminator has size 4, and strlen gives 3, so the result is
    // "abc".
    bytes.resize(std::min<size_t>(size, std::strlen(bytes.c_str())));
    text = CString(std::move(bytes));
    return 1;
}

int CRegistryEditorLCF::ReadProfileBinary(CString name, BYTE*& data, DWORD& size) {
    DWORD needed = 0;
    if (!Key() || RegQueryValueEx(Key(), name, nullptr, nullptr, nullptr, &needed) != ERROR_SUCCESS)
        return 0;
    // A zero-length value still gets a one-byte block, so data is never null on success. The
    // caller owns the block and frees it with delete[]. On failure data and size are left
    // untouched.
    BYTE* block = new BYTE[needed ? needed : 1];
    if (RegQueryValueEx(Key(), name, nullptr, nullptr, block, &needed) != ERROR_SUCCESS) {
        delete[] block;
        return 0;
    }
    data = block;
    size = needed;
    return 1;
}

int CRegistryEditorLCF::WriteProfileInt(CString name, DWORD value) {
    if (!Key())
        return 0;
    RegSetValueEx(Key(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    return 1;
}

int CRegistryEditorLCF::WriteProfileString(CString name, CString text) {
    if (Key())
        RegSetValueEx(Key(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                      static_cast<DWORD>(text.GetLength()));
    return 1;
}

// A negative size, or a null pointer with bytes to write, is refused before the registry is
// called.
int CRegistryEditorLCF::WriteProfileBinary(CString name, BYTE* data, int size) {
    if (!Key() || size < 0 || (!data && size > 0))
        return 0;
    return RegSetValueEx(Key(), name, 0, REG_BINARY, data, static_cast<DWORD>(size)) ==
                   ERROR_SUCCESS
               ? 1
               : 0;
}

CString GetRegistrySection() {
    const CString folder =
        Platform::ModuleFolder(reinterpret_cast<const void*>(&GetRegistrySection));
    const CString path = folder + "/Registry.str";
    std::ifstream file(CodePage::Cp1251ToUtf8(path.str()), std::ios::binary);
    std::string line;
    // A missing module folder, an unreadable file or an empty file all show an error box and yield
    // an empty section.
    if (folder.IsEmpty() || !file || !std::getline(file, line)) {
        AfxMessageBox("Не найден файл ' " + path + "'.", MB_ICONERROR);
        return CString();
    }
    // A trailing carriage return left by a CR LF file is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return CString(std::move(line));
}
