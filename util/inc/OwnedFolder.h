#pragma once

// A private temporary folder (mode 0700) that a package or an appeal record made and owns: it is
// removed with everything in it when the last holder lets it go.
#include <string>

#include "CString.h"
#include "QorUtilExport.h"

namespace QorUtil {

class QOR_UTIL_API OwnedFolder {
public:
    OwnedFolder() = default;
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;
    ~OwnedFolder();

    /// Makes a new folder named from `prefix` under the temporary folder. False, with the
    /// system's reason in `reason`, when it cannot be made.
    bool Make(const char* prefix, CString& reason);

    const CString& Path() const { return m_path; }
    /// The path as the file system spells it.
    const std::string& Disk() const { return m_disk; }

private:
    CString m_path;
    std::string m_disk;
};

}  // namespace QorUtil
