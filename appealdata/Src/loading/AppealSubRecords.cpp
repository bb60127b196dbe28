// The sub-records of an appeal in the database: tasks, variant, mark change, printed sheets,
// decision, experts and appendices.
#include <cstring>
#include <utility>
#include <vector>

#include "AppealRows.h"
#include "CAppeal.h"
#include "CDatabase.h"
#include "CExamArray.h"
#include "CScheme.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"

using QorUseLoad::ColumnLayout;
using QorUseLoad::CRowReader;
using QorUseLoad::Execute;
using QorUseLoad::ForEachRow;
using QorUseLoad::Layout;
using namespace QorAC::Internal;

namespace {

// clang-format off
constexpr const char* kTaskColumns[] = {
    "REGION", "AppealTaskID", "AppealFK", "TaskTypeCode", "TaskNumber", "OldValue", "NewValue",
};
// clang-format on
constexpr ColumnLayout kTaskLayout = Layout(kTaskColumns, 1);
// Reads the decision columns that AppealQuery selects under the alias d, in the order of
// kDecisionColumns.
constexpr ColumnLayout kDecisionLayout = Layout(kDecisionColumns, 0);

// A change keyed by a record's identifier that reaches no row: the record went meanwhile.
constexpr const char* kTaskGone = "Задание апелляции удалено другой станцией.";
constexpr const char* kDecisionGone = "Решение комиссии удалено другой станцией.";
constexpr const char* kAppendixGone = "Приложение удалено другой станцией.";

}  // namespace

// ---- tasks ----------------------------------------------------------------------------------

int CAppealTask::LoadAppealTask(long& column, CRecordset& rs, int& flag, CString* error,
                                bool check) {
    // Reads the task's seven columns from the running offset. check is passed on to Begin, and the
    // batch loader sets it only for the first row of its statement.
    CRowReader row(rs, column);
    switch (row.Begin(kTaskLayout, flag, error, check)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            return 1;
        case CRowReader::Read:
            break;
    }
    m_REGIONCODE = row.Long();
    m_AppealTaskID = row.Guid();
    m_AppealFK = row.Guid();
    m_TaskTypeCode = row.Long();
    m_TaskNumber = row.Long();
    m_OldValue = row.Text();
    m_NewValue = row.Text();
    return 1;
}

// Keeps a pointer to the owning appeal and resolves the region; the scheme is not used.
int CAppealTask::InitAppealTask(const CAppeal& appeal, const SCHEME::CScheme&,
                                const RBD::CRegionArray& regions, CString*) {
    m_Appeal = &appeal;
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    return 1;
}

// The task's own identifier and its appeal key are bound as uuid text. The row is inserted with
// the identifier the task already holds; none is made here.
int CAppealTask::InsertAppealTask(CDatabase& database, CString* error) const {
    return Execute(
        database,
        "INSERT INTO dbo.ac_AppealTasks (REGION, AppealTaskID, AppealFK, TaskTypeCode,"
        " TaskNumber, OldValue, NewValue) VALUES (?, CAST(? AS uuid), CAST(? AS uuid),"
        " ?, ?, ?, ?)",
        {CDatabaseParam(m_REGIONCODE), CDatabaseParam(m_AppealTaskID.AsText()),
         CDatabaseParam(m_AppealFK.AsText()), CDatabaseParam(m_TaskTypeCode),
         CDatabaseParam(m_TaskNumber), CDatabaseParam(m_OldValue), CDatabaseParam(m_NewValue)},
        error);
}

// Only the type, number and both values change. The task is found by its identifier alone, and
// kTaskGone is reported when no row matches.
int CAppealTask::UpdateAppealTask(CDatabase& database, CString* error) const {
    return QorUseLoad::ExecuteChange(
        database,
        "UPDATE dbo.ac_AppealTasks SET TaskTypeCode = ?, TaskNumber = ?, OldValue = ?,"
        " NewValue = ? WHERE AppealTaskID = CAST(? AS uuid)",
        {CDatabaseParam(m_TaskTypeCode), CDatabaseParam(m_TaskNumber), CDatabaseParam(m_OldValue),
         CDatabaseParam(m_NewValue), CDatabaseParam(m_AppealTaskID.AsText())},
        kTaskGone, error);
}

int CAppealTask::DeleteAppealTask(CDatabase& database, CString* error) const {
    return QorUseLoad::ExecuteChange(
        database, "DELETE FROM dbo.ac_AppealTasks WHERE AppealTaskID = CAST(? AS uuid)",
        {CDatabaseParam(m_AppealTaskID.AsText())}, kTaskGone, error);
}

// The single-list form runs the batch statement with this list alone.
int CAppealTaskData::LoadAppealTaskData(CDatabase& database, CString* error) {
    return LoadAppealTaskData(std::vector<CAppealTaskData*>{this}, database, error);
}

int CAppealTaskData::LoadAppealTaskData(const std::vector<CAppealTaskData*>& lists,
                                        CDatabase& database, CString* error) {
    // Each list takes its tasks only when every row was read.
    std::vector<CAppealTaskArray> loaded(lists.size());
    // Each appeal's key maps to its own fresh array. If two lists carry the same appeal,
    // ForEachAppealRow keeps only the first mapping, so the second list ends up empty.
    std::vector<std::pair<CGuid, CAppealTaskArray*>> records;
    for (size_t i = 0; i < lists.size(); ++i)
        records.emplace_back(lists[i]->m_Appeal.GetAppealID(), &loaded[i]);
    // Only the first row read passes check as true to LoadAppealTask.
    bool first = true;
    // AppealFK appears twice: the first copy is the key ForEachAppealRow consumes, and the second
    // is the task layout's own column. Within each appeal, rows come sorted by type and then
    // number.
    const int ok = ForEachAppealRow(
        database,
        "SELECT AppealFK, REGION, AppealTaskID, AppealFK, TaskTypeCode, TaskNumber, OldValue,"
        " NewValue FROM dbo.ac_AppealTasks WHERE AppealFK = ANY(CAST(? AS uuid[]))"
        " ORDER BY AppealFK, TaskTypeCode, TaskNumber",
        records,
        [&](CAppealTaskArray& tasks, CRecordset& rs, long& column) {
            _smart_ptr_t<CAppealTask> task(new CAppealTask());
            int flag = 0;
            if (!task->LoadAppealTask(column, rs, flag, error, first))
                return false;
            first = false;
            tasks.Add(task);
            return true;
        },
        error);
    if (!ok)
        return 0;
    // Lists are replaced only after every row was read, so a failure leaves them as they were.
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i]->CAppealTaskArray::operator=(loaded[i]);
    return 1;
}

int CAppealTaskData::InitAppealTaskData(const SCHEME::CScheme& scheme,
                                        const RBD::CRegionArray& regions, CString* error) {
    // Stops at the first task that fails.
    for (const _smart_ptr_t<CAppealTask>& task : *this)
        if (!task->InitAppealTask(m_Appeal, scheme, regions, error))
            return 0;
    return 1;
}

// ---- variant --------------------------------------------------------------------------------

int CAppealVariantData::LoadAppealVariantData(CDatabase& database, CString* error) {
    return LoadAppealVariantData(std::vector<CAppealVariantData*>{this}, database, error);
}

int CAppealVariantData::LoadAppealVariantData(const std::vector<CAppealVariantData*>& variants,
                                              CDatabase& database, CString* error) {
    // Each variant is cleared before the query, so an appeal without a row ends up empty, and
    // every variant is empty if the query fails. With several rows for one appeal, each later row
    // overwrites the earlier one, in no set order.
    std::vector<std::pair<CGuid, CAppealVariantData*>> records;
    for (CAppealVariantData* variant : variants) {
        variant->ClearAppealVariantData();
        records.emplace_back(variant->m_Appeal.GetAppealID(), variant);
    }
    return ForEachAppealRow(
        database,
        "SELECT AppealFK, REGION, AppealVariantID, OldVariantCode, NewVariantCode"
        " FROM dbo.ac_AppealVariants WHERE AppealFK = ANY(CAST(? AS uuid[]))",
        records,
        [&](CAppealVariantData& variant, CRecordset& rs, long& column) {
            CRowReader row(rs, column);
            variant.m_REGIONCODE = row.Long();
            variant.m_AppealVariantID = row.Guid();
            variant.m_OldVariantCode = row.Long();
            variant.m_NewVariantCode = row.Long();
            return true;
        },
        error);
}

int CAppealVariantData::InitAppealVariantData(const SCHEME::CScheme&,
                                              const RBD::CRegionArray& regions, CString*) {
    // Only the region is resolved; the scheme is not used.
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    return 1;
}

int CAppealVariantData::InsertAppealVariantData(CDatabase& database, CString* error) const {
    // One variant change per appeal: a new one replaces the former.
    const CString appeal = m_Appeal.GetAppealID().AsText();
    // A new identifier is made when the variant has none. The appeal's former rows are deleted
    // first, and a failed delete stops the insert.
    const CString id =
        m_AppealVariantID.IsNull() ? CGuid::New().AsText() : m_AppealVariantID.AsText();
    return DeleteAppealVariantData(database, error) &&
           Execute(database,
                   "INSERT INTO dbo.ac_AppealVariants (REGION, AppealVariantID, AppealFK,"
                   " OldVariantCode, NewVariantCode) VALUES (?, CAST(? AS uuid), CAST(? AS uuid),"
                   " ?, ?)",
                   {CDatabaseParam(m_REGIONCODE), CDatabaseParam(id), CDatabaseParam(appeal),
                    CDatabaseParam(m_OldVariantCode), CDatabaseParam(m_NewVariantCode)},
                   error);
}

int CAppealVariantData::DeleteAppealVariantData(CDatabase& database, CString* error) const {
    // Removes every variant row of the appeal. Unlike the single-record changes, it is given no
    // gone text.
    return Execute(database, "DELETE FROM dbo.ac_AppealVariants WHERE AppealFK = CAST(? AS uuid)",
                   {CDatabaseParam(m_Appeal.GetAppealID().AsText())}, error);
}

// ---- mark change ----------------------------------------------------------------------------

CAppealChangesRS::CAppealChangesRS(CDatabase* database) : CRecordset(database) {}

CAppealChangesRS::~CAppealChangesRS() = default;

int CAppealChangesRS::Load(const CGuid& appealId, CAppealChanges& changes, CString* error) {
    // One appeal's changes go through the batch form with a single key.
    return Load({{appealId, &changes}}, error);
}

int CAppealChangesRS::Load(const std::vector<std::pair<CGuid, CAppealChanges*>>& changes,
                           CString* error) {
    // Records are cleared before the connection check, so a missing connection also leaves them
    // empty.
    for (const auto& record : changes)
        record.second->Clear();
    if (!GetDatabase()) {
        SetError(error, "Нет соединения с базой данных.");
        return 0;
    }
    // AppealID is selected twice: once as the batch key and once as the record's own column.
    return ForEachAppealRow(
        *GetDatabase(),
        "SELECT AppealID, REGION, AppealID, OldPrimaryMark, OldMark100, OldMark5, NewPrimaryMark,"
        " NewMark100, NewMark5, TasksInfo, CreateDate, UpdateDate, ProcessDate"
        " FROM dbo.ac_AppealChanges WHERE AppealID = ANY(CAST(? AS uuid[]))",
        changes,
        [&](CAppealChanges& change, CRecordset& rs, long& column) {
            CRowReader row(rs, column);
            change.m_RegionCode = row.Long();
            change.m_AppealID = row.Guid();
            change.m_OldPrimaryMark = row.Long();
            change.m_OldMark100 = row.Long();
            change.m_OldMark5 = row.Long();
            change.m_NewPrimaryMark = row.Long();
            change.m_NewMark100 = row.Long();
            change.m_NewMark5 = row.Long();
            CDBVariant info;
            // TasksInfo is binary, so it is read directly from the recordset at the shared offset.
            // The offset is advanced by hand so the reader's next TimeStamp lands on CreateDate.
            rs.GetFieldValue(static_cast<short>(column++), info);
            // Four little-endian bytes per task.
            for (size_t i = 0; i + 4 <= info.m_binary.size(); i += 4) {
                const uint32_t v =
                    uint32_t(info.m_binary[i]) | uint32_t(info.m_binary[i + 1]) << 8 |
                    uint32_t(info.m_binary[i + 2]) << 16 | uint32_t(info.m_binary[i + 3]) << 24;
                change.m_TasksInfo.push_back(static_cast<int32_t>(v));
            }
            // The three dates are kept as text with the time; a NULL one becomes an empty string.
            change.m_CreateDate = ToText(row.TimeStamp(), true);
            change.m_UpdateDate = ToText(row.TimeStamp(), true);
            change.m_ProcessDate = ToText(row.TimeStamp(), true);
            return true;
        },
        error);
}

// ---- printed sheets -------------------------------------------------------------------------

int CAppealBarcodeData::LoadAppealBarcodeData(CDatabase& database, CString* error) {
    return LoadAppealBarcodeData(std::vector<CAppealBarcodeData*>{this}, database, error);
}

int CAppealBarcodeData::LoadAppealBarcodeData(const std::vector<CAppealBarcodeData*>& barcodes,
                                              CDatabase& database, CString* error) {
    std::vector<std::pair<CGuid, CAppealBarcodeData*>> records;
    for (CAppealBarcodeData* data : barcodes) {
        // Sheets are cleared before the query. Rows are sorted by sheet type within each appeal,
        // and a later row of the same type overwrites the earlier one.
        data->ClearAppealBarcodeData();
        records.emplace_back(data->m_Appeal.GetAppealID(), data);
    }
    return ForEachAppealRow(
        database,
        "SELECT AppealID, REGION, AppealBarcodeID, SheetType, Barcode, FileName, IsEmpty"
        " FROM dbo.ac_AppealBarcodes WHERE AppealID = ANY(CAST(? AS uuid[]))"
        " ORDER BY AppealID, SheetType",
        records,
        [&](CAppealBarcodeData& data, CRecordset& rs, long& column) {
            CRowReader row(rs, column);
            data.m_REGIONCODE = row.Long();
            data.m_AppealBarcodeID = row.Guid();
            // The type is read before it is checked, so the offset moves past it either way; the
            // barcode, file name and empty flag follow.
            const long type = row.Long();
            // Sheet types 1 to 5: AB, C, R, D, RO.
            _smart_ptr_t<CAppealSheet>* sheets[] = {&data.m_Barcode_AB, &data.m_Barcode_C,
                                                    &data.m_Barcode_R, &data.m_Barcode_D,
                                                    &data.m_Barcode_RO};
            // A type outside 1 to 5 is passed over without error and fills no sheet.
            if (type < 1 || type > 5)
                return true;
            // Type n fills the nth pointer of the array, so type 3 fills m_Barcode_R.
            CAppealSheet& sheet = **sheets[type - 1];
            sheet.SetBarcode(row.Text());
            sheet.SetSheetFile(row.Text());
            sheet.SetIsEmpty(row.Int());
            return true;
        },
        error);
}

// ---- decision -------------------------------------------------------------------------------

int CAppealDecisionData::LoadAppealDecisionData(long& column, CRecordset& rs, int& flag,
                                                CString* error) {
    // Reads from the chained appeal row. When the joined decision is absent, the data is cleared,
    // so a reloaded appeal without a decision keeps none from before.
    CRowReader row(rs, column);
    switch (row.Begin(kDecisionLayout, flag, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            ClearAppealDecisionData();
            return 1;
        case CRowReader::Read:
            break;
    }
    m_DecisionID = row.Guid();
    m_REGIONCODE = row.Long();
    // m_AppealDecisionID takes the decision's AppealID column.
    m_AppealDecisionID = row.Guid();
    m_SheetFK_R = row.Guid();
    m_ExamID = row.Long();
    m_ParticipantFK = row.Guid();
    m_IsDeleted = row.Int();
    m_DecisionNumber = row.Text();
    m_DecisionDate = ToDate(row.TimeStamp());
    m_Responsible = row.Text();
    m_ExpectedTestID = row.Guid();
    return 1;
}

int CAppealDecisionData::InitAppealDecisionData(const SCHEME::CScheme& scheme,
                                                const RBD::CRegionArray& regions, CString*) {
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    // The exam is looked up only when the scheme has an exam list; otherwise it is null.
    m_Exam = scheme.GetExams() ? scheme.GetExams()->GetByID(m_ExamID).get() : nullptr;
    return 1;
}

int CAppealDecisionData::InsertAppealDecisionData(CDatabase& database, CString* error) {
    // Missing identifiers are filled in: a new decision key, and the owning appeal's key when none
    // is held. The members take these values only after the insert succeeds.
    const CString id = m_DecisionID.IsNull() ? CGuid::New().AsText() : m_DecisionID.AsText();
    const CString appeal =
        m_AppealDecisionID.IsNull() ? m_Appeal.GetAppealID().AsText() : m_AppealDecisionID.AsText();
    // Empty sheet and expected-test keys are bound as NULL through GuidParam, and a zero or
    // invalid date through DateParam. The participant key is always bound as text.
    if (!Execute(database,
                 "INSERT INTO dbo.ac_AppealDecisions (DecisionID, REGION, AppealID, SheetFK_R,"
                 " ExamID, ParticipantFK, IsDeleted, DecisionNumber, DecisionDate, Responsible,"
                 " ExpectedTestID) VALUES (CAST(? AS uuid), ?, CAST(? AS uuid), CAST(? AS uuid),"
                 " ?, CAST(? AS uuid), ?, ?, ?, ?, CAST(? AS uuid))",
                 {CDatabaseParam(id), CDatabaseParam(m_REGIONCODE), CDatabaseParam(appeal),
                  GuidParam(m_SheetFK_R), CDatabaseParam(m_ExamID),
                  CDatabaseParam(m_ParticipantFK.AsText()), CDatabaseParam(m_IsDeleted),
                  CDatabaseParam(m_DecisionNumber), DateParam(m_DecisionDate),
                  CDatabaseParam(m_Responsible), GuidParam(m_ExpectedTestID)},
                 error))
        return 0;
    m_DecisionID = id;
    m_AppealDecisionID = appeal;
    return 1;
}

// Only the deleted flag, number, date, responsible person and expected test change. The decision
// is found by its key alone.
int CAppealDecisionData::UpdateAppealDecisionData(CDatabase& database, CString* error) const {
    return QorUseLoad::ExecuteChange(
        database,
        "UPDATE dbo.ac_AppealDecisions SET IsDeleted = ?, DecisionNumber = ?,"
        " DecisionDate = ?, Responsible = ?, ExpectedTestID = CAST(? AS uuid)"
        " WHERE DecisionID = CAST(? AS uuid)",
        {CDatabaseParam(m_IsDeleted), CDatabaseParam(m_DecisionNumber), DateParam(m_DecisionDate),
         CDatabaseParam(m_Responsible), GuidParam(m_ExpectedTestID),
         CDatabaseParam(m_DecisionID.AsText())},
        kDecisionGone, error);
}

// Deletes the row outright by key, with kDecisionGone when none matches.
int CAppealDecisionData::DeleteAppealDecisionData(CDatabase& database, CString* error) const {
    return QorUseLoad::ExecuteChange(
        database, "DELETE FROM dbo.ac_AppealDecisions WHERE DecisionID = CAST(? AS uuid)",
        {CDatabaseParam(m_DecisionID.AsText())}, kDecisionGone, error);
}

// ---- experts --------------------------------------------------------------------------------

int CAppealExpertArray::LoadAppealExpertArray(const CGuid& appealId, CDatabase& database,
                                              CString* error) {
    // Experts are gathered locally and moved into this array only when the whole read succeeds.
    // They come sorted by name and then identifier, and the decision date is kept as date text
    // without the time.
    CAppealExpertArray loaded;
    const int ok = ForEachRow(
        database,
        "SELECT REGION, AppealID, ExpertName, ExpertID, DecisionNumber, DecisionDate"
        " FROM dbo.ac_AppealExperts WHERE AppealID = CAST(? AS uuid)"
        " ORDER BY ExpertName, ExpertID",
        {CDatabaseParam(appealId.AsText())},
        [&](CRecordset& rs) {
            long column = 0;
            CRowReader row(rs, column);
            _smart_ptr_t<CAppealExpert> expert(new CAppealExpert());
            expert->m_Region = row.Long();
            expert->m_AppealID = row.Guid();
            expert->m_ExpertName = row.Text();
            expert->m_ExpertID = row.Guid();
            expert->m_DecisionNumber = row.Text();
            expert->m_DecisionDate = ToText(row.TimeStamp(), false);
            loaded.Add(expert);
            return true;
        },
        error);
    if (!ok)
        return 0;
    *this = std::move(loaded);
    return 1;
}

// ---- appendices -----------------------------------------------------------------------------

int CAppealAppendix::InitAppealAppendix(CAppeal& appeal, const SCHEME::CScheme&,
                                        const RBD::CRegionArray& regions, CString*) {
    // Both links are set to the same appeal, then the region is resolved.
    SetAppeal(&appeal);
    SetObjectAppendixAppeal(&appeal);
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    return 1;
}

int CAppealAppendix::InsertAppealAppendix(CDatabase& database, CString* error) {
    // The file name is checked before anything is written; a rejected name returns 0 with no
    // insert.
    if (!CheckFileName(m_FileName, error))
        return 0;
    const CString id =
        m_AppealAppendixID.IsNull() ? CGuid::New().AsText() : m_AppealAppendixID.AsText();
    // The content is bound as bytes, or as NULL when the appendix holds no data.
    const CDatabaseParam content = ContentParam(m_AppendixData);
    if (!Execute(database,
                 "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, AppealFK,"
                 " OriginalFileName, FileName, AppendixComment, FileData)"
                 " VALUES (?, CAST(? AS uuid), CAST(? AS uuid), ?, ?, ?, ?)",
                 {CDatabaseParam(m_REGIONCODE), CDatabaseParam(id),
                  CDatabaseParam(m_AppealFK.AsText()), CDatabaseParam(m_OriginalFileName),
                  CDatabaseParam(m_FileName), CDatabaseParam(m_AppendixComment), content},
                 error))
        return 0;
    // A newly made identifier is kept only after the insert succeeded.
    m_AppealAppendixID = id;
    return 1;
}

int CAppealAppendix::DeleteAppealAppendix(CDatabase& database, CString* error) const {
    return QorUseLoad::ExecuteChange(
        database, "DELETE FROM dbo.ac_AppealAppendixes WHERE AppealAppendixID = CAST(? AS uuid)",
        {CDatabaseParam(m_AppealAppendixID.AsText())}, kAppendixGone, error);
}

int CAppealAppendix::LoadData(CDatabase& database, CString* error) {
    // The content is fetched separately from the list, by key, through CAppendixRecordset, and
    // attached as a new CData built from the recordset's buffer.
    CAppendixRecordset rs(&database);
    if (!rs.Load(ObjectType::Appeal, m_AppealAppendixID.AsText(), error))
        return 0;
    _smart_ptr_t<CData> data(new CData(rs.m_Data));
    m_AppendixData = data;
    return 1;
}

int CAppealAppendixData::LoadAppealAppendixData(CDatabase& database, CString* error) {
    return LoadAppealAppendixData(std::vector<CAppealAppendixData*>{this}, database, error);
}

int CAppealAppendixData::LoadAppealAppendixData(const std::vector<CAppealAppendixData*>& lists,
                                                CDatabase& database, CString* error) {
    // Each list takes its appendices only when every row was read.
    std::vector<CAppealAppendixArray> loaded(lists.size());
    // Keys map to fresh arrays as in the task loader, and AppealFK is again selected twice.
    // FileData is not selected, so the lists carry no content until LoadData runs. Within each
    // appeal, rows sort by creation time, file name and identifier.
    std::vector<std::pair<CGuid, CAppealAppendixArray*>> records;
    for (size_t i = 0; i < lists.size(); ++i)
        records.emplace_back(lists[i]->m_Appeal.GetAppealID(), &loaded[i]);
    const int ok = ForEachAppealRow(
        database,
        "SELECT AppealFK, REGION, AppealAppendixID, AppealFK, OriginalFileName, FileName,"
        " AppendixComment FROM dbo.ac_AppealAppendixes WHERE AppealFK = ANY(CAST(? AS uuid[]))"
        " ORDER BY AppealFK, CreateTime, FileName, AppealAppendixID",
        records,
        [&](CAppealAppendixArray& appendixes, CRecordset& rs, long& column) {
            CRowReader row(rs, column);
            _smart_ptr_t<CAppealAppendix> appendix(new CAppealAppendix());
            appendix->SetREGIONCODE(row.Long());
            appendix->SetAppealAppendixID(row.Guid());
            appendix->SetAppealFK(row.Guid());
            appendix->SetOriginalFileName(row.Text());
            appendix->SetFileName(row.Text());
            appendix->SetAppendixComment(row.Text());
            appendixes.Add(appendix);
            return true;
        },
        error);
    if (!ok)
        return 0;
    // Lists are replaced only when every row was read.
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i]->CAppealAppendixArray::operator=(loaded[i]);
    return 1;
}

CAppendixRecordset::CAppendixRecordset(CDatabase* database) : m_pDatabase(database) {}

CAppendixRecordset::~CAppendixRecordset() {
    // The buffer read by Load is freed together with the recordset.
    m_Data.FreeData();
}

int CAppendixRecordset::Load(long type, const CString& id, CString* error) {
    // type indexes AppendixTables' arrays at type - 1, so type 1 uses Tables[0] and
    // AppendixKeys[0]. A missing database gets the same error.
    if (type < 1 || type > 6 || !m_pDatabase) {
        SetError(error, "Неизвестный тип объекта.");
        return 0;
    }
    CString sql;
    // The table and key names come from those arrays and are formatted into the text; only the
    // identifier is bound.
    sql.Format("SELECT FileData FROM dbo.%s WHERE %s = CAST(? AS uuid)",
               AppendixTables::Tables[type - 1], AppendixTables::AppendixKeys[type - 1]);
    bool found = false;
    const int ok = ForEachRow(
        *m_pDatabase, sql, {CDatabaseParam(id)},
        [&](CRecordset& rs) {
            CDBVariant value;
            rs.GetFieldValue(short(0), value);
            // Each row replaces the previous buffer. An empty value leaves no data but still
            // counts as found.
            m_Data.FreeData();
            if (!value.m_binary.empty()) {
                m_Data.m_hData = CLongBinary::AllocBlock(value.m_binary.size());
                // A failed allocation returns false, ending the read with failure.
                if (!m_Data.m_hData)
                    return false;
                std::memcpy(m_Data.m_hData, value.m_binary.data(), value.m_binary.size());
                m_Data.m_dwDataLength = value.m_binary.size();
            }
            found = true;
            return true;
        },
        error);
    // A query that ran but matched no row is turned into a not-found error; a failed query returns
    // its own result.
    if (ok && !found) {
        CString text;
        text.Format("Приложение %s не найдено.", id.GetString());
        SetError(error, text);
        return 0;
    }
    return ok;
}
