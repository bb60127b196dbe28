/*
 * Provides helpers shared by task and subject records. They check a count read from a file against
 * the bytes left, pass a record's read failure on with context, and cut "#"-separated value lists
 * into pieces.
 */
#include "TaskRecords.h"

#include "CArchiveException.h"
#include "CSchemeException.h"
#include "UtilErrors.h"
#include "element/ElementRecord.h"
#include "file/ArchivePosition.h"

namespace QorDat::Internal {

void CheckCount(CArchive& archive, LONG count, ULONGLONG smallestRecord) {
    // For example, 10 records of 14 bytes need 140 bytes left. A negative count is refused before
    // multiplying, and an int32 count times a small record size fits in 64 bits.
    if (count < 0 || static_cast<ULONGLONG>(count) * smallestRecord > ArchiveBytesLeft(archive))
        AfxThrowArchiveException(CArchiveException::badIndex, archive.m_strFileName);
}

void PassOn(CException* cause, ULONGLONG position, const CString& travellingLine,
            const CString& newLine, CString& errorMessage) {
    if (auto* travelling = dynamic_cast<SCHEME::CSchemeException*>(cause)) {
        errorMessage = travelling->GetMessage();
        travelling->AddMessage(travellingLine);
        // The same exception object is thrown on, so its context grows by one line for each
        // enclosing record.
        throw travelling;
    }
    errorMessage = UTIL::GetExceptionMessage(cause);
    ThrowRecordError(cause, position, newLine);
}

std::vector<CString> CutAtHashes(const CString& value, bool emptyGivesOne) {
    std::vector<CString> pieces;
    if (value.IsEmpty()) {
        if (emptyGivesOne)
            pieces.emplace_back();
        return pieces;
    }
    int start = 0;
    // The loop ends when start reaches the end, so a trailing "#" adds no empty piece: "a##b#"
    // gives "a", "" and "b".
    while (start < value.GetLength()) {
        const int hash = value.Find('#', start);
        if (hash < 0) {
            pieces.push_back(value.Mid(start));
            break;
        }
        pieces.push_back(value.Mid(start, hash - start));
        start = hash + 1;
    }
    return pieces;
}

}  // namespace QorDat::Internal
