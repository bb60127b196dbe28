#pragma once

#include <functional>
#include <string>

#include "CString.h"
#include "RegistryKeyNode.h"
#include "WinTypes.h"

namespace QorPlatform::Internal {

enum class RegistryRoot { LocalMachine, CurrentUser };

/// The file of one registry root and its lock file beside it. Nothing is cached: every read and
/// every change goes to the file as it is now.
class RegistryFile {
public:
    explicit RegistryFile(RegistryRoot root);

    /// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
    const char* RootName() const { return m_rootName; }
    const std::string& Path() const { return m_path; }

    /// The folder from QOR_REGISTRY_DIR, else $XDG_CONFIG_HOME/Quillet or ~/.config/Quillet.
    static std::string Folder();

    /// Reads the file under a shared lock into `root` (empty when there is no file yet).
    /// ERROR_SUCCESS, or ERROR_BADDB / ERROR_REGISTRY_IO_FAILED with a reason in `error`.
    LONG Read(RegistryKeyNode& root, CString* error) const;

    /// Under an exclusive lock: reads the file, lets `edit` change the tree, and saves it
    /// atomically when `edit` returns ERROR_SUCCESS and says it changed something. Returns the
    /// edit's code, or the failure of reading or saving; a malformed file is never saved over.
    LONG Change(const std::function<LONG(RegistryKeyNode& root, bool& changed)>& edit,
                CString* error);

private:
    LONG Load(RegistryKeyNode& root, CString* error) const;

    const char* m_rootName;
    std::string m_folder;
    std::string m_path;
};

}  // namespace QorPlatform::Internal
