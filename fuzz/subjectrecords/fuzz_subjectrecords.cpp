// Reads the bytes as each record a subject holds. Whatever the bytes, a reader must end with the
// element read or a scheme exception (the scaling entry, read inside its variant, lets the
// archive's own exception through), never a crash, another escaping exception, an oversized
// allocation or a leak; what reads is written back, and that must read again to the same bytes.
#include <cstdint>
#include <string>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMarkBorder.h"
#include "CMemFile.h"
#include "CRangingData.h"
#include "CScalingData.h"
#include "CSchemeException.h"
#include "CSubjectSheet.h"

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
    } catch (CArchiveException* e) {
        e->Delete();
        return false;
    }
    return true;
}

template <class T>
void ReadAndWriteBack(const std::string& bytes) {
    T value;
    if (!Read(bytes, value))
        return;
    const std::string written = Store(value);
    T again;
    if (!Read(written, again) || Store(again) != written)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAndWriteBack<SCHEME::CSubjectSheet>(bytes);
    ReadAndWriteBack<SCHEME::CMarkBorder>(bytes);
    ReadAndWriteBack<SCHEME::CRangingData>(bytes);
    ReadAndWriteBack<SCHEME::CScalingData>(bytes);
    return 0;
}
