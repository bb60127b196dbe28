#pragma once

// Helpers shared by the patch scripts, the selector and the system functions.
#include <string>
#include <string_view>

#include "CodePage.h"

namespace Internal {

/// A file name as the system gives it (code page 1251, '\' or '/') in the form the disk takes.
inline std::string SystemDiskPath(std::string_view path) {
    std::string disk = CodePage::Cp1251ToUtf8(path);
    for (char& c : disk)
        if (c == '\\')
            c = '/';
    return disk;
}

}  // namespace Internal
