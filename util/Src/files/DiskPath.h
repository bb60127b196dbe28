#pragma once

// Paths of the system are 1251 text and may use '\'; on disk they are UTF-8 with '/'.
#include <filesystem>
#include <string>

#include "CString.h"
#include "PathOnDisk.h"

namespace QorUtil::Internal {

inline std::filesystem::path DiskPath(const CString& path) {
    return std::filesystem::path(Platform::ToDiskPath(path.str()));
}

inline CString FromDisk(const std::filesystem::path& path) {
    return Platform::FromDiskPath(path.string());
}

inline CString FileNameOf(const std::filesystem::path& path) {
    return FromDisk(path.filename());
}

}  // namespace QorUtil::Internal
