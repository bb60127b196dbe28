#pragma once

// Records to and from their archive bytes, for the tests of the wire forms.
#include <string>

#include "CArchive.h"
#include "CMemFile.h"

namespace NetTest {

template <class T>
std::string Store(T& record) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(data), length);
    free(data);
    return bytes;
}

/// Loads the record from the bytes; false when the archive refused them.
template <class T>
bool Load(const std::string& bytes, T& record) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace NetTest
