#pragma once

// For scheme record readers: a record read from the input is written back, and what was written
// must read again to the same bytes (the input may spell a text in a longer form than the writer
// uses). A reader may end only with the record read or with one of the exceptions it is allowed
// to let out.
#include <cstdint>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"

namespace QorFuzz {

template <class T>
std::string StoreRecord(const T& value) {
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    archive << value;
    archive.Close();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

/// The record the bytes hold, or false when the reader let out one of `Allowed`.
template <class T, class... Allowed>
bool ReadRecord(const std::string& bytes, T& value) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    try {
        archive >> value;
    } catch (CException* e) {
        const bool allowed = (... || (dynamic_cast<Allowed*>(e) != nullptr));
        e->Delete();
        if (!allowed)
            __builtin_trap();
        return false;
    }
    return true;
}

/// Reads a T from the bytes and, when it reads, checks that it writes back to bytes that read
/// again to the same bytes.
template <class T, class... Allowed>
void ReadAndWriteBack(const std::string& bytes) {
    T value;
    if (!ReadRecord<T, Allowed...>(bytes, value))
        return;
    const std::string written = StoreRecord(value);
    T again;
    if (!ReadRecord<T, Allowed...>(written, again) || StoreRecord(again) != written)
        __builtin_trap();
}

}  // namespace QorFuzz
