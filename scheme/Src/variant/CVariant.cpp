/*
 * Handles a test variant: its task counts by type plus its own task and scaling arrays, kept in
 * the sc_Variants table, the scheme archive and the dat_Tasks result cache. IDs come from the
 * shared CVariantArray::LastVariantID. Create draws new ones, while LoadVariant and the archive
 * reader pass each loaded ID to RaiseLastID together with that counter. Database writes go through
 * Execute with a statement and a parameter list in placeholder order. The cache methods first let
 * each task cache itself, then write one statement covering the tasks that succeeded.
 */
#include "CVariant.h"

#include "CArchive.h"
#include "CCategory.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTask.h"
#include "CVariantArray.h"
#include "Recordset.h"
#include "file/ArchivePosition.h"
#include "marks/MarkRecords.h"
#include "task/TaskRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// The placeholders follow the parameter lists in InsertVariant and UpdateVariant. The update's
// last placeholder is the WHERE key, which is why m_variantID appears twice there. TestTypeFK is
// not written by these statements.
const char kInsertVariant[] =
    "INSERT INTO sc_Variants\n"
    "  (VariantID, SubjectFK, VariantCode,\n"
    "   TaskAmountA, TaskAmountB, TaskAmountC, TaskAmountD, AuthorCode)\n"
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
const char kUpdateVariant[] =
    "UPDATE sc_Variants\n"
    "SET VariantID = ?, SubjectFK = ?, VariantCode = ?,\n"
    "    TaskAmountA = ?, TaskAmountB = ?, TaskAmountC = ?,\n"
    "    TaskAmountD = ?, AuthorCode = ?\n"
    "WHERE (VariantID = ?)";
const char kDeleteVariant[] = "DELETE FROM sc_Variants WHERE (VariantID = ?)";

// The result cache that host programs fill for result processing.
const char kTaskCacheTable[] = "dbo.dat_Tasks";
// This column order matches the six values CacheTasks adds for each row.
const char kCacheColumns[] = "TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, IsIncorrect";
const char kNoTasks[] = "Перечень вариантов пуст";

// Nine numbers, three empty texts and an empty category count.
constexpr ULONGLONG kSmallestTask = 47;
constexpr ULONGLONG kScalingRecord = 28;

}  // namespace

CVariant::CVariant() {
    ClearVariant();
}

// An ID of 0 draws a fresh one; a nonzero ID is kept, so the copy shares the source's ID.
_smart_ptr_t<CVariant> CVariant::Create(const CVariant& source) {
    _smart_ptr_t<CVariant> created(new CVariant(source));
    if (created->m_variantID == 0)
        created->m_variantID = NextID();
    return created;
}

// Pre-increments, so a counter at 0 hands out 1 first.
long CVariant::NextID() {
    return ++CVariantArray::LastVariantID;
}

// The task and scaling arrays are replaced by new empty ones, which drops any contents the variant
// had.
void CVariant::ClearVariant() {
    m_variantID = 0;
    m_testTypeFK = 0;
    m_subjectFK = 0;
    m_variantCode = 0;
    m_taskAmountA = 0;
    m_taskAmountB = 0;
    m_taskAmountC = 0;
    m_taskAmountD = 0;
    m_authorCode.Empty();
    m_errorMessage.Empty();
    m_tasks.reset(new CTaskArray);
    m_scalings.reset(new CScalingDataArray);
    m_isValid = 1;
    m_testType = nullptr;
    m_subject = nullptr;
}

// Types 0 to 3 select the A to D counts; any other value gives the total, so with A=10, B=5,
// C=D=0, type -1 gives 15.
long CVariant::GetTaskAmount(const long& taskType) const {
    switch (taskType) {
        case 0:
            return m_taskAmountA;
        case 1:
            return m_taskAmountB;
        case 2:
            return m_taskAmountC;
        case 3:
            return m_taskAmountD;
        default:
            return m_taskAmountA + m_taskAmountB + m_taskAmountC + m_taskAmountD;
    }
}

// Each matching task adds its category count minus one, so a task with three categories adds 2. A
// type of -1 takes every task, and null tasks are skipped.
long CVariant::GetPrimaryMark(const long& taskType) const {
    long mark = 0;
    for (const _smart_ptr_t<CTask>& task : *m_tasks)
        if (task && (taskType == -1 || task->GetTaskTypeCode() == taskType))
            mark += static_cast<long>(task->GetCategories()->Size()) - 1;
    return mark;
}

CString CVariant::ToString() const {
    CString text;
    // The code is padded to three digits: 7 gives "Вариант №007".
    text.Format("Вариант №%03d", static_cast<int>(m_variantCode));
    return text;
}

// Both helpers report under the name "CVariant::InitPointers" and always return 0, so a caller can
// return their result directly as a failure.
int CVariant::WrongArrays(CString* err) const {
    CCommentCreater comment(err, "CVariant::InitPointers");
    CString text;
    text.Format("Ошибка инициализации варианта (%d %03d).", static_cast<int>(m_variantID),
                static_cast<int>(m_variantCode));
    comment.AddError(text);
    return 0;
}

int CVariant::WrongLink(bool testType, CString* err) const {
    CCommentCreater comment(err, "CVariant::InitPointers");
    CString text;
    if (testType)
        text.Format("Неверная ссылка на вид тестирования (%d) для варианта (%d %03d).",
                    static_cast<int>(m_testTypeFK), static_cast<int>(m_variantID),
                    static_cast<int>(m_variantCode));
    else
        text.Format("Неверная ссылка на предмет (%d) для варианта (%d %03d).",
                    static_cast<int>(m_subjectFK), static_cast<int>(m_variantID),
                    static_cast<int>(m_variantCode));
    comment.CreateComment(text, 0);
    return 0;
}

// Reads nine columns from `column`: ID, subject, code, four task counts, author code and test
// type, in that order. Only a failed ID read makes the row callback fail; the other reads are not
// checked.
int CVariant::LoadVariant(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CVariant::LoadDB");
    const int result = ReadRowColumns(column, 9, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, c, m_variantID))
            return false;
        long* numbers[] = {&m_subjectFK,   &m_variantCode, &m_taskAmountA,
                           &m_taskAmountB, &m_taskAmountC, &m_taskAmountD};
        for (short i = 0; i < 6; ++i)
            Recordset::GetFieldValue(recordset, short(c + 1 + i), *numbers[i]);
        Recordset::GetFieldValue(recordset, short(c + 7), m_authorCode);
        Recordset::GetFieldValue(recordset, short(c + 8), m_testTypeFK);
        return true;
    });
    RaiseLastID(CVariantArray::LastVariantID, m_variantID);
    return result;
}

int CVariant::InsertVariant(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CVariant::InsertDB");
    return Execute(database, kInsertVariant,
                   {m_variantID, m_subjectFK, m_variantCode, m_taskAmountA, m_taskAmountB,
                    m_taskAmountC, m_taskAmountD, m_authorCode},
                   comment);
}

int CVariant::UpdateVariant(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CVariant::UpdateDB");
    return Execute(database, kUpdateVariant,
                   {m_variantID, m_subjectFK, m_variantCode, m_taskAmountA, m_taskAmountB,
                    m_taskAmountC, m_taskAmountD, m_authorCode, m_variantID},
                   comment);
}

int CVariant::DeleteVariant(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CVariant::DeleteDB");
    return Execute(database, kDeleteVariant, {m_variantID}, comment);
}

// The collected pointers are owned by m_tasks and stay usable only while the variant's arrays are
// not replaced, which ClearVariant does. Nothing is collected without a task vector, and
// categories only when a category vector is given.
void CVariant::AddCacheableUnits(std::vector<CTask*>* tasks,
                                 std::vector<CCategory*>* categories) const {
    if (!tasks)
        return;
    for (const _smart_ptr_t<CTask>& task : *m_tasks) {
        if (!task)
            continue;
        tasks->push_back(task.get());
        if (!categories)
            continue;
        for (const _smart_ptr_t<CCategory>& category : *task->GetCategories())
            if (category)
                categories->push_back(category.get());
    }
}

// An empty task list is an error that returns 0. Tasks whose own CacheCategories fails are left
// out of the statement. Two tasks give two "(?, ?, ?, ?, ?, ?)" rows with 12 parameters.
int CVariant::CacheTasks(std::vector<long>& variants, CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CVariant::CacheTasks");
    if (m_tasks->Size() == 0) {
        comment.CreateComment(kNoTasks, 0);
        return 0;
    }
    CString rows;
    std::vector<CDatabaseParam> params;
    for (const _smart_ptr_t<CTask>& task : *m_tasks) {
        if (!task || !task->CacheCategories(variants, database, err))
            continue;
        if (!rows.IsEmpty())
            rows += ",\r\n";
        rows += "(?, ?, ?, ?, ?, ?)";
        params.insert(params.end(),
                      {task->GetTaskID(), task->GetVariantFK(), task->GetMainNumber(),
                       task->GetTaskTypeCode(), task->GetTaskNumber(), task->GetIsIncorrect()});
    }
    // A statement without rows is one the server refuses.
    if (params.empty())
        return 1;
    const CString sql =
        database.GetDialect().MergeValues(kTaskCacheTable, kCacheColumns, 1, rows, 0);
    return Execute(database, sql, params, comment);
}

// Only tasks whose own ClearCache succeeds are deleted from the cache table: three of them give
// "IN (?, ?, ?)" with three IDs.
int CVariant::ClearCache(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CVariant::ClearCache");
    if (m_tasks->Size() == 0) {
        comment.CreateComment(kNoTasks, 0);
        return 0;
    }
    CString markers;
    std::vector<CDatabaseParam> params;
    for (const _smart_ptr_t<CTask>& task : *m_tasks) {
        if (!task || !task->ClearCache(database, err))
            continue;
        markers += markers.IsEmpty() ? "?" : ", ?";
        params.emplace_back(task->GetTaskID());
    }
    if (params.empty())
        return 1;
    const CString sql =
        CString("DELETE FROM ") + kTaskCacheTable + "\r\nWHERE TaskID IN (" + markers + ");";
    return Execute(database, sql, params, comment);
}

// Reads past one record in the same order operator>> reads it: eight numbers, the author text,
// then the task and scaling arrays.
void CVariant::SkipLoad(CArchive& archive, configuration_t& configuration) {
    LONG number = 0;
    CString text;
    for (int i = 0; i < 8; ++i)
        archive >> number;
    archive >> text;
    CTaskArray::SkipLoad(archive, configuration);
    CScalingDataArray::SkipLoad(archive, configuration);
}

// `position` and the counter value from before the read go only into the error message, with the
// position cut to its low 32 bits in hex.
CArchive& operator>>(CArchive& archive, CVariant& variant) {
    const ULONGLONG position = ArchivePosition(archive);
    const long before = CVariantArray::LastVariantID;
    try {
        archive >> variant.m_variantID >> variant.m_testTypeFK >> variant.m_subjectFK >>
            variant.m_variantCode >> variant.m_taskAmountA >> variant.m_taskAmountB >>
            variant.m_taskAmountC >> variant.m_taskAmountD >> variant.m_authorCode;
        ReadElements<CTask>(archive, *variant.m_tasks, kSmallestTask);
        ReadElements<CScalingData>(archive, *variant.m_scalings, kScalingRecord);
    } catch (CException* e) {
        variant.m_isValid = 0;
        CString line;
        line.Format("[%08X]: Ошибка при чтении варианта: %d (прд.: %d)",
                    static_cast<unsigned>(position & 0xFFFFFFFFu),
                    static_cast<int>(variant.m_variantID), static_cast<int>(before));
        PassOn(e, position, line, line + ":", variant.m_errorMessage);
    }
    RaiseLastID(CVariantArray::LastVariantID, variant.m_variantID);
    variant.m_isValid = 1;
    return archive;
}

// The field order must stay in step with operator>> and SkipLoad.
CArchive& operator<<(CArchive& archive, const CVariant& variant) {
    archive << variant.m_variantID << variant.m_testTypeFK << variant.m_subjectFK
            << variant.m_variantCode << variant.m_taskAmountA << variant.m_taskAmountB
            << variant.m_taskAmountC << variant.m_taskAmountD << variant.m_authorCode;
    WriteElements(archive, *variant.m_tasks);
    WriteElements(archive, *variant.m_scalings);
    return archive;
}

}  // namespace SCHEME
