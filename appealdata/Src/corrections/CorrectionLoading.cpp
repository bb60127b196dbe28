// Corrections from the database: the correction's row with its participant, its appendices and
// their content, the pointers into the register. Statement texts come from code; every value is
// bound.
#include "AppealRows.h"
#include "CCorrection.h"
#include "CDatabase.h"
#include "CSchool.h"
#include "ParticipantQueries.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"

using QorUseLoad::ColumnLayout;
using QorUseLoad::CRowReader;
using QorUseLoad::Execute;
using QorUseLoad::ForEachRow;
using QorUseLoad::Layout;
using QorUseLoad::ReadLong;
using namespace QorAC::Internal;

namespace {

// clang-format off
constexpr const char* kCorrectionColumns[] = {
    "REGION", "CorrectionID", "ParticipantFK",
    "OldSurname", "OldName", "OldSecondName", "OldDocumentSeries", "OldDocumentNumber",
    "OldDocumentTypeCode", "OldSexCode", "OldClass", "OldBirthDay", "OldSchoolFK",
    "NewSurname", "NewName", "NewSecondName", "NewDocumentSeries", "NewDocumentNumber",
    "NewDocumentTypeCode", "NewSexCode", "NewClass", "NewBirthDay", "NewSchoolFK",
    "CorrectionCondition", "CorrectionComment", "ObjectType",
};
// clang-format on
constexpr ColumnLayout kCorrectionLayout = Layout(kCorrectionColumns, 1);

// A personal-data correction keeps its files in the table of object type 5.
const char kAppendixTable[] = "ac_PersonCorrectionAppendixes";

// Lists every correction column with the c. prefix, in the order of kCorrectionColumns, e.g.
// "c.REGION, c.CorrectionID, ...". LoadCorrection reads the columns by position in that same
// order, and the prefix matches the alias in ReloadCorrection's query.
CString CorrectionSelectList() {
    CString list;
    for (const char* name : kCorrectionColumns) {
        if (!list.IsEmpty())
            list += ", ";
        list += "c.";
        list += name;
    }
    return list;
}

// format must hold a single %s, which receives the identifier as CGuid prints it.
CString NotFoundText(const char* format, const CGuid& id) {
    CString text;
    text.Format(format, id.AsText().GetString());
    return text;
}

}  // namespace

// ---- the correction -------------------------------------------------------------------------

int CCorrection::LoadCorrection(long& column, CRecordset& rs, int& flag, CString* error) {
    // The reader starts at column, and the caller later passes the same column on to read the
    // participant's columns that follow in the select list. A failed start returns 0; an absent
    // row returns 1 without touching any field.
    CRowReader row(rs, column);
    switch (row.Begin(kCorrectionLayout, flag, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            return 1;
        case CRowReader::Read:
            break;
    }
    // Fields are read strictly in the order of kCorrectionColumns, 26 in all, so adding or moving
    // a column means changing both in the same place. The last column, ObjectType, is stored in
    // m_Identity.
    m_REGIONCODE = row.Long();
    m_CorrectionID = row.Guid();
    m_ParticipantFK = row.Guid();
    m_OldSurname = row.Text();
    m_OldName = row.Text();
    m_OldSecondName = row.Text();
    m_OldDocumentSeries = row.Text();
    m_OldDocumentNumber = row.Text();
    m_OldDocumentTypeCode = row.Long();
    m_OldSexCode = row.Long();
    m_OldClass = row.Text();
    m_OldBirthDay = row.Text();
    m_OldSchoolFK = row.Guid();
    m_NewSurname = row.Text();
    m_NewName = row.Text();
    m_NewSecondName = row.Text();
    m_NewDocumentSeries = row.Text();
    m_NewDocumentNumber = row.Text();
    m_NewDocumentTypeCode = row.Long();
    m_NewSexCode = row.Long();
    m_NewClass = row.Text();
    m_NewBirthDay = row.Text();
    m_NewSchoolFK = row.Guid();
    m_ConditionCode = row.Long();
    m_CorrectionComment = row.Text();
    m_Identity = row.Long();
    return 1;
}

// Reloads the row, its participant and its appendix list by identifier. The identifier is copied
// first because ClearData inside the row callback resets m_CorrectionID.
int CCorrection::ReloadCorrection(CDatabase& database, CString* error) {
    const CGuid id = m_CorrectionID;
    bool found = false;
    // The LEFT JOIN, matched on both identifier and region, still returns the correction when no
    // participant matches; the participant's columns then come back empty.
    const int ok = ForEachRow(
        database,
        "SELECT " + CorrectionSelectList() + ",\n " + QorUseLoad::ParticipantSelectList("p") +
            "\n FROM dbo.ac_Corrections AS c"
            "\n LEFT JOIN dbo.rbd_Participants AS p ON p.ParticipantID = c.ParticipantFK"
            " AND p.REGION = c.REGION"
            "\n WHERE c.CorrectionID = CAST(? AS uuid)",
        {CDatabaseParam(id.AsText())},
        [&](CRecordset& rs) {
            // Fresh appendices, so copies made before keep the old ones.
            ClearData();
            found = true;
            long column = 0;
            int flag = 0;
            if (!LoadCorrection(column, rs, flag, error))
                return false;
            _smart_ptr_t<CParticipant> participant(new CParticipant());
            int absent = 0;
            if (!participant->LoadParticipant(column, rs, absent, error, 1))
                return false;
            // When LoadParticipant reports the participant absent, m_Participant stays empty
            // instead of holding a blank participant.
            m_Participant = absent ? _smart_ptr_t<CParticipant>() : participant;
            return true;
        },
        error);
    if (!ok)
        return 0;
    // Getting no row at all is an error, not an empty success.
    if (!found) {
        m_CorrectionID = id;
        SetError(error, "Коррекция не найдена.");
        return 0;
    }
    // The participant is reloaded before the appendices are loaded; the appendix query binds the
    // identifier that LoadCorrection has just set.
    if (m_Participant && !m_Participant->ReloadParticipant(database, error))
        return 0;
    return m_Appendixes->LoadCorrectionAppendixData(database, error);
}

// Resolves the codes and keys loaded from the row into pointers within scheme and regions; the
// correction owns none of these raw pointers. It stops at the first participant or appendix that
// fails and returns 0, leaving the pointers set so far in place.
int CCorrection::InitCorrection(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                                CString* error) {
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    // A null school key leaves both school and area null; otherwise the school is looked up in the
    // correction's own region and the area comes from the school. The old and new region are
    // always the correction's region.
    const auto place = [&](const CGuid& schoolId, const RBD::CSchool*& school,
                           const RBD::CArea*& area, const RBD::CRegion*& region) {
        school =
            schoolId.IsNull() ? nullptr : regions.GetSchool2(m_REGIONCODE, schoolId.AsText()).get();
        area = school ? school->GetArea() : nullptr;
        region = m_REGION;
    };
    place(m_OldSchoolFK, m_OldSchool, m_OldArea, m_OldRegion);
    place(m_NewSchoolFK, m_NewSchool, m_NewArea, m_NewRegion);
    const CEnum& conditions = CorrectionConditionTexts();
    // A code missing from its table resolves to null rather than to a lookup result.
    m_Condition = conditions.Exists(m_ConditionCode) ? conditions.ByCode(m_ConditionCode) : nullptr;
    const CEnum& sexes = ParticipantSexTexts();
    m_OldSex = sexes.Exists(m_OldSexCode) ? sexes.ByCode(m_OldSexCode) : nullptr;
    m_NewSex = sexes.Exists(m_NewSexCode) ? sexes.ByCode(m_NewSexCode) : nullptr;
    if (m_Participant && !m_Participant->InitParticipant(scheme, regions, error))
        return 0;
    for (const _smart_ptr_t<CCorrectionAppendix>& appendix : *m_Appendixes)
        if (!appendix->InitPointers(*this, scheme, regions, error))
            return 0;
    return 1;
}

// ---- appendices -----------------------------------------------------------------------------

CCorrectionAppendix& CCorrectionAppendix::operator=(const CORRECTIONAPPENDIX& other) {
    // Copies only the five row fields; appendix content and resolved pointers keep their values.
    m_REGIONCODE = other.REGIONCODE;
    m_CorrectionAppendixID = other.CorrectionAppendixID;
    m_CorrectionFK = other.CorrectionFK;
    m_FileName = other.FileName;
    m_AppendixComment = other.AppendixComment;
    return *this;
}

int CCorrectionAppendix::InitPointers(const CCorrection& correction, const SCHEME::CScheme&,
                                      const RBD::CRegionArray& regions, CString*) {
    m_Correction = &correction;
    // The base keeps a changeable owner for the dialogs that attach files to it.
    SetObjectAppendixCorrection(const_cast<CCorrection*>(&correction));
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    return 1;
}

// The file name is checked before anything reaches the database. A null identifier gets a new one,
// stored in the member only after the insert succeeds, so a failed insert leaves it null and a
// retry draws another. Only the table name is formatted into the statement; every value is bound.
int CCorrectionAppendix::InsertDB(CDatabase& database, CString* error) {
    if (!CheckFileName(m_FileName, error))
        return 0;
    const CGuid id = m_CorrectionAppendixID.IsNull() ? CGuid::New() : m_CorrectionAppendixID;
    const CDatabaseParam content = ContentParam(m_AppendixData);
    CString sql;
    sql.Format(
        "INSERT INTO dbo.%s (REGION, CorrectionAppendixID, CorrectionFK, FileName,"
        " AppendixComment, FileData) VALUES (?, CAST(? AS uuid), CAST(? AS uuid), ?, ?, ?)",
        kAppendixTable);
    if (!Execute(database, sql,
                 {CDatabaseParam(m_REGIONCODE), CDatabaseParam(id.AsText()),
                  CDatabaseParam(m_CorrectionFK.AsText()), CDatabaseParam(m_FileName),
                  CDatabaseParam(m_AppendixComment), content},
                 error))
        return 0;
    m_CorrectionAppendixID = id;
    return 1;
}

// Counts the rows with this identifier first, so a missing row gives an error that names the
// identifier; otherwise the result of the delete is returned.
int CCorrectionAppendix::DeleteDB(CDatabase& database, CString* error) const {
    CString count, remove;
    count.Format("SELECT count(*) FROM dbo.%s WHERE CorrectionAppendixID = CAST(? AS uuid)",
                 kAppendixTable);
    remove.Format("DELETE FROM dbo.%s WHERE CorrectionAppendixID = CAST(? AS uuid)",
                  kAppendixTable);
    const std::vector<CDatabaseParam> key = {CDatabaseParam(m_CorrectionAppendixID.AsText())};
    long stored = 0;
    if (!ReadLong(database, count, key, stored, error))
        return 0;
    // Deleting what is not there must not look done.
    if (stored == 0) {
        SetError(error, NotFoundText("Приложение %s не найдено.", m_CorrectionAppendixID));
        return 0;
    }
    return Execute(database, remove, key, error);
}

// Loads the stored content of this appendix by object type and identifier; m_AppendixData is
// replaced by a new CData only when the load succeeds.
int CCorrectionAppendix::LoadData(CDatabase& database, CString* error) {
    CAppendixRecordset rs(&database);
    if (!rs.Load(ObjectType::PersonCorrection, m_CorrectionAppendixID.AsText(), error))
        return 0;
    m_AppendixData = _smart_ptr_t<CData>(new CData(rs.m_Data));
    return 1;
}

// Writes only FileData, after the same existence check as DeleteDB.
int CCorrectionAppendix::SaveData(CDatabase& database, CString* error) const {
    CString count, update;
    count.Format("SELECT count(*) FROM dbo.%s WHERE CorrectionAppendixID = CAST(? AS uuid)",
                 kAppendixTable);
    update.Format("UPDATE dbo.%s SET FileData = ? WHERE CorrectionAppendixID = CAST(? AS uuid)",
                  kAppendixTable);
    long stored = 0;
    if (!ReadLong(database, count, {CDatabaseParam(m_CorrectionAppendixID.AsText())}, stored,
                  error))
        return 0;
    // Content for a row that is not there must not look stored.
    if (stored == 0) {
        SetError(error, NotFoundText("Приложение %s не найдено.", m_CorrectionAppendixID));
        return 0;
    }
    return Execute(database, update,
                   {ContentParam(m_AppendixData), CDatabaseParam(m_CorrectionAppendixID.AsText())},
                   error);
}

// Builds the target from folder, using forward slashes and one separator before the file name:
// folder "C:\out" and file "a.pdf" give "C:/out/a.pdf", while an empty folder gives just "a.pdf".
// path is set only after the file is saved.
int CCorrectionAppendix::SaveData(const CString& folder, CString& path, CString* error) const {
    if (!CheckFileName(m_FileName, error))
        return 0;
    CString target = folder;
    target.Replace('\\', '/');
    if (!target.IsEmpty() && target[target.GetLength() - 1] != '/')
        target += '/';
    target += m_FileName;
    if (!SaveFile(target, error))
        return 0;
    path = target;
    return 1;
}

// A linear search that skips empty entries and needs both region and identifier to match; an empty
// pointer means no entry matched.
_smart_ptr_t<CCorrectionAppendix> CCorrectionAppendixArray::GetByID(const long& region,
                                                                    const CGuid& id) const {
    for (const _smart_ptr_t<CCorrectionAppendix>& appendix : *this)
        if (appendix && appendix->GetREGIONCODE() == region &&
            appendix->GetCorrectionAppendixID() == id)
            return appendix;
    return _smart_ptr_t<CCorrectionAppendix>();
}

// Loads only the row fields of the owning correction's appendices, not their content, which
// LoadData fetches. Rows go into a local array first, so a failed query leaves the current list
// unchanged. The ORDER BY ends with the identifier, so ties sort the same way each time.
int CCorrectionAppendixData::LoadCorrectionAppendixData(CDatabase& database, CString* error) {
    CCorrectionAppendixArray loaded;
    CString sql;
    sql.Format(
        "SELECT REGION, CorrectionAppendixID, CorrectionFK, FileName, AppendixComment"
        " FROM dbo.%s WHERE CorrectionFK = CAST(? AS uuid)"
        " ORDER BY CreateTime, FileName, CorrectionAppendixID",
        kAppendixTable);
    const int ok = ForEachRow(
        database, sql, {CDatabaseParam(m_Correction.GetCorrectionID().AsText())},
        [&](CRecordset& rs) {
            long column = 0;
            CRowReader row(rs, column);
            _smart_ptr_t<CCorrectionAppendix> appendix(new CCorrectionAppendix());
            appendix->SetREGIONCODE(row.Long());
            appendix->SetCorrectionAppendixID(row.Guid());
            appendix->SetCorrectionFK(row.Guid());
            appendix->SetFileName(row.Text());
            appendix->SetAppendixComment(row.Text());
            loaded.Add(appendix);
            return true;
        },
        error);
    if (!ok)
        return 0;
    CCorrectionAppendixArray::operator=(loaded);
    return 1;
}
