#pragma once

// Records written into bytes and read back from them, as the scheme file holds them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"

namespace ArchiveBytes {

/// Runs `write(archive)` on a storing archive and returns the bytes it wrote.
template <class Write>
std::string Written(Write write) {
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

/// Runs `read(archive)` on a loading archive over `bytes`; returns how many bytes were left.
template <class Reader>
size_t Read(const std::string& bytes, Reader read) {
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
    CArchive archive(&file, CArchive::load);
    read(archive);
    size_t left = 0;
    char byte = 0;
    try {
        for (;; ++left)
            archive >> byte;
    } catch (CException* e) {
        e->Delete();
    }
    return left;
}

/// 32-bit little-endian.
inline std::string Int32(long value) {
    const auto v = static_cast<unsigned long>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return bytes;
}

/// IEEE 754 double, little-endian.
inline std::string Double(double value) {
    unsigned long long bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[size_t(i)] = char((bits >> (8 * i)) & 0xFF);
    return bytes;
}

/// The archive's form of a text below 255 bytes: one length byte, then the bytes.
inline std::string ShortText(const std::string& text) {
    return std::string(1, char(text.size())) + text;
}

}  // namespace ArchiveBytes
