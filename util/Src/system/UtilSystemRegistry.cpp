/*
 * Reads and writes registry values given as "key\name" paths through the Win32 registry calls.
 * Each function returns 1 on success, or 0 with a message placed in *error through
 * CCommentCreater. The byte-level GetRegistryKeyValue opens the key, asks for the value's size,
 * reads it into a new buffer and hands that buffer to the caller. The long and CString readers run
 * it through ReadDecoded with a decoder from RegistryValue, and the int reader goes through the
 * long one. The typed SetRegistryKeyValue overloads turn their value into bytes for the byte-level
 * writer, which creates the key when it is missing.
 */
#include <cstring>

#include "CCommentCreater.h"
#include "RegistryReason.h"
#include "RegistryValue.h"
#include "UtilSystem.h"

namespace {

// kBadPath is used by readers and writers when the path holds no backslash. kBadType is used by
// ReadDecoded when the stored value does not decode.
const char kBadPath[] = "Некорректно задан путь в реестре.";
const char kBadType[] = "Некорректный тип данных в реестре.";

// "key\name" split at the last backslash; false when there is none.
bool SplitValuePath(const CString& path, CString& key, CString& name) {
    // Splits at the last backslash: "Software\A\Level" gives key "Software\A" and name "Level". A
    // trailing backslash leaves an empty name.
    const int slash = path.ReverseFind('\\');
    if (slash < 0)
        return false;
    key = path.Left(slash);
    name = path.Mid(slash + 1);
    return true;
}

CString OpenKeyError(const CString& key) {
    return QorUtil::Internal::WithRegistryReason("Ошибка открытия раздела '" + key +
                                                 "' в реестре.");
}

}  // namespace

namespace UTIL {

// On success, data owns a new[] buffer that the caller must delete[], and the buffer is null for a
// zero-size value. size holds the byte count actually read, and type holds the stored type.
int GetRegistryKeyValue(HKEY root, CString path, unsigned char*& data, unsigned long& size,
                        unsigned long& type, CString* error) {
    CCommentCreater comment(error, "::GetRegistryKeyValue");
    // The outputs are reset first, so after any failure data is null and there is nothing to free.
    data = nullptr;
    size = 0;
    type = 0;
    CString key, name;
    if (!SplitValuePath(path, key, name)) {
        comment.CreateComment(kBadPath, 0);
        return 0;
    }
    HKEY opened = nullptr;
    if (RegOpenKeyEx(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        comment.CreateComment(OpenKeyError(key), 0);
        return 0;
    }
    DWORD valueType = 0;
    DWORD valueSize = 0;
    // This first query passes no buffer, so it asks only for the size and the type.
    if (RegQueryValueEx(opened, name, nullptr, &valueType, nullptr, &valueSize) != ERROR_SUCCESS) {
        RegCloseKey(opened);
        comment.CreateComment(QorUtil::Internal::WithRegistryReason(
                                  "Ошибка получения размера данных значения '" + name + "'."),
                              0);
        return 0;
    }
    // A zero-size value gets no buffer, and null is passed as the data pointer.
    unsigned char* buffer = valueSize ? new unsigned char[valueSize] : nullptr;
    DWORD readSize = valueSize;
    // A value that grew between the two calls fails here rather than overflowing the buffer.
    if (RegQueryValueEx(opened, name, nullptr, &valueType, buffer, &readSize) != ERROR_SUCCESS) {
        delete[] buffer;
        RegCloseKey(opened);
        comment.CreateComment(QorUtil::Internal::WithRegistryReason(
                                  "Ошибка получения данных значения '" + name + "'."),
                              0);
        return 0;
    }
    // The key has been closed on every path before the function returns.
    RegCloseKey(opened);
    data = buffer;
    size = readSize;
    type = valueType;
    return 1;
}

namespace {

// Reads the value and hands its bytes to `decode`; a value `decode` refuses is a type error.
template <class Decode>
int ReadDecoded(HKEY root, const CString& path, CString* error, Decode decode) {
    // Uses the same tag as the byte reader, so a type error appears under the name the caller
    // called.
    CCommentCreater comment(error, "::GetRegistryKeyValue");
    unsigned char* data = nullptr;
    unsigned long size = 0;
    unsigned long type = 0;
    // A failed read has already written its own message, so nothing is added here.
    if (!GetRegistryKeyValue(root, path, data, size, type, error))
        return 0;
    const bool ok = decode(static_cast<DWORD>(type), data, static_cast<DWORD>(size));
    // The buffer is freed whether or not decoding succeeded. The output value is written only by
    // the decoder.
    delete[] data;
    if (!ok) {
        comment.CreateComment(kBadType, 0);
        return 0;
    }
    return 1;
}

}  // namespace

int GetRegistryKeyValue(HKEY root, CString path, long& value, CString* error) {
    return ReadDecoded(root, path, error, [&](DWORD type, const unsigned char* data, DWORD size) {
        return QorUtil::Internal::DecodeDword(type, data, size, value);
    });
}

int GetRegistryKeyValue(HKEY root, CString path, int& value, CString* error) {
    long number = 0;
    if (!GetRegistryKeyValue(root, path, number, error))
        return 0;
    // The long from the DWORD reader is narrowed to int with static_cast.
    value = static_cast<int>(number);
    return 1;
}

int GetRegistryKeyValue(HKEY root, CString path, CString& value, CString* error) {
    return ReadDecoded(root, path, error, [&](DWORD type, const unsigned char* data, DWORD size) {
        return QorUtil::Internal::DecodeText(type, data, size, value);
    });
}

int SetRegistryKeyValue(HKEY root, CString path, unsigned char* data, unsigned long size,
                        unsigned long type, CString* error) {
    CCommentCreater comment(error, "::SetRegistryKeyValue");
    CString key, name;
    if (!SplitValuePath(path, key, name)) {
        comment.CreateComment(kBadPath, 0);
        return 0;
    }
    HKEY opened = nullptr;
    // Kept across restarts: a setting that vanishes with the next boot is a lost setting.
    if (RegCreateKeyEx(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &opened,
                       nullptr) != ERROR_SUCCESS) {
        comment.CreateComment(OpenKeyError(key), 0);
        return 0;
    }
    // A size that does not fit 32 bits is refused without calling RegSetValueEx, since the cast to
    // DWORD would cut it.
    const bool written =
        size <= UINT32_MAX && RegSetValueEx(opened, name, 0, static_cast<DWORD>(type), data,
                                            static_cast<DWORD>(size)) == ERROR_SUCCESS;
    RegCloseKey(opened);
    if (!written) {
        comment.CreateComment(
            QorUtil::Internal::WithRegistryReason("Ошибка записи данных значения '" + name + "'."),
            0);
        return 0;
    }
    return 1;
}

int SetRegistryKeyValue(HKEY root, CString path, long value, CString* error) {
    // The cast keeps the low 32 bits, so -1 is stored as 0xFFFFFFFF. memcpy lays the bytes out in
    // the host's byte order.
    const uint32_t number = static_cast<uint32_t>(value);
    unsigned char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    return SetRegistryKeyValue(root, path, bytes, sizeof bytes, REG_DWORD, error);
}

int SetRegistryKeyValue(HKEY root, CString path, int value, CString* error) {
    return SetRegistryKeyValue(root, path, static_cast<long>(value), error);
}

int SetRegistryKeyValue(HKEY root, CString path, CString value, CString* error) {
    // The length passed is GetLength, so the stored bytes do not include a terminating zero.
    return SetRegistryKeyValue(
        root, path, reinterpret_cast<unsigned char*>(const_cast<char*>(value.GetString())),
        static_cast<unsigned long>(value.GetLength()), REG_SZ, error);
}

}  // namespace UTIL
