#pragma once

// Paths of the system are 1251 text and may use '\'; on disk they are UTF-8 with '/'.
#include <string>
#include <string_view>

#include "CString.h"
#include "QorPlatformExport.h"

namespace Platform {

/// A path as the system gives it, in the form the disk takes.
QOR_PLATFORM_API std::string ToDiskPath(std::string_view path);
/// A path read from the disk, as the system's 1251 text.
QOR_PLATFORM_API CString FromDiskPath(std::string_view path);

}  // namespace Platform
