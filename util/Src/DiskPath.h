#pragma once

// Paths of the system are 1251 text and may use '\'; on disk they are UTF-8 with '/'.
#include <filesystem>
#include <string>

#include "CString.h"
#include "CodePage.h"

namespace QorUtilInternal {

inline std::filesystem::path DiskPath(const CString& path) {
    std::string p = path.str();
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(CodePage::Cp1251ToUtf8(p));
}

inline CString FromDisk(const std::filesystem::path& path) {
    return CString(CodePage::Utf8ToCp1251(path.string()));
}

inline CString FileNameOf(const std::filesystem::path& path) {
    return FromDisk(path.filename());
}

}  // namespace QorUtilInternal
