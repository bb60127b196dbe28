#pragma once

// The product edition as the program and the libraries show or store it, and the release it
// belongs to.
#include "WinTypes.h"

namespace QorEdition {

inline constexpr char LatinFull[] = "OLK network 2026 14.2.140.01 202601 Release";
inline constexpr char CyrillicFull[] =
    "ОЛК9 (региональная сетевая) 2026 14.2.140.01 202601 Release";
inline constexpr char LatinShort[] = "OLK network Release";
inline constexpr char CyrillicShort[] = "ОЛК9 (региональная сетевая) Release";
inline constexpr char BuildDate[] = "19.01.2026 10:59:42";
/// The library version of this release in its dotted form, as package files carry it and the
/// version information of the programs shows it.
inline constexpr char LibraryVersion[] = "14.2.140.01";

/// Year and release of the year: the library version that scheme files and package headers
/// carry as a number.
inline constexpr LONG ReleaseNumber = 202601;
inline constexpr LONG ReleaseYear = 2026;

}  // namespace QorEdition
