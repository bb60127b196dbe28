/*
 * Maps one department row of sca_Departments to an object and back, and links it to its region and
 * curator. LoadDB, the statements and the archive operators all carry five fields: a text code, a
 * name, a region code, a curator code and a description. The region and curator pointers are never
 * stored. They are set only by InitPointers from the loaded region and curator arrays, and are
 * cleared by ClearData and by assignment, so a loaded or copied department needs InitPointers
 * before those pointers are used.
 */
#include "CDepartment.h"

#include "CCuratorArray.h"
#include "CRegionArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

CDepartment::CDepartment() {
    ClearData();
}

CDepartment::~CDepartment() = default;

// The link pointers are reset rather than copied, so a copy, including one from Create, stays
// unlinked until InitPointers runs for it.
CDepartment& CDepartment::operator=(const CDepartment& other) {
    m_DepartmentCode = other.m_DepartmentCode;
    m_DepartmentName = other.m_DepartmentName;
    m_RegionCode = other.m_RegionCode;
    m_CuratorCode = other.m_CuratorCode;
    m_Description = other.m_Description;
    m_Region = nullptr;
    m_Curator = nullptr;
    return *this;
}

void CDepartment::ClearData() {
    m_DepartmentCode.Empty();
    m_DepartmentName.Empty();
    m_RegionCode = 0;
    m_CuratorCode = 0;
    m_Description.Empty();
    m_Region = nullptr;
    m_Curator = nullptr;
}

// Joins code and name with a dash, for example "D1 - Main office"; the code is text and is not
// padded.
CString CDepartment::ToString() const {
    CString text;
    text.Format("%s - %s", m_DepartmentCode.GetString(), m_DepartmentName.GetString());
    return text;
}

_smart_ptr_t<CDepartment> CDepartment::Create(const CDepartment& source) {
    _smart_ptr_t<CDepartment> department(new CDepartment);
    *department = source;
    return department;
}

// Reads five consecutive columns from `column` on, and moves the cursor by 5 first so a following
// element reads its own columns whatever happens here. When the code column gives no value, isNull
// is set and the other four fields are skipped.
int CDepartment::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CDepartment::LoadDB");
    const short first = short(column);
    column += 5;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_DepartmentCode);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_DepartmentName);
            Recordset::GetFieldValue(recordset, short(first + 2), m_RegionCode);
            Recordset::GetFieldValue(recordset, short(first + 3), m_CuratorCode);
            Recordset::GetFieldValue(recordset, short(first + 4), m_Description);
        }
    });
}

int CDepartment::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CDepartment::InsertDB");
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO sca_Departments\n"
        "  (DepartmentCode, DepartmentName, RegionCode, CuratorCode, Description)\n"
        "VALUES (?, ?, ?, ?, ?)",
        {m_DepartmentCode, m_DepartmentName, m_RegionCode, m_CuratorCode, m_Description}, comment);
}

// WHERE takes the same code that SET writes, so this rewrites the other four fields of the row
// that already holds this code.
int CDepartment::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CDepartment::UpdateDB");
    return QorDat::Internal::Execute(database,
                                     "UPDATE sca_Departments\n"
                                     "SET DepartmentCode = ?,\n"
                                     "    DepartmentName = ?,\n"
                                     "    RegionCode = ?,\n"
                                     "    CuratorCode = ?,\n"
                                     "    Description = ?\n"
                                     "WHERE (DepartmentCode = ?)",
                                     {m_DepartmentCode, m_DepartmentName, m_RegionCode,
                                      m_CuratorCode, m_Description, m_DepartmentCode},
                                     comment);
}

int CDepartment::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CDepartment::DeleteDB");
    return QorDat::Internal::Execute(database,
                                     "DELETE FROM sca_Departments WHERE (DepartmentCode = ?)",
                                     {m_DepartmentCode}, comment);
}

// Looks up the region first and stops at the first bad link. A missing region returns 0 before the
// curator is looked up, leaving m_Curator as it was. Both pointers come from .get() on the arrays'
// elements, so the department does not own them.
int CDepartment::InitPointers(const CRegionArray& regions, const CCuratorArray& curators,
                              CString* error) {
    CCommentCreater comment(error, "CDepartment::InitPointers");
    m_Region = regions.GetByCode(m_RegionCode).get();
    if (!m_Region) {
        CString text;
        text.Format("Неверная ссылка на регион (%02d) для представительства (%s).",
                    int(m_RegionCode), m_DepartmentName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_Curator = curators.GetByCode(m_CuratorCode).get();
    if (!m_Curator) {
        CString text;
        text.Format("Неверная ссылка на куратора (%02d) для представительства (%s).",
                    int(m_CuratorCode), m_DepartmentName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

// Fields are read in the order operator<< writes them. A framework exception marks the department
// invalid and becomes a scheme exception naming the low 32 bits of the position and the code read
// so far.
CArchive& operator>>(CArchive& archive, CDepartment& department) {
    QorDat::Internal::ReadRecord(
        archive, department.m_IsValid, department.m_ErrorMessage,
        [&] {
            archive >> department.m_DepartmentCode >> department.m_DepartmentName >>
                department.m_RegionCode >> department.m_CuratorCode >> department.m_Description;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format("[%08X]: Ошибка при чтении представительства: '%s'", unsigned(position),
                           department.m_DepartmentCode.GetString());
            return context;
        });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CDepartment& department) {
    return archive << department.GetDepartmentCode() << department.GetDepartmentName()
                   << department.GetRegionCode() << department.GetCuratorCode()
                   << department.GetDescription();
}

}  // namespace SCHEME
