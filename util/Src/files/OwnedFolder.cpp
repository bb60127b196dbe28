/*
 * Creates a uniquely named temporary folder from a prefix and removes it with all its contents
 * when the object is destroyed; the folder exists only after Make succeeds.
 */
#include "OwnedFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "PathOnDisk.h"

namespace QorUtil {

OwnedFolder::~OwnedFolder() {
    if (m_disk.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_disk, ignored);
}

bool OwnedFolder::Make(const char* prefix, CString& reason) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern then holds the created folder's
    // name.
    if (!::mkdtemp(pattern.data())) {
        reason = std::strerror(errno);
        return false;
    }
    m_disk = pattern;
    m_path = Platform::FromDiskPath(pattern);
    return true;
}

}  // namespace QorUtil
