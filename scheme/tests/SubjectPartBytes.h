#pragma once

// Scheme file blocks in memory for the subject-part tests: written into bytes, read back from
// them, and the few byte forms the expectations are spelt in.
#include <cstdlib>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"

namespace SubjectPartBytes {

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

/// Runs `read(archive)` on a loading archive over `bytes`; returns the bytes left unread.
template <class Read>
size_t Load(const std::string& bytes, Read read) {
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
    CArchive archive(&file, CArchive::load);
    read(archive);
    const CFile* f = archive.GetFile();
    return size_t(f->GetLength() - f->GetPosition());
}

/// 32-bit little-endian.
inline std::string I32(long value) {
    const auto v = static_cast<unsigned long>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return bytes;
}

/// A short text as the archive writes it: one length byte, then the 1251 bytes.
inline std::string Str(const std::string& text) {
    return std::string(1, char(text.size())) + text;
}

}  // namespace SubjectPartBytes
