#pragma once

// Where a reader stands in the archive it reads, for record positions in messages and for
// checking a count from the file against what is left before anything is allocated.
#include "CArchive.h"
#include "CFile.h"
#include "WinTypes.h"

namespace QorDat::Internal {

/// The archive's position in its file: the start of the next value it reads.
inline ULONGLONG ArchivePosition(CArchive& ar) {
    return ar.GetFile()->GetPosition();
}

/// Bytes the archive has left to read.
inline ULONGLONG ArchiveBytesLeft(CArchive& ar) {
    const CFile* file = ar.GetFile();
    const ULONGLONG length = file->GetLength();
    const ULONGLONG position = file->GetPosition();
    return length > position ? length - position : 0;
}

}  // namespace QorDat::Internal
