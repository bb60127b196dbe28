#include "TaskRecords.h"

#include "file/ArchivePosition.h"
#include "CArchive.h"
#include "CArchiveException.h"
#include "CDatabase.h"
#include "CException.h"
#include "CSchemeException.h"
#include "UtilErrors.h"

namespace QorDat::Internal {

void CheckCount(CArchive& archive, LONG count, ULONGLONG smallestRecord) {
    if (count < 0 || static_cast<ULONGLONG>(count) * smallestRecord > ArchiveBytesLeft(archive))
        AfxThrowArchiveException(CArchiveException::badIndex, archive.m_strFileName);
}

void PassOn(CException* cause, ULONGLONG position, const CString& travellingLine,
            const CString& newLine, CString& errorMessage) {
    if (auto* travelling = dynamic_cast<SCHEME::CSchemeException*>(cause)) {
        errorMessage = travelling->GetMessage();
        travelling->AddMessage(travellingLine);
        throw travelling;
    }
    errorMessage = UTIL::GetExceptionMessage(cause);
    auto* replacement =
        new SCHEME::CSchemeException(cause, static_cast<DWORD>(position & 0xFFFFFFFFu),
                                     static_cast<DWORD>(position >> 32), newLine);
    cause->Delete();
    throw replacement;
}

std::vector<CString> CutAtHashes(const CString& value, bool emptyGivesOne) {
    std::vector<CString> pieces;
    if (value.IsEmpty()) {
        if (emptyGivesOne)
            pieces.emplace_back();
        return pieces;
    }
    int start = 0;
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

CString ExceptionText(CException* exception) {
    CString text = UTIL::GetExceptionMessage(exception);
    exception->Delete();
    return text;
}

int Execute(CDatabase& database, const char* sql, std::vector<CDatabaseParam> params,
            CCommentCreater& comment) {
    try {
        database.ExecuteSQL(sql, params);
    } catch (CException* e) {
        comment.CreateComment(ExceptionText(e), 0);
        return 0;
    }
    return 1;
}

}  // namespace QorDat::Internal
