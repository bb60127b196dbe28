/*
 * Reads and writes scheme versions in dat_SchemeVersions, whose SchemeVersionID is a number that
 * this code keeps as text. A CSchemeVersion takes its ID, date, type code and leading header bytes
 * from four record set columns and parses its header from them, fetching the whole scheme only
 * when the header does not fit. The full scheme bytes are loaded on demand by _LoadData, for
 * SaveScheme to write to a file. InsertDB, UpdateDB and DeleteDB change the row, DeleteDB together
 * with the rows of other tables carrying the same ID. The helpers at the top turn the text ID into
 * the numeric SQL parameter.
 */
#include "CSchemeVersion.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CException.h"
#include "CMemFile.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "SafeSave.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "element/ElementRecord.h"
#include "CVersionRecordset.h"
#include "schemedb/VersionStatements.h"

namespace QorDat::Internal {

// Parses the whole text with strtod; returns 1 only when the text is not empty and nothing is left
// over. number is written even on failure: "3,5" under the C locale gives 3 and returns 0, which
// is why LoadDB turns commas into points.
int VersionNumber(const CString& versionID, double& number) {
    const char* text = versionID.GetString();
    char* end = nullptr;
    number = std::strtod(text, &end);
    return !versionID.IsEmpty() && end && *end == '\0' ? 1 : 0;
}

// The parse result is not looked at, so an ID that is not a number is still sent as whatever
// strtod read, 0 for text without a leading number.
CDatabaseParam VersionParam(const CString& versionID) {
    double number = 0;
    VersionNumber(versionID, number);
    return CDatabaseParam(number);
}

// Reads a header through an archive laid over the array's own buffer, without copying it. Returns
// 0 for no bytes or an archive error, otherwise what IsValid says, so a header that loads but is
// not valid also gives 0.
int ReadHeader(const CByteArray& bytes, SCHEME::CSchemeHeader& header) {
    if (bytes.GetSize() == 0)
        return 0;
    CMemFile file(const_cast<BYTE*>(bytes.GetData()), UINT(bytes.GetSize()));
    try {
        CArchive archive(&file, CArchive::load);
        archive >> header;
        archive.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return header.IsValid();
}

}  // namespace QorDat::Internal

namespace SCHEME {

using QorDat::Internal::HeaderBytes;
using QorDat::Internal::ReadHeader;
using QorDat::Internal::VersionNumber;
using QorDat::Internal::VersionParam;

namespace {

const char* const NotFound = "Версия схемы не найдена!";
/// The table as the version record set selects its four columns from it.
const char* const VersionTable = "[dbo].[dat_SchemeVersions]";

}  // namespace

// m_header is not null after construction; ClearData resets the other fields but leaves the header
// alone.
CSchemeVersion::CSchemeVersion() : m_header(new CSchemeHeader) {
    ClearData();
}

CSchemeVersion::~CSchemeVersion() = default;

void CSchemeVersion::ClearData() {
    m_versionID.Empty();
    m_versionDate.Empty();
    m_typeCode = 0;
    // A fresh empty CData, so m_data is not null after clearing.
    m_data = _smart_ptr_t<CData>(new CData);
}

CString CSchemeVersion::ToString() const {
    CString text;
    text.Format("%s от %s", m_versionID.GetString(), m_versionDate.GetString());
    return text;
}

// Reads four columns from column on: ID, date, type code and header bytes. A null ID sets isNull
// and skips the rest. column moves on by four whenever no exception is thrown, null or not, so the
// caller's next object starts on the right column; after an exception it stays as it was.
int CSchemeVersion::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::LoadDB");
    try {
        isNull = Recordset::GetFieldValue(recordset, short(column), m_versionID) ? 0 : 1;
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(column + 1), m_versionDate);
            Recordset::GetFieldValue(recordset, short(column + 2), m_typeCode);
            CByteArray bytes;
            Recordset::GetFieldValue(recordset, short(column + 3), bytes);
            if (bytes.GetSize() > 0) {
                auto header = _smart_ptr_t<CSchemeHeader>(new CSchemeHeader);
                // When the bytes give no valid header and are at least HeaderBytes long, the
                // array's SUBSTRING limit, the full scheme is fetched by ID; a shorter block is
                // taken as complete.
                if (!ReadHeader(bytes, *header) && bytes.GetSize() >= HeaderBytes) {
                    // The header runs past the bytes listed: read it from the whole scheme.
                    CRecordset whole(recordset.m_pDatabase);
                    whole.SetParameters({VersionParam(m_versionID)});
                    whole.Open(CRecordset::forwardOnly,
                               "SELECT SchemeData FROM dat_SchemeVersions WHERE SchemeVersionID "
                               "= ?",
                               CRecordset::readOnly);
                    bytes.RemoveAll();
                    if (!whole.IsEOF())
                        Recordset::GetFieldValue(whole, short(0), bytes);
                    whole.Close();
                    header = _smart_ptr_t<CSchemeHeader>(new CSchemeHeader);
                    ReadHeader(bytes, *header);
                }
                // The header is replaced only when bytes were read; a null or empty column leaves
                // the previous one.
                m_header = header;
            }
        }
        // Commas become points so the ID parses with VersionNumber in the methods that follow.
        m_versionID.Replace(',', '.');
        column += 4;
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Loads the full scheme bytes of this version into m_data. m_data is emptied first, so any failure
// leaves it empty; an ID that is not a number reports the version as not found without a query.
int CSchemeVersion::_LoadData(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::_LoadData[Database]");
    m_data = _smart_ptr_t<CData>(new CData);
    double number = 0;
    if (!VersionNumber(m_versionID, number)) {
        comment.CreateComment(NotFound, 0);
        return 0;
    }
    try {
        CVersionRecordset rs(&database);
        rs.m_strFilter = "SchemeVersionID = ?";
        rs.SetParameters({CDatabaseParam(number)});
        if (!UTIL::OpenTable(&rs, "dat_SchemeVersions", CRecordset::forwardOnly, VersionTable,
                             CRecordset::readOnly, error)) {
            comment.CreateComment("", 1);
            return 0;
        }
        if (rs.IsEOF()) {
            comment.CreateComment(NotFound, 0);
            return 0;
        }
        // ExchangeData hands the record set's scheme bytes over to m_data.
        m_data->ExchangeData(rs.m_SchemeData);
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Fetches the scheme bytes, writes them to path and then drops them, saved or not, so the object
// holds the full scheme only during this call.
int CSchemeVersion::SaveScheme(const CString& path, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::SaveScheme");
    if (!_LoadData(database, error)) {
        comment.AddError("Ошибка загрузки данных схемы из таблицы.");
        return 0;
    }
    const std::string_view bytes(static_cast<const char*>(m_data->m_hData), m_data->m_dwDataLength);
    CString saveError;
    const BOOL saved = Platform::SaveFileAtomically(path, bytes, &saveError);
    m_data = _smart_ptr_t<CData>(new CData);
    if (!saved) {
        comment.CreateComment(saveError, 0);
        return 0;
    }
    return 1;
}

namespace {

// Date, type code and bytes, in the column order that the INSERT (after the ID) and the UPDATE's
// SET list share. Absent or empty data is stored as a binary NULL.
std::vector<CDatabaseParam> RowValues(const CSchemeVersion& version) {
    const _smart_ptr_t<CData> data = version.GetSchemeData();
    CDatabaseParam bytes = data && data->m_dwDataLength
                               ? CDatabaseParam::Binary(data->m_hData, data->m_dwDataLength)
                               : CDatabaseParam::Null(CDatabaseParam::kBinary);
    return {CDatabaseParam(version.GetSchemeVersionDate()),
            CDatabaseParam(version.GetSchemeTypeCode()), bytes};
}

/// 1 when a version with exactly this ID is stored.
int Exists(CDatabase& database, const CString& versionID, int& exists, CString* error) {
    exists = 0;
    double number = 0;
    if (!VersionNumber(versionID, number))
        return 1;
    CRecordset rs(&database);
    rs.SetParameters({CDatabaseParam(number)});
    if (!UTIL::OpenTable(&rs, "[dat_SchemeVersions]", CRecordset::forwardOnly,
                         "SELECT SchemeVersionID FROM dat_SchemeVersions WHERE SchemeVersionID = ?",
                         CRecordset::readOnly, error))
        return 0;
    exists = rs.IsEOF() ? 0 : 1;
    rs.Close();
    return 1;
}

/// 1 when the version is stored; otherwise 0 with the opener's text or "not found".
int IsStored(CDatabase& database, const CString& versionID, CCommentCreater& comment,
             CString* error) {
    int exists = 0;
    if (!Exists(database, versionID, exists, error)) {
        comment.CreateComment("", 1);
        return 0;
    }
    if (!exists)
        comment.CreateComment(NotFound, 0);
    return exists;
}

}  // namespace

// No existing row with the same ID is looked for here; whatever the statement does is reported by
// Execute.
int CSchemeVersion::InsertDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::InsertDB");
    std::vector<CDatabaseParam> params = {VersionParam(m_versionID)};
    for (const CDatabaseParam& value : RowValues(*this))
        params.push_back(value);
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO dat_SchemeVersions (SchemeVersionID, SchemeVersionDate, SchemeTypeCode, "
        "SchemeData) VALUES (?, ?, ?, ?)",
        params, comment);
}

// The row must already be stored; the ID goes last to fill the WHERE clause.
int CSchemeVersion::UpdateDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::UpdateDB");
    if (!IsStored(database, m_versionID, comment, error))
        return 0;
    std::vector<CDatabaseParam> params = RowValues(*this);
    params.push_back(VersionParam(m_versionID));
    return QorDat::Internal::Execute(database,
                                     "UPDATE dat_SchemeVersions SET SchemeVersionDate = ?, "
                                     "SchemeTypeCode = ?, SchemeData = ? WHERE SchemeVersionID = ?",
                                     params, comment);
}

// Removes the version and the rows of the listed tables that carry its ID. The deletions run
// inside a transaction when BeginTrans starts one and are rolled back on an exception; without one
// each deletion stands on its own.
int CSchemeVersion::DeleteDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::DeleteDB");
    bool transaction = false;
    try {
        if (!IsStored(database, m_versionID, comment, error))
            return 0;
        const CDatabaseParam id = VersionParam(m_versionID);
        transaction = database.BeginTrans();
        // The version's own row is deleted last, after the rows of the other tables that name it.
        for (const char* table : {"dat_Exams", "dat_MarkBorders", "dat_Waves", "dat_Sheets",
                                  "dat_Subjects", "dat_TestTypes", "dat_SchemeVersions"}) {
            CString sql;
            sql.Format("DELETE FROM %s WHERE (SchemeVersionID = ?)", table);
            database.ExecuteSQL(sql, {id});
        }
        if (transaction && !database.CommitTrans()) {
            comment.CreateComment(database.GetTransactionError(), 0);
            return 0;
        }
    } catch (CException* e) {
        if (transaction)
            database.Rollback();
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Loads every version ordered by ID, with only the first HeaderBytes bytes of each scheme; each
// CSchemeVersion::LoadDB fetches the full bytes itself only when the header does not fit in them.
int CSchemeVersionArray::LoadDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersionArray::LoadDB");
    CString sql;
    sql.Format(
        "SELECT SchemeVersionID, SchemeVersionDate, SchemeTypeCode,\n"
        "       SUBSTRING(SchemeData, 1, %ld) AS SchemeHeader\n"
        "  FROM dat_SchemeVersions\n"
        " ORDER BY SchemeVersionID",
        HeaderBytes);
    return QorDat::Internal::LoadRows<CSchemeVersion>(
        database, "[dat_SchemeVersions]", sql, "Ошибка загрузки данных.",
        [this](const _smart_ptr_t<CSchemeVersion>& version) { Add(version); }, comment, error);
}

// Compares the ID as text, so "3.50" does not find "3.5"; null entries are skipped, the first
// match is returned, and an empty pointer means none.
_smart_ptr_t<CSchemeVersion> CSchemeVersionArray::GetByID(const CString& versionID) const {
    for (const auto& version : *this)
        if (version && version->GetSchemeVersionID() == versionID)
            return version;
    return _smart_ptr_t<CSchemeVersion>();
}

}  // namespace SCHEME
