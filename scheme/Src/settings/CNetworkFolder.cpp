/*
 * Holds one rt_NetworkFolders row (code, name, path and description) and fills it from a recordset
 * starting at a given column.
 */
#include "CNetworkFolder.h"

#include "CCommentCreater.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

CNetworkFolder::CNetworkFolder() {
    ClearData();
}

CNetworkFolder::~CNetworkFolder() = default;

void CNetworkFolder::ClearData() {
    m_NetworkFolderCode = 0;
    m_NetworkFolderName.Empty();
    m_NetworkFolderPath.Empty();
    m_Description.Empty();
}

int CNetworkFolder::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CNetworkFolder::LoadDB");
    const short first = short(column);
    // The column is advanced by 4 up front, so the caller's next reader starts past these fields
    // even when the code is null.
    column += 4;
    return QorDat::Internal::Guarded(comment, [&] {
        // A null code marks the folder as absent, and the other three fields are then not read.
        isNull = !Recordset::GetFieldValue(recordset, first, m_NetworkFolderCode);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_NetworkFolderName);
            Recordset::GetFieldValue(recordset, short(first + 2), m_NetworkFolderPath);
            Recordset::GetFieldValue(recordset, short(first + 3), m_Description);
        }
    });
}
