#pragma once

#include <string.h>

#include "CString.h"

namespace QorControlAC::Internal {

/// Overwrites every byte the text's buffer holds (its unused tail too), then empties it.
inline void WipeText(CString& text) {
    std::string& bytes = text.str();
    bytes.resize(bytes.capacity());
    ::explicit_bzero(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace QorControlAC::Internal
