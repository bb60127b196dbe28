#pragma once

// Where a reader stands in the archive it reads, for record positions in messages and for
// checking a count from the file against what is left before anything is allocated.
#include "CArchive.h"
#include "CFile.h"
#include "WinTypes.h"

namespace QorDat::Internal {

/// The archive's position in its file: the start of the next value it reads. Worked out from the
/// archive's buffer, so asking costs no file access.
inline ULONGLONG ArchivePosition(CArchive& ar) {
    return ar.GetPosition();
}

/// Bytes the archive has left to read.
inline ULONGLONG ArchiveBytesLeft(CArchive& ar) {
    ULONGLONG left = 0;
    if (ar.GetBytesLeft(left))
        return left;
    const CFile* file = ar.GetFile();
    const ULONGLONG length = file->GetLength();
    const ULONGLONG position = file->GetPosition();
    return length > position ? length - position : 0;
}

}  // namespace QorDat::Internal
