#pragma once

#include <cstdint>
#include <string>

#include "CString.h"
#include "QorUtilExport.h"

namespace QorUtilLibrary::Logging {

/// Kinds of the files and records of the binary logs.
enum LogKinds : int32_t {
    NameBaseKind = 0,     // ".qrld" file
    BinaryLogKind = 1,    // ".qrlb" file, which holds records of every kind
    MessageKind = 2,      // message record
    CounterKind = 3,      // ".qrlc" file, counter record
    MemoryKind = 4,       // ".qrlm" file, memory record
    CpuKind = 5,          // ".qrlu" file, processor record
    ProcessListKind = 6,  // ".qrlp" file, process-list record
};

/// The header written once at the start of an empty binary log file: version 1.0, the kind and
/// the kind's text filled with the version.
struct QOR_UTIL_API t_log_header_t {
    explicit t_log_header_t(int32_t kind = BinaryLogKind);
    /// Sets the kind and makes the text again.
    void ChangeKind(int32_t kind);
    /// The header's bytes as they start a file.
    std::string Serialize() const;

    float version = 1.0f;
    int32_t kind = BinaryLogKind;
    CString text;
};

}  // namespace QorUtilLibrary::Logging
