#pragma once

// The REGEDIT4 text form of one registry root, in code page 1251. Regedit's own export
// ("Windows Registry Editor Version 5.00", UTF-16) and REGEDIT4 saved as UTF-8 are read too.
#include <string>
#include <string_view>

#include "CString.h"
#include "RegistryKeyNode.h"

namespace QorPlatform::Internal::RegistryFormat {

/// Reads a file's bytes into `root` (which must be empty); texts arrive in code page 1251. Every
/// section must lie under `rootName`. False with "file, line: reason" in `error` when the text is
/// not a REGEDIT4 file.
bool Parse(std::string_view text, std::string_view rootName, const CString& fileName,
           RegistryKeyNode& root, CString* error);

/// The text of a whole root: REGEDIT4 header, then every key with its values, CRLF lines.
std::string Write(const RegistryKeyNode& root, std::string_view rootName);

/// True when a key or value name can be written to the file and read back unchanged.
bool IsStorableName(std::string_view name);

}  // namespace QorPlatform::Internal::RegistryFormat
