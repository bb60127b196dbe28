/*
 * Turns code page 1251 paths into UTF-8 with forward slashes for disk, and UTF-8 back into 1251
 * with separators left as they are.
 */
#include "PathOnDisk.h"

#include <algorithm>

#include "CodePage.h"

namespace Platform {

std::string ToDiskPath(std::string_view path) {
    std::string disk = CodePage::Cp1251ToUtf8(path);
    std::replace(disk.begin(), disk.end(), '\\', '/');
    return disk;
}

CString FromDiskPath(std::string_view path) {
    return CString(CodePage::Utf8ToCp1251(path));
}

}  // namespace Platform
