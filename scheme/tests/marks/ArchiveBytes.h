#pragma once

// Fixed-size records in bytes: what the scheme file tests add to RecordBytes.
#include <cstring>
#include <string>

#include "RecordBytes.h"

namespace ArchiveBytes {

using RecordBytes::Int32;
using RecordBytes::ShortText;

/// Runs `write(archive)` on a storing archive and returns the bytes it wrote.
template <class Write>
std::string Written(Write write) {
    return RecordBytes::Store(write);
}

/// Runs `read(archive)` on a loading archive over `bytes`; returns how many bytes it left.
template <class Reader>
size_t Read(const std::string& bytes, Reader read) {
    size_t left = 0;
    RecordBytes::Load(bytes, [&](CArchive& archive) {
        read(archive);
        char byte = 0;
        try {
            for (;; ++left)
                archive >> byte;
        } catch (CException* e) {
            e->Delete();
        }
    });
    return left;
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

}  // namespace ArchiveBytes
