#pragma once

// Scheme file blocks in memory for the subject-part tests, on top of the element records' byte
// helpers: the short names the expectations are spelt in, and a load that tells how much of the
// input the reader left.
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "RecordBytes.h"

namespace SubjectPartBytes {

using RecordBytes::Store;

/// 32-bit little-endian.
inline std::string I32(long value) {
    return RecordBytes::Int32(value);
}

/// A short text as the archive writes it.
inline std::string Str(const std::string& text) {
    return RecordBytes::ShortText(text);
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

}  // namespace SubjectPartBytes
