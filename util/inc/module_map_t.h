#pragma once

#include <cstdint>
#include <map>

#include "CString.h"

namespace QorUtilLibrary::Logging {

/// One module of a binary log's name base: the names behind the CRC-32 numbers of its records.
struct module_map_t {
    /// One source file of the module and its functions, by CRC-32 of the function name.
    struct file_t {
        CString name;
        std::map<uint32_t, CString> functions;
    };

    uint32_t crc = 0;
    CString name;
    std::map<uint32_t, file_t> files;  // by CRC-32 of the file name
};

}  // namespace QorUtilLibrary::Logging
