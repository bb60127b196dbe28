#pragma once

// Counts read from a scheme file block, checked against what is left of the archive before
// anything is read or allocated for them.
#include "CArchive.h"
#include "CArchiveException.h"
#include "WinTypes.h"
#include "file/ArchivePosition.h"

namespace QorDat::Internal {

/// Throws CArchiveException (badIndex) for a negative count or one whose records, at least
/// `minBytes` each, cannot fit in the rest of the archive.
inline void CheckBlockCount(CArchive& ar, long count, ULONGLONG minBytes) {
    if (count < 0 || ULONGLONG(count) * minBytes > ArchiveBytesLeft(ar))
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

}  // namespace QorDat::Internal
