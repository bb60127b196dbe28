/*
 * Reads and writes registry values addressed by one backslash path whose last part names the
 * value, and stores text values XOR-scrambled as binary. The Registry functions open or create the
 * key for each call and close it again. Typed reads go through the five-argument GetValue and then
 * decode the bytes. The Crypter functions scramble with a key taken from the project options or a
 * built-in default, so stored values read back correctly only under that same key.
 */
#include "UtilRegistry.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "CProjectOptions.h"
#include "Profile.h"
#include "RegistryValue.h"

namespace {

/// Used when the options file names no key; stored passwords depend on it, so it never changes.
constexpr char kDefaultScrambleKey[] = "Qr7#kLm2@Xw";

// Splits at the last backslash: "Software\App\Name" gives key "Software\App" and value "Name". A
// path without a backslash gives an empty key, with the whole path as the value name.
void SplitPath(const CString& path, CString& key, CString& value) {
    int slash = path.ReverseFind('\\');
    if (slash < 0) {
        key.Empty();
        value = path;
    } else {
        key = path.Left(slash);
        value = path.Mid(slash + 1);
    }
}

/// The registry files keep secrets: readable by their owner only.
void MakeOwnerOnly(HKEY root) {
    // Only the two root files are known; any other root is left alone.
    const char* file = root == HKEY_LOCAL_MACHINE  ? "HKEY_LOCAL_MACHINE.reg"
                       : root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER.reg"
                                                   : nullptr;
    if (file)
        ::chmod((Platform::GetRegistryFolder() + "/" + file).c_str(), 0600);
}

}  // namespace

namespace Registry {

// On success the caller owns buffer and frees it with delete[]. A zero-length value succeeds with
// a null buffer. All outputs are cleared first, so they read zero after any failure.
int GetValue(HKEY root, CString path, unsigned char*& buffer, DWORD& length, DWORD& type) {
    buffer = nullptr;
    length = 0;
    type = 0;
    CString keyPath, name;
    SplitPath(path, keyPath, name);
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD size = 0, valueType = 0;
    int result = 0;
    if (RegQueryValueEx(key, name, nullptr, &valueType, nullptr, &size) == ERROR_SUCCESS) {
        std::unique_ptr<unsigned char[]> data(size ? new unsigned char[size] : nullptr);
        DWORD got = size;
        // Success needs the second read to fit in the size the first read reported.
        if (RegQueryValueEx(key, name, nullptr, &valueType, data.get(), &got) == ERROR_SUCCESS &&
            got <= size) {
            buffer = data.release();
            length = got;
            type = valueType;
            result = 1;
        }
    }
    RegCloseKey(key);
    return result;
}

// Only REG_BINARY data is handed back. A value of any other type still succeeds, with a null
// buffer and zero length.
int GetValue(HKEY root, CString path, unsigned char*& buffer, DWORD& length) {
    DWORD type = 0;
    unsigned char* raw = nullptr;
    buffer = nullptr;
    length = 0;
    if (!GetValue(root, path, raw, length, type))
        return 0;
    if (type == REG_BINARY) {
        buffer = raw;
    } else {
        delete[] raw;
        length = 0;
    }
    return 1;
}

int GetValue(HKEY root, CString path, int& value) {
    long number = 0;
    int result = GetValue(root, path, number);
    value = int(number);
    return result;
}

namespace {

// Reads the value and decodes it; a value of another type leaves the result empty but succeeds.
template <class T, class Decode>
int ReadDecoded(HKEY root, const CString& path, T& value, Decode decode) {
    // value is reset first, so a failed read or a type the decoder rejects leaves it at its
    // default.
    value = T();
    DWORD type = 0, length = 0;
    unsigned char* raw = nullptr;
    if (!GetValue(root, path, raw, length, type))
        return 0;
    decode(type, raw, length, value);
    delete[] raw;
    return 1;
}

}  // namespace

int GetValue(HKEY root, CString path, long& value) {
    return ReadDecoded(root, path, value, QorUtil::Internal::DecodeDword);
}

int GetValue(HKEY root, CString path, CString& value) {
    return ReadDecoded(root, path, value, QorUtil::Internal::DecodeText);
}

int SetValue(HKEY root, CString path, const void* data, DWORD length, DWORD type) {
    CString keyPath, name;
    SplitPath(path, keyPath, name);
    HKEY key = nullptr;
    // Any missing keys along the path are created before the value is set.
    if (RegCreateKeyEx(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return 0;
    LSTATUS status = RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), length);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}

int SetValue(HKEY root, CString path, int value) {
    int32_t number = value;
    // Writes exactly four bytes, the size DecodeDword insists on when reading back.
    return SetValue(root, path, &number, 4, REG_DWORD);
}

int SetValue(HKEY root, CString path, long value) {
    return SetValue(root, path, int(value));
}

int SetValue(HKEY root, CString path, const unsigned char* data, DWORD length) {
    return SetValue(root, path, static_cast<const void*>(data), length, REG_BINARY);
}

int SetValue(HKEY root, CString path, CString value) {
    // The terminating zero is not written; DecodeText takes the length from the stored size.
    return SetValue(root, path, value.GetString(), DWORD(value.GetLength()), REG_SZ);
}

}  // namespace Registry

namespace Crypter {

int Crypt(CString key, const unsigned char* data, DWORD length, unsigned char*& out,
          DWORD& outLength) {
    out = length ? new unsigned char[length] : nullptr;
    outLength = length;
    const int keyLength = key.GetLength();
    // Each byte is XORed with the key byte at the same position modulo the key length, so applying
    // it twice restores the input. For example, 0x41 with key byte 0x61 gives 0x20, and 0x20 gives
    // 0x41 again. An empty key copies the data unchanged.
    for (DWORD i = 0; i < length; ++i)
        out[i] =
            keyLength ? data[i] ^ static_cast<unsigned char>(key[int(i % keyLength)]) : data[i];
    return 1;
}

int Encrypt(CString key, const unsigned char* data, DWORD length, unsigned char*& out,
            DWORD& outLength) {
    return Crypt(key, data, length, out, outLength);
}

// Falls back to the default key when the options fail to load or password_key is empty or absent.
CString GetKey() {
    Options::CProjectOptions options;
    if (options.Load()) {
        CString key = options.GetOption<CString>("password_key");
        if (!key.IsEmpty())
            return key;
    }
    return kDefaultScrambleKey;
}

namespace {

CString Unscramble(const unsigned char* data, DWORD length) {
    unsigned char* plain = nullptr;
    DWORD plainLength = 0;
    Crypt(GetKey(), data, length, plain, plainLength);
    CString value(reinterpret_cast<const char*>(plain), int(plainLength));
    // The plaintext buffer is wiped before it is freed; the returned string still holds the text.
    if (plain)
        std::memset(plain, 0, plainLength);
    delete[] plain;
    return value;
}

std::unique_ptr<unsigned char[]> Scramble(const CString& value, DWORD& length) {
    unsigned char* out = nullptr;
    Crypt(GetKey(), reinterpret_cast<const unsigned char*>(value.GetString()),
          DWORD(value.GetLength()), out, length);
    return std::unique_ptr<unsigned char[]>(out);
}

}  // namespace

// Always reports success. A missing value, or one that is not REG_BINARY, leaves value empty.
int GetRegValue(HKEY root, CString path, CString& value) {
    value.Empty();
    unsigned char* data = nullptr;
    DWORD length = 0;
    if (Registry::GetValue(root, path, data, length) && data)
        value = Unscramble(data, length);
    delete[] data;
    return 1;
}

// Same contract as the registry form, but reads through the profile store.
int GetRegValue(CString section, CString entry, CString& value) {
    value.Empty();
    BYTE* data = nullptr;
    UINT length = 0;
    if (Profile::GetProfileBinary(section, entry, &data, &length) && data)
        value = Unscramble(data, length);
    delete[] data;
    return 1;
}

int SetRegValue(HKEY root, CString path, CString value) {
    DWORD length = 0;
    auto data = Scramble(value, length);
    int written = Registry::SetValue(root, path, data.get(), length);
    // Permissions are tightened only after a successful write.
    if (written)
        MakeOwnerOnly(root);
    return written;
}

int SetRegValue(CString section, CString entry, CString value) {
    DWORD length = 0;
    auto data = Scramble(value, length);
    // An empty value scrambles to no buffer, so this one-byte dummy supplies a non-null pointer
    // with length 0.
    static const BYTE none = 0;
    int written =
        Profile::WriteProfileBinary(section, entry, data ? data.get() : &none, length) ? 1 : 0;
    if (written)
        MakeOwnerOnly(HKEY_CURRENT_USER);
    return written;
}

}  // namespace Crypter
