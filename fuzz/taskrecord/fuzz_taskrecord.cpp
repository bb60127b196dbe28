// Reads the bytes as a task record with its answer categories, and again as a check type record.
// Whatever the bytes, a reader must end with the element read or a scheme exception, never a
// crash, another escaping exception, an oversized allocation or a leak; what reads is written
// back, and that must read again to the same bytes (the input may spell a text in a longer form
// than the writer uses).
#include <cstdint>
#include <string>

#include "CArchive.h"
#include "CCheckType.h"
#include "CMemFile.h"
#include "CSchemeException.h"
#include "CTask.h"
#include "UtilText.h"

// Reading never prepares an answer; the alphabet functions hold 1251 character literals that a
// fuzz build cannot compile, so they stay out of it.
void UTIL::TransformToAlphabet(CString, CString&) {
    __builtin_trap();
}

namespace {

template <class T>
std::string Store(const T& value) {
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    archive << value;
    archive.Close();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

/// The element the bytes hold, or false when they hold none.
template <class T>
bool Read(const std::string& bytes, T& value) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    try {
        archive >> value;
    } catch (SCHEME::CSchemeException* e) {
        e->Delete();
        return false;
    }
    return true;
}

template <class T>
void ReadAndWriteBack(const uint8_t* data, size_t size) {
    T value;
    if (!Read(std::string(reinterpret_cast<const char*>(data), size), value))
        return;
    const std::string written = Store(value);
    T again;
    if (!Read(written, again) || Store(again) != written)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndWriteBack<SCHEME::CTask>(data, size);
    ReadAndWriteBack<SCHEME::CCheckType>(data, size);
    return 0;
}
