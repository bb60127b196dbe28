#pragma once

// Element records in memory: written into bytes and read back from them, as a scheme file holds
// them (arrays framed by a 32-bit element count).
#include <cstdlib>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "_smart_array_t.h"

namespace RecordBytes {

/// Runs `write(archive)` on a storing archive and returns the bytes it wrote.
template <class Write>
std::string Store(Write write) {
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    write(archive);
    archive.Close();
    const auto length = size_t(file.GetLength());
    BYTE* block = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(block), length);
    std::free(block);
    return bytes;
}

template <class T>
std::string StoreOne(const T& element) {
    return Store([&](CArchive& archive) { archive << element; });
}

/// Runs `read(archive)` on a loading archive over `bytes`.
template <class Read>
void Load(const std::string& bytes, Read read) {
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
    CArchive archive(&file, CArchive::load);
    read(archive);
}

/// An array as a scheme file frames it: the count, then each element's record.
template <class T>
std::string StoreArray(const _smart_array_t<T>& array) {
    return Store([&](CArchive& archive) {
        archive << int(array.Size());
        for (const auto& element : array)
            archive << *element;
    });
}

template <class T, class Array>
void LoadArray(const std::string& bytes, Array& array) {
    Load(bytes, [&](CArchive& archive) {
        int count = 0;
        archive >> count;
        for (int i = 0; i < count; ++i) {
            _smart_ptr_t<T> element(new T);
            archive >> *element;
            array.Add(element);
        }
    });
}

/// The archive's text form of a short 1251 text: one length byte, then the bytes.
inline std::string ShortText(const std::string& text) {
    return std::string(1, char(text.size())) + text;
}

/// 32-bit little-endian.
inline std::string Int32(long value) {
    const auto v = static_cast<unsigned long>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace RecordBytes
