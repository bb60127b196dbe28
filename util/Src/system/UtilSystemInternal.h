#pragma once

// Helpers shared by the patch scripts, the selector and the system functions.
#include <string>
#include <string_view>

#include "PathOnDisk.h"

namespace QorUtil::Internal {

/// A file name as the system gives it (code page 1251, '\' or '/') in the form the disk takes.
inline std::string SystemDiskPath(std::string_view path) {
    return Platform::ToDiskPath(path);
}

}  // namespace QorUtil::Internal
