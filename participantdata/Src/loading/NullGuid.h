#pragma once

#include "CGuid.h"

namespace QorUseLoad::Internal {

/// The empty GUID, which the rows and keys that have none hold.
inline const CGuid& NullGuid() {
    static const CGuid null{CString()};
    return null;
}

}  // namespace QorUseLoad::Internal
