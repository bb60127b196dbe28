#pragma once

#include <cstdint>

#include "CString.h"

namespace QorUtilLibrary::Logging {

/// One registered counter of a logger slot.
struct counter_info_t {
    uint32_t number = 0;
    CString name;
    int32_t sequence = 0;  // numbers the counter's records
};

}  // namespace QorUtilLibrary::Logging
