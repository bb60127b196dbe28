// Unstickings and results offered for annulment in the database: their rows, stores and the
// pointers into the register. Statement texts come from code; every value is bound.
#include "AppealRows.h"
#include "CDatabase.h"
#include "CResultAnnihilator.h"
#include "CUnsticker.h"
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
constexpr const char* kUnstickerColumns[] = {
    "REGION", "UnstickID", "HumanTestFK", "OldParticipantFK", "NewParticipantFK",
};
// This order is both the SELECT order and the order LoadResultAnnihilator reads in. Adding, moving
// or dropping a name needs the same change in the reads and in the INSERT.
constexpr const char* kAnnihilatorColumns[] = {
    "AnnihilatorID", "REGION", "Surname", "Name", "SecondName", "DocumentSeries",
    "DocumentNumber", "Description", "SubjectName", "ExamDate", "SubjectCode", "Mark100",
};
// clang-format on
constexpr ColumnLayout kUnstickerLayout = Layout(kUnstickerColumns, 1);
constexpr ColumnLayout kAnnihilatorLayout = Layout(kAnnihilatorColumns, 0);

// The names are joined with ", " for the SELECT, so {"A", "B"} gives "A, B". N is deduced from the
// array, so the list always matches it.
template <size_t N>
CString ColumnList(const char* const (&names)[N]) {
    CString list;
    for (const char* name : names) {
        if (!list.IsEmpty())
            list += ", ";
        list += name;
    }
    return list;
}

}  // namespace

// ---- unstickings ----------------------------------------------------------------------------

CUnsticker& CUnsticker::operator=(const UNSTICKER& values) {
    // Only the stored columns are copied. m_REGION keeps its old target until InitUnsticker looks
    // the region up again.
    m_REGIONCODE = values.REGIONCODE;
    m_UnstickerID = values.UnstickerID;
    m_HumanTestFK = values.HumanTestFK;
    m_OldParticipantFK = values.OldParticipantFK;
    m_NewParticipantFK = values.NewParticipantFK;
    return *this;
}

int CUnsticker::LoadUnsticker(long& column, CRecordset& rs, int& flag, CString* error) {
    CRowReader row(rs, column);
    // Failed returns 0, and Absent returns 1 with no field touched. Only Read goes on to take the
    // five values in kUnstickerColumns order.
    switch (row.Begin(kUnstickerLayout, flag, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            return 1;
        case CRowReader::Read:
            break;
    }
    m_REGIONCODE = row.Long();
    m_UnstickerID = row.Guid();
    m_HumanTestFK = row.Guid();
    m_OldParticipantFK = row.Guid();
    m_NewParticipantFK = row.Guid();
    return 1;
}

int CUnsticker::ReloadUnsticker(CDatabase& database, CString* error) {
    const CGuid id = m_UnstickerID;
    // The row is read into a scratch record, so a failed query or a missing row leaves this record
    // as it was. found notes that the query gave a row.
    CUnsticker read;
    bool found = false;
    if (!ForEachRow(
            database,
            "SELECT " + ColumnList(kUnstickerColumns) +
                " FROM dbo.ac_Unsticks WHERE UnstickID = CAST(? AS uuid)",
            {CDatabaseParam(id.AsText())},
            [&](CRecordset& rs) {
                long column = 0;
                int flag = 0;
                found = true;
                return read.LoadUnsticker(column, rs, flag, error) != 0;
            },
            error))
        return 0;
    if (!found) {
        CString text;
        text.Format("Несклейка %s не найдена.", id.AsText().GetString());
        SetError(error, text);
        return 0;
    }
    // Only once a row has been found is this record reset and given the five values that were
    // read.
    ClearData();
    m_REGIONCODE = read.m_REGIONCODE;
    m_UnstickerID = read.m_UnstickerID;
    m_HumanTestFK = read.m_HumanTestFK;
    m_OldParticipantFK = read.m_OldParticipantFK;
    m_NewParticipantFK = read.m_NewParticipantFK;
    return 1;
}

int CUnsticker::InsertUnsticker(CDatabase& database, CString* error) {
    // A null ID gets a new one, but it is kept in m_UnstickerID only after the insert succeeds, so
    // a failed insert leaves the record unchanged for a retry.
    const CGuid id = m_UnstickerID.IsNull() ? CGuid::New() : m_UnstickerID;
    if (!Execute(
            database,
            "INSERT INTO dbo.ac_Unsticks (REGION, UnstickID, HumanTestFK, OldParticipantFK,"
            " NewParticipantFK) VALUES (?, CAST(? AS uuid), CAST(? AS uuid),"
            " CAST(? AS uuid), CAST(? AS uuid))",
            {CDatabaseParam(m_REGIONCODE), CDatabaseParam(id.AsText()), GuidParam(m_HumanTestFK),
             GuidParam(m_OldParticipantFK), GuidParam(m_NewParticipantFK)},
            error))
        return 0;
    m_UnstickerID = id;
    return 1;
}

int CUnsticker::DeleteUnsticker(CDatabase& database, CString* error) const {
    const std::vector<CDatabaseParam> key = {CDatabaseParam(m_UnstickerID.AsText())};
    long stored = 0;
    if (!ReadLong(database,
                  "SELECT count(*) FROM dbo.ac_Unsticks WHERE UnstickID = CAST(? AS uuid)", key,
                  stored, error))
        return 0;
    // Deleting what is not there must not look done.
    if (stored == 0) {
        CString text;
        text.Format("Несклейка %s не найдена.", m_UnstickerID.AsText().GetString());
        SetError(error, text);
        return 0;
    }
    return Execute(database, "DELETE FROM dbo.ac_Unsticks WHERE UnstickID = CAST(? AS uuid)", key,
                   error);
}

int CUnsticker::InitUnsticker(const RBD::CRegionArray& regions, CString*) {
    // The record holds a raw pointer taken from the region array, so that array must outlive it.
    // The error argument is unused and the result is always 1.
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    return 1;
}

// ---- results offered for annulment ----------------------------------------------------------

int CResultAnnihilator::LoadResultAnnihilator(long& column, CRecordset& rs, int& flag,
                                              CString* error) {
    CRowReader row(rs, column);
    // The three outcomes are the same as in LoadUnsticker. On Read, the twelve values are taken in
    // kAnnihilatorColumns order, ID first.
    switch (row.Begin(kAnnihilatorLayout, flag, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            return 1;
        case CRowReader::Read:
            break;
    }
    m_ID = row.Guid();
    m_REGIONCODE = row.Long();
    m_Surname = row.Text();
    m_Name = row.Text();
    m_SecondName = row.Text();
    m_DocumentSeries = row.Text();
    m_DocumentNumber = row.Text();
    m_Description = row.Text();
    m_SubjectName = row.Text();
    m_ExamDate = row.Text();
    m_SubjectCode = row.Long();
    m_Mark100 = row.Long();
    return 1;
}

int CResultAnnihilator::InitResultAnnihilator(const RBD::CRegionArray& regions, CString*) {
    // As in InitUnsticker, the region pointer is taken from regions and 1 is always returned.
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    return 1;
}

int CResultAnnihilatorArray::LoadResultAnnihilatorArray(CDatabase& database, CString* error) {
    // Rows go into a local vector and replace the array's contents only after every row has
    // loaded, so a failure returns 0 with the old rows kept. ORDER BY RowNumber gives back the
    // order the store wrote, and AnnihilatorID breaks ties.
    std::vector<_smart_ptr_t<CResultAnnihilator>> read;
    if (!ForEachRow(
            database,
            "SELECT " + ColumnList(kAnnihilatorColumns) +
                " FROM dbo.ac_ResultAnnihilators WHERE GroupID = CAST(? AS uuid)"
                " ORDER BY RowNumber, AnnihilatorID",
            {CDatabaseParam(m_ID.AsText())},
            [&](CRecordset& rs) {
                _smart_ptr_t<CResultAnnihilator> row(new CResultAnnihilator());
                long column = 0;
                int flag = 0;
                if (!row->LoadResultAnnihilator(column, rs, flag, error))
                    return false;
                read.push_back(row);
                return true;
            },
            error))
        return 0;
    Clear();
    for (const _smart_ptr_t<CResultAnnihilator>& row : read)
        Add(row);
    return 1;
}

int CResultAnnihilatorArray::StoreResultAnnihilatorArray(CDatabase& database, CString* error) {
    // The group is stored by replacement: all rows with this group ID are deleted, and then every
    // record is inserted again. A null group ID gets a new one, which is kept in m_ID only once
    // all rows are in.
    const CGuid group = m_ID.IsNull() ? CGuid::New() : m_ID;
    if (!Execute(database, "DELETE FROM dbo.ac_ResultAnnihilators WHERE GroupID = CAST(? AS uuid)",
                 {CDatabaseParam(group.AsText())}, error))
        return 0;
    // New identifiers are given out only once every row is stored: a failed store leaves the
    // records as they were for the caller's retry after its rollback.
    std::vector<CGuid> ids;
    long number = 0;
    // RowNumber counts from 1 in array order because ++number is taken before use, so three
    // records get 1, 2 and 3.
    for (const _smart_ptr_t<CResultAnnihilator>& row : *this) {
        const CGuid id = row->m_ID.IsNull() ? CGuid::New() : row->m_ID;
        if (!Execute(database,
                     "INSERT INTO dbo.ac_ResultAnnihilators (AnnihilatorID, GroupID, RowNumber,"
                     " REGION, Surname, Name, SecondName, DocumentSeries, DocumentNumber,"
                     " Description, SubjectName, ExamDate, SubjectCode, Mark100)"
                     " VALUES (CAST(? AS uuid), CAST(? AS uuid), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                     " ?)",
                     {CDatabaseParam(id.AsText()), CDatabaseParam(group.AsText()),
                      CDatabaseParam(++number), CDatabaseParam(row->m_REGIONCODE),
                      CDatabaseParam(row->m_Surname), CDatabaseParam(row->m_Name),
                      CDatabaseParam(row->m_SecondName), CDatabaseParam(row->m_DocumentSeries),
                      CDatabaseParam(row->m_DocumentNumber), CDatabaseParam(row->m_Description),
                      CDatabaseParam(row->m_SubjectName), CDatabaseParam(row->m_ExamDate),
                      CDatabaseParam(row->m_SubjectCode), CDatabaseParam(row->m_Mark100)},
                     error))
            return 0;
        ids.push_back(id);
    }
    m_ID = group;
    // ids was filled in the order this loop walks the array, so each record gets the ID it was
    // stored under.
    size_t i = 0;
    for (const _smart_ptr_t<CResultAnnihilator>& row : *this)
        row->m_ID = ids[i++];
    return 1;
}

int CResultAnnihilatorArray::InitResultAnnihilatorArray(const RBD::CRegionArray& regions,
                                                        CString* error) {
    // The loop stops at the first record that fails. InitResultAnnihilator always returns 1, so in
    // practice every record gets its region.
    for (const _smart_ptr_t<CResultAnnihilator>& row : *this)
        if (!row->InitResultAnnihilator(regions, error))
            return 0;
    return 1;
}
