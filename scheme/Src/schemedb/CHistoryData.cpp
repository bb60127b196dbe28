/*
 * Wraps the sc_History table as a recordset whose member fields are filled from a scheme header
 * and a scheme version, then written as one new row. Assigning a header sets the generation, the
 * project type and the creation time. Assigning a version sets the ID, type, version number and
 * data. AddRow then inserts them.
 */
#include "CHistoryData.h"

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CException.h"
#include "CSchemeHeader.h"
#include "CSchemeVersion.h"
#include "UtilErrors.h"

namespace SCHEME {

CHistoryData::CHistoryData(CDatabase* database) : CRecordsetEx(database) {
    // Registration order sets the column order of GetDefaultSQL, and m_nFields must equal the
    // number of fields added.
    m_Collection.SetTableData("sc_History", "hs");
    m_Collection.AddField("SchemeID", &m_SchemeID, 8);
    m_Collection.AddField("SchemeType", &m_SchemeType, 1);
    m_Collection.AddField("SchemeVersion", &m_SchemeVersion, 4);
    m_Collection.AddField("CreateDate", &m_CreateDate, 12);
    m_Collection.AddField("Generation", &m_Generation, 1);
    m_Collection.AddField("ProjectType", &m_ProjectType, 1);
    m_Collection.AddField("Info", &m_Info, 4);
    m_Collection.AddField("SchemeData", &m_SchemeData, 104857600);
    m_nFields = m_Collection.Size();
}

CHistoryData::~CHistoryData() = default;

CString CHistoryData::GetDefaultSQL() {
    return m_Collection.SelectQuery();
}

CHistoryData& CHistoryData::operator=(const CSchemeHeader& header) {
    // Only the low byte is kept: code 257 is stored as 1.
    m_Generation = static_cast<unsigned char>(header.GetGenerationCode() & 0xFF);
    m_ProjectType = static_cast<unsigned char>(header.GetProjectTypeCode() & 0xFF);
    // The creation time is taken here, when the header is assigned, not when the row is inserted.
    m_CreateDate = COleDateTime::GetCurrentTime();
    return *this;
}

CHistoryData& CHistoryData::operator=(const CSchemeVersion& version) {
    // An existing ID is kept, so assigning another version to the same object reuses it.
    if (m_SchemeID.AsText().IsEmpty() || m_SchemeID.IsNull())
        m_SchemeID = CGuid::New();
    m_SchemeType = static_cast<unsigned char>(version.GetSchemeTypeCode() & 0xFF);
    m_SchemeVersion = version.GetSchemeVersionID();
    // Cleared first, so a version without data leaves an empty array, which AddRow writes as NULL.
    m_SchemeData.RemoveAll();
    const _smart_ptr_t<CData> data = version.GetSchemeData();
    if (data)
        data->FillByteArray(&m_SchemeData);
    return *this;
}

// Inserts with an explicit parameter list rather than through the bound fields. An invalid
// creation date is written as NULL. A thrown CException becomes the error text and a 0 return.
int CHistoryData::AddRow(CString* error) {
    CCommentCreater comment(error, "CHistoryData::AddRow");
    if (!m_pDatabase) {
        comment.CreateComment("Соединение с базой данных не открыто.", 0);
        return 0;
    }
    DBTimeStamp created;
    created.year = short(m_CreateDate.GetYear());
    created.month = (unsigned short)m_CreateDate.GetMonth();
    created.day = (unsigned short)m_CreateDate.GetDay();
    created.hour = (unsigned short)m_CreateDate.GetHour();
    created.minute = (unsigned short)m_CreateDate.GetMinute();
    created.second = (unsigned short)m_CreateDate.GetSecond();
    try {
        m_pDatabase->ExecuteSQL(
            "INSERT INTO sc_History (SchemeID, SchemeType, SchemeVersion, CreateDate, Generation, "
            "ProjectType, Info, SchemeData) VALUES (?, ?, ?, ?, ?, ?, "
            "?, ?)",
            {CDatabaseParam(m_SchemeID.AsText()), CDatabaseParam(long(m_SchemeType)),
             CDatabaseParam(m_SchemeVersion),
             m_CreateDate.GetStatus() == COleDateTime::valid
                 ? CDatabaseParam(created)
                 : CDatabaseParam::Null(CDatabaseParam::kTimeStamp),
             CDatabaseParam(long(m_Generation)), CDatabaseParam(long(m_ProjectType)),
             CDatabaseParam(m_Info),
             m_SchemeData.GetSize()
                 ? CDatabaseParam::Binary(m_SchemeData.GetData(), size_t(m_SchemeData.GetSize()))
                 : CDatabaseParam::Null(CDatabaseParam::kBinary)});
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace SCHEME
