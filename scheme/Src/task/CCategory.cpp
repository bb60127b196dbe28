/*
 * Holds one task category: its ID, the owning task's key, a code, a value string and an exception
 * string, plus a pointer back to the task. Each load from a recordset or an archive raises
 * CCategoryArray::LastCategoryID to the read ID, and NextID increments that counter when Create
 * meets a zero ID. InitCategory runs after loading: it binds the task, rejects a task key mismatch
 * and, for task type code 1, maps the value onto the check type's alphabet. Insert, update and
 * delete are keyed by CategoryID.
 */
#include "CCategory.h"

#include "CArchive.h"
#include "CCategoryArray.h"
#include "CCheckTypeArray.h"
#include "CCommentCreater.h"
#include "CRecordset.h"
#include "CTask.h"
#include "Recordset.h"
#include "TaskRecords.h"
#include "element/ElementRecord.h"
#include "UtilText.h"

namespace SCHEME {

namespace {

const char kInsertCategory[] =
    "INSERT INTO sc_Categories\n"
    "  (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
    "VALUES (?, ?, ?, ?, ?)";
// The last placeholder is the WHERE key. UpdateCategory passes m_categoryID both first and last.
const char kUpdateCategory[] =
    "UPDATE sc_Categories\n"
    "SET CategoryID = ?,\n"
    "    TaskFK = ?,\n"
    "    CategoryCode = ?,\n"
    "    CategoryValue = ?,\n"
    "    ExceptionValue = ?\n"
    "WHERE (CategoryID = ?)";
const char kDeleteCategory[] = "DELETE FROM sc_Categories WHERE (CategoryID = ?)";

}  // namespace

CCategory::CCategory() {
    ClearCategory();
}

CCategory& CCategory::operator=(const CCategory& other) {
    m_categoryID = other.m_categoryID;
    m_taskFK = other.m_taskFK;
    m_categoryCode = other.m_categoryCode;
    m_categoryValue = other.m_categoryValue;
    m_exceptionValue = other.m_exceptionValue;
    // Copies the task pointer only, so both objects refer to the same task.
    m_task = other.m_task;
    return *this;
}

// A copied ID of 0 is replaced by a new one. With LastCategoryID at 9, the copy gets 10.
_smart_ptr_t<CCategory> CCategory::Create(const CCategory& source) {
    _smart_ptr_t<CCategory> created(new CCategory);
    *created = source;
    if (created->m_categoryID == 0)
        created->m_categoryID = NextID();
    return created;
}

long CCategory::NextID() {
    return ++CCategoryArray::LastCategoryID;
}

void CCategory::ClearCategory() {
    m_categoryID = 0;
    m_taskFK = 0;
    m_categoryCode = 0;
    m_categoryValue.Empty();
    m_exceptionValue.Empty();
    m_task = nullptr;
}

CString CCategory::ToString() const {
    CString text;
    text.Format("Категория №%02ld", m_categoryCode);
    return text;
}

int CCategory::InitCategory(const CCheckTypeArray& checkTypes, const CTask& task, CString* err) {
    CCommentCreater comment(err, "CCategory::InitCategory");
    // The task pointer is stored before the key check, so it stays set even when 0 is returned.
    m_task = &task;
    if (task.GetTaskID() != m_taskFK) {
        CString text;
        text.Format("Неверная ссылка на задание (%ld) для категории (%ld %02ld).", m_taskFK,
                    m_categoryID, m_categoryCode);
        comment.CreateComment(text, 0);
        return 0;
    }
    // For task type code 1, the value is transformed against the check type's alphabet with #
    // appended to it.
    if (task.GetTaskTypeCode() == 1) {
        // Without its check type the value stays as stored: the task reports the unknown code
        // right after its categories.
        const _smart_ptr_t<CCheckType> checkType = checkTypes.GetByCode(task.GetCheckTypeCode());
        if (checkType)
            UTIL::TransformToAlphabet(checkType->GetCheckAlphabet() + "#", m_categoryValue);
    }
    return 1;
}

int CCategory::LoadCategory(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CCategory::LoadDB");
    const short first = short(column);
    // The cursor moves past all 5 columns before reading. The next record's columns therefore
    // start right after, even if this read fails or finds a null ID.
    column += 5;
    const int done = QorDat::Internal::Guarded(comment, [&] {
        // A null ID marks the row as absent, and the other four fields keep their previous values.
        isNull = !Recordset::GetFieldValue(recordset, first, m_categoryID);
        if (isNull)
            return;
        short at = short(first + 1);
        Recordset::GetFieldValue(recordset, at++, m_taskFK);
        Recordset::GetFieldValue(recordset, at++, m_categoryCode);
        Recordset::GetFieldValue(recordset, at++, m_categoryValue);
        Recordset::GetFieldValue(recordset, at++, m_exceptionValue);
    });
    // The counter is raised only after a successful read of a non-null row. Loading ID 15 while it
    // stands at 12 sets it to 15.
    if (done && !isNull && m_categoryID > CCategoryArray::LastCategoryID)
        CCategoryArray::LastCategoryID = m_categoryID;
    return done;
}

int CCategory::InsertCategory(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CCategory::InsertDB");
    return QorDat::Internal::Execute(
        database, kInsertCategory,
        {m_categoryID, m_taskFK, m_categoryCode, m_categoryValue, m_exceptionValue}, comment);
}

int CCategory::UpdateCategory(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CCategory::UpdateDB");
    return QorDat::Internal::Execute(
        database, kUpdateCategory,
        {m_categoryID, m_taskFK, m_categoryCode, m_categoryValue, m_exceptionValue, m_categoryID},
        comment);
}

int CCategory::DeleteCategory(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CCategory::DeleteDB");
    return QorDat::Internal::Execute(database, kDeleteCategory, {m_categoryID}, comment);
}

void CCategory::SkipLoad(CArchive& archive, configuration_t&) {
    LONG number = 0;
    CString text;
    // One long and one string serve as scratch for the three longs and two strings that operator<<
    // writes.
    archive >> number >> number >> number >> text >> text;
}

CArchive& operator>>(CArchive& archive, CCategory& category) {
    // The counter as it stood before this record goes into the error context, showing the highest
    // ID read so far.
    const long before = CCategoryArray::LastCategoryID;
    QorDat::Internal::ReadRecord(
        archive, category.m_isValid, category.m_errorMessage,
        [&] {
            archive >> category.m_categoryID >> category.m_taskFK >> category.m_categoryCode >>
                category.m_categoryValue >> category.m_exceptionValue;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            // Shows the low 32 bits of the stream position in hex, so position 0x100000010 prints
            // as 00000010.
            context.Format("[%08X]: Ошибка при чтении категории: %ld (прд.: %ld):\r\n",
                           static_cast<unsigned>(position & 0xFFFFFFFFu), category.m_categoryID,
                           before);
            return context;
        });
    // Keeps NextID above every category ID read from the archive.
    if (category.m_categoryID > CCategoryArray::LastCategoryID)
        CCategoryArray::LastCategoryID = category.m_categoryID;
    return archive;
}

CArchive& operator<<(CArchive& archive, const CCategory& category) {
    archive << category.m_categoryID << category.m_taskFK << category.m_categoryCode
            << category.m_categoryValue << category.m_exceptionValue;
    return archive;
}

}  // namespace SCHEME
