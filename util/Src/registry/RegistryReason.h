#pragma once

// Registry failures carry what the store found wrong with its files.
#include "CString.h"
#include "Registry.h"

namespace QorUtil::Internal {

/// `text`, followed on a line of its own by why the registry store failed the thread's last call
/// (a malformed root file with its name and line, a file that could not be read or saved); just
/// `text` when the store had nothing to say, as for a value that is not there.
inline CString WithRegistryReason(CString text) {
    const CString reason = Platform::GetRegistryErrorText();
    if (!reason.IsEmpty()) {
        text += '\n';
        text += reason;
    }
    return text;
}

}  // namespace QorUtil::Internal
