// Reads the bytes after the first as one of a subject's blocks (the first byte picks which):
// tasks configuration, task group, property list. Whatever the bytes, a reader either reads or
// throws the archive's or the scheme reader's exception, never crashes, leaks or allocates past
// the input; what reads is written back, and that must read back to the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "CSchemeException.h"
#include "CSubjectProperty.h"
#include "CTaskGroup.h"
#include "CTasksConfig.h"
#include "SchemeStandIns.h"

namespace {

using Properties = std::vector<SCHEME::CSubjectProperty>;

void Read(CArchive& ar, SCHEME::CTasksConfig& config) {
    ar >> config;
}
void Read(CArchive& ar, SCHEME::CTaskGroup& group) {
    ar >> group;
}
void Read(CArchive& ar, Properties& list) {
    long count = 0;
    ar >> count;
    if (count < 0 || count > 100000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (long i = 0; i < count; ++i) {
        SCHEME::CSubjectProperty property;
        ar >> property;
        list.push_back(property);
    }
}
void Write(CArchive& ar, SCHEME::CTasksConfig& config) {
    ar << config;
}
void Write(CArchive& ar, SCHEME::CTaskGroup& group) {
    ar << group;
}
void Write(CArchive& ar, Properties& list) {
    ar << long(list.size());
    for (const auto& property : list)
        ar << property;
}

template <class T>
std::string Stored(T& value) {
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    Write(ar, value);
    ar.Close();
    std::string bytes(size_t(out.GetLength()), '\0');
    out.SeekToBegin();
    out.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

template <class T>
bool Loaded(const uint8_t* data, size_t size, T& value) {
    CMemFile file;
    file.Write(data, UINT(size));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        Read(ar, value);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

template <class T>
void RoundTrip(const uint8_t* data, size_t size) {
    T value{};
    if (!Loaded(data, size, value))
        return;
    const std::string first = Stored(value);
    T again{};
    if (!Loaded(reinterpret_cast<const uint8_t*>(first.data()), first.size(), again))
        __builtin_trap();
    if (Stored(again) != first)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    switch (data[0] % 3) {
        case 0:
            RoundTrip<SCHEME::CTasksConfig>(data + 1, size - 1);
            break;
        case 1:
            RoundTrip<SCHEME::CTaskGroup>(data + 1, size - 1);
            break;
        default:
            RoundTrip<Properties>(data + 1, size - 1);
            break;
    }
    return 0;
}
