/*
 * Represents one task of a variant and scores answers to it. A task's fields come from a scheme
 * file (operator>>), a database row (LoadTask) or a copy (Create). They go back out through
 * operator<<, InsertTask, UpdateTask and DeleteTask. Each load raises the shared counter
 * CTaskArray::LastTaskID, so NextID hands out IDs that are not yet used. InitTask must run before
 * DoCheck: it initialises the category array and binds the variant, task type and check type
 * pointers that DoCheck reads, while CacheCategories and ClearCache copy the task's categories
 * into a cache table and remove them again.
 */
#include "CTask.h"

#include <vector>

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTaskArray.h"
#include "Recordset.h"
#include "TaskRecords.h"
#include "element/ElementRecord.h"
#include "file/ArchivePosition.h"
#include "UtilText.h"

namespace SCHEME {

namespace {

// Its thirteen markers take RowValues in the same column order.
const char kInsertTask[] =
    "INSERT INTO sc_Tasks\n"
    "  (TaskID, VariantFK, MainNumber, TaskTypeCode,\n"
    "   TaskNumber, IsIncorrect, AnchorNumber, CheckTypeCode,\n"
    "   NumberParam, StringParam, AuthorTaskID, EquatMethod, EquatParam)\n"
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The first thirteen markers take RowValues, and the fourteenth, in the WHERE clause, takes the
// task ID that UpdateTask appends.
const char kUpdateTask[] =
    "UPDATE sc_Tasks\n"
    "SET TaskID = ?, VariantFK = ?, MainNumber = ?,\n"
    "    TaskTypeCode = ?, TaskNumber = ?, IsIncorrect = ?,\n"
    "    AnchorNumber = ?, CheckTypeCode = ?, NumberParam = ?,\n"
    "    StringParam = ?, AuthorTaskID = ?, EquatMethod = ?,\n"
    "    EquatParam = ?\n"
    "WHERE (TaskID = ?)";
const char kDeleteTask[] = "DELETE FROM sc_Tasks WHERE (TaskID = ?)";

// The result cache that host programs fill for result processing.
const char kCategoryCacheTable[] = "dbo.dat_Categories";
const char kNoCategories[] = "Перечень вариантов пуст";

// Three numbers and two empty texts.
constexpr ULONGLONG kSmallestCategory = 14;

// The check type whose structured (JSON) answers are compared with the exception values through
// the plug-in rather than byte for byte.
constexpr long kStructuredCheckType = 408;

/// A JSON text of answer lines, which the check passes on unchanged.
bool IsStructuredAnswer(const CString& answer) {
    // A text longer than seven characters that starts with {"line counts as structured, and so
    // does any text starting with [{"line. For example, [{"line":1}] counts, but the six
    // characters {"line alone do not.
    return (answer.GetLength() > 7 && answer.Left(6) == "{\"line") || answer.Left(7) == "[{\"line";
}

}  // namespace

CTask::CTask() {
    // Starting from the cleared state gives the task an empty category array rather than none.
    ClearTask();
}

CTask& CTask::operator=(const CTask& other) {
    if (this == &other)
        return *this;
    // Copies the stored fields together with the variant, task type and check type pointers that
    // InitTask binds.
    m_taskID = other.m_taskID;
    m_variantFK = other.m_variantFK;
    m_mainNumber = other.m_mainNumber;
    m_taskTypeCode = other.m_taskTypeCode;
    m_taskNumber = other.m_taskNumber;
    m_isIncorrect = other.m_isIncorrect;
    m_anchorNumber = other.m_anchorNumber;
    m_checkTypeCode = other.m_checkTypeCode;
    m_numberParam = other.m_numberParam;
    m_stringParam = other.m_stringParam;
    m_authorTaskID = other.m_authorTaskID;
    m_equatMethod = other.m_equatMethod;
    m_equatParam = other.m_equatParam;
    m_categories = other.m_categories;
    m_variant = other.m_variant;
    m_taskType = other.m_taskType;
    m_checkType = other.m_checkType;
    return *this;
}

_smart_ptr_t<CTask> CTask::Create(const CTask& source) {
    _smart_ptr_t<CTask> created(new CTask);
    *created = source;
    // A source with ID 0 is a new task and gets the next free ID; an author ID of 0 then becomes
    // that same ID. For example, with LastTaskID at 41 both become 42, while a source that already
    // has an ID keeps both values as they are.
    if (created->m_taskID == 0) {
        created->m_taskID = NextID();
        if (created->m_authorTaskID == 0)
            created->m_authorTaskID = created->m_taskID;
    }
    return created;
}

long CTask::NextID() {
    // Pre-increments the counter that every task shares. Loading raises it to the largest ID read,
    // so once IDs up to 57 are loaded the next new task gets 58.
    return ++CTaskArray::LastTaskID;
}

const CEnum& CTask::GetTaskTypes() {
    // Built once, on the first call. Codes 0 to 3 are the task type codes InitTask accepts and the
    // ones ToString turns into letters.
    static const CEnum types = CEnum(CEnum::CItem(0, "Задание типа A"))
                                   .Add(CEnum::CItem(1, "Задание типа B"))
                                   .Add(CEnum::CItem(2, "Задание типа C"))
                                   .Add(CEnum::CItem(3, "Задание типа D"));
    return types;
}

void CTask::ClearTask() {
    m_taskID = 0;
    m_variantFK = 0;
    m_mainNumber = 0;
    m_taskTypeCode = 0;
    m_taskNumber = 0;
    m_isIncorrect = 0;
    m_anchorNumber = 0;
    m_checkTypeCode = 0;
    m_numberParam = 0;
    m_authorTaskID = 0;
    m_stringParam.Empty();
    m_equatMethod.Empty();
    m_equatParam.Empty();
    // A fresh empty array, so a cleared task has categories to iterate rather than none.
    m_categories.reset(new CCategoryArray);
    m_variant = nullptr;
    m_taskType = nullptr;
    m_checkType = nullptr;
}

CString CTask::ToString() const {
    CString text;
    // The type code is added to 'A' and the number is padded to two digits, so type 1, number 5
    // gives B05.
    text.Format("Задание %c%02ld", static_cast<char>('A' + m_taskTypeCode), m_taskNumber);
    return text;
}

int CTask::InitTask(const CCheckTypeArray& checkTypes, const CVariant* variant,
                    const long& variantID, CString* err) {
    CCommentCreater comment(err, "CTask::InitTask");
    CString text;
    // Categories are initialised first. A failure here is reported with the task's ID, main
    // number, type and number.
    if (!m_categories->InitCategoryArray(checkTypes, *this, err)) {
        text.Format("Ошибка инициализации задания (%ld %03ld %ld %03ld).", m_taskID, m_mainNumber,
                    m_taskTypeCode, m_taskNumber);
        comment.AddError(text);
        return 0;
    }
    // The variant pointer is stored before its ID is compared, so a task that fails the comparison
    // still refers to the variant it was given.
    m_variant = variant;
    if (variantID != m_variantFK) {
        text.Format("Неверная ссылка на вариант (%ld) для задания (%ld %03ld %ld %03ld).",
                    m_variantFK, m_taskID, m_mainNumber, m_taskTypeCode, m_taskNumber);
        comment.CreateComment(text, 0);
        return 0;
    }
    const CEnum& taskTypes = GetTaskTypes();
    // Only codes that GetTaskTypes lists pass, which means 0 to 3.
    if (!taskTypes.Exists(m_taskTypeCode)) {
        m_taskType = nullptr;
        text.Format("Неверный код типа задания (%ld) для задания (%ld %03ld %ld %03ld).",
                    m_taskTypeCode, m_taskID, m_mainNumber, m_taskTypeCode, m_taskNumber);
        comment.CreateComment(text, 0);
        return 0;
    }
    m_taskType = taskTypes.ByCode(m_taskTypeCode);
    // GetByCode relies on the index that CCheckTypeArray::InitPointers builds. The raw pointer
    // kept here stays valid as long as the array still holds that check type.
    const _smart_ptr_t<CCheckType> checkType = checkTypes.GetByCode(m_checkTypeCode);
    m_checkType = checkType.get();
    if (!m_checkType) {
        text.Format("Неверный код типа проверки (%ld) для задания (%ld %03ld %ld %03ld).",
                    m_checkTypeCode, m_taskID, m_mainNumber, m_taskTypeCode, m_taskNumber);
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

int CTask::DoCheck(const long&, const CString& answer, long& score, CString* err) const {
    CCommentCreater comment(err, "CTask::DoCheck");
    // The score is reset first, so any return that no branch has scored leaves 0.
    score = 0;
    if (!m_checkType) {
        comment.CreateComment("Не проинициализирован тип проверки.", 0);
        return 0;
    }
    const CCategoryArray& categories = *m_categories;
    const unsigned long count = categories.Size();
    // A task flagged incorrect gives any answer the code of the last category, without looking at
    // the answer.
    if (m_isIncorrect) {
        // Without categories there is no highest one: the answer earns nothing.
        if (count > 0 && categories.Get(count - 1))
            score = categories.Get(count - 1)->GetCategoryCode();
        return 1;
    }

    const bool structured = IsStructuredAnswer(answer);
    // Exception values are compared for plain answers, and for structured answers only when the
    // check type is kStructuredCheckType. Structured answers with any other check type skip
    // straight to the category values.
    if (!structured || m_checkType->GetCheckTypeCode() == kStructuredCheckType) {
        for (const _smart_ptr_t<CCategory>& category : categories) {
            if (!category)
                continue;
            for (const CString& piece :
                 QorDat::Internal::CutAtHashes(category->GetExceptionValue(), false)) {
                if (!structured) {
                    // A plain answer must equal an exception piece exactly, before any characters
                    // are removed, and the first equal piece decides the score.
                    if (piece == answer) {
                        score = category->GetCategoryCode();
                        return 1;
                    }
                    continue;
                }
                int match = 0;
                // A structured answer goes to the check type with 3 as the number parameter
                // instead of m_numberParam.
                if (!m_checkType->DoCheck(category->GetCategoryCode(), 3, m_stringParam, piece,
                                          answer, score, match, err)) {
                    // A failing check stops scoring and returns 0 after adding this method's
                    // context to err.
                    comment.AddError("");
                    return 0;
                }
                if (match)
                    return 1;
                // A structured answer that is no exception answer earns nothing here.
                score = 0;
            }
        }
    }

    // Plain answers lose every character listed in the check type's remove alphabet and are then
    // mapped to its check alphabet. Structured answers are compared unchanged. For example, with a
    // space as the remove alphabet, "1 2 3" becomes "123" before mapping.
    CString prepared = answer;
    if (!structured) {
        const CString remove = m_checkType->GetRemoveAlphabet();
        for (int i = 0; i < remove.GetLength(); ++i)
            prepared.Remove(remove[i]);
        UTIL::TransformToAlphabet(m_checkType->GetCheckAlphabet(), prepared);
    }
    // An answer with nothing left earns 0, and the task still counts as checked.
    if (prepared.IsEmpty())
        return 1;

    bool found = false;
    // Walks the categories from the last one down to index 1, so index 0 is never compared: with
    // three categories it tries 2, then 1. Within a category every piece of its value is tried,
    // and the first match ends both loops.
    for (unsigned long pos = count; pos-- > 1 && !found;) {
        const _smart_ptr_t<CCategory>& category = categories.Get(pos);
        if (!category)
            continue;
        for (const CString& piece :
             QorDat::Internal::CutAtHashes(category->GetCategoryValue(), true)) {
            int match = 0;
            if (!m_checkType->DoCheck(category->GetCategoryCode(), m_numberParam, m_stringParam,
                                      piece, prepared, score, match, err)) {
                comment.AddError("");
                return 0;
            }
            if (match) {
                found = true;
                break;
            }
            // A piece that does not match must not leave a partial score behind for the next
            // piece.
            score = 0;
        }
    }

    // A partial score counts only when it is the code of a category.
    const _smart_ptr_t<CCategory> earned = categories.GetByCode(score);
    // For example, a check that sets 7 when no category has code 7 ends with a score of 0.
    score = earned ? earned->GetCategoryCode() : 0;
    return 1;
}

int CTask::LoadTask(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CTask::LoadDB");
    // The task's thirteen columns start at `column`, which is moved past them before reading. The
    // caller's next record therefore starts at column + 13 even when the ID is null or reading
    // fails.
    const short first = short(column);
    column += 13;
    const int done = QorDat::Internal::Guarded(comment, [&] {
        // A null task ID means the row holds no task, and the other twelve columns are then left
        // unread.
        isNull = !Recordset::GetFieldValue(recordset, first, m_taskID);
        if (isNull)
            return;
        short at = short(first + 1);
        Recordset::GetFieldValue(recordset, at++, m_variantFK);
        Recordset::GetFieldValue(recordset, at++, m_mainNumber);
        Recordset::GetFieldValue(recordset, at++, m_taskTypeCode);
        Recordset::GetFieldValue(recordset, at++, m_taskNumber);
        Recordset::GetFieldValue(recordset, at++, m_isIncorrect);
        Recordset::GetFieldValue(recordset, at++, m_anchorNumber);
        Recordset::GetFieldValue(recordset, at++, m_checkTypeCode);
        Recordset::GetFieldValue(recordset, at++, m_numberParam);
        Recordset::GetFieldValue(recordset, at++, m_stringParam);
        Recordset::GetFieldValue(recordset, at++, m_authorTaskID);
        Recordset::GetFieldValue(recordset, at++, m_equatMethod);
        Recordset::GetFieldValue(recordset, at++, m_equatParam);
    });
    // Only a read that succeeded with a non-null ID raises LastTaskID.
    if (done && !isNull && m_taskID > CTaskArray::LastTaskID)
        CTaskArray::LastTaskID = m_taskID;
    return done;
}

std::vector<CDatabaseParam> CTask::RowValues() const {
    // This order is the column order of kInsertTask and of the SET list in kUpdateTask.
    return {m_taskID,       m_variantFK,    m_mainNumber,    m_taskTypeCode, m_taskNumber,
            m_isIncorrect,  m_anchorNumber, m_checkTypeCode, m_numberParam,  m_stringParam,
            m_authorTaskID, m_equatMethod,  m_equatParam};
}

int CTask::InsertTask(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTask::InsertDB");
    return QorDat::Internal::Execute(database, kInsertTask, RowValues(), comment);
}

int CTask::UpdateTask(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTask::UpdateDB");
    std::vector<CDatabaseParam> values = RowValues();
    // The ID is appended a second time to fill the WHERE marker.
    values.emplace_back(m_taskID);
    return QorDat::Internal::Execute(database, kUpdateTask, values, comment);
}

int CTask::DeleteTask(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTask::DeleteDB");
    return QorDat::Internal::Execute(database, kDeleteTask, {m_taskID}, comment);
}

int CTask::CacheCategories(std::vector<long>&, CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTask::CacheCategories");
    CString rows;
    std::vector<CDatabaseParam> params;
    for (const _smart_ptr_t<CCategory>& category : *m_categories) {
        if (!category)
            continue;
        if (!rows.IsEmpty())
            rows += ",\r\n";
        // Each non-null category adds one group of five markers and its five values in the same
        // order. Two categories give two groups, joined by a comma and a line break, and ten
        // parameters.
        rows += "(?, ?, ?, ?, ?)";
        params.insert(params.end(), {category->GetCategoryID(), category->GetTaskFK(),
                                     category->GetCategoryCode(), category->GetCategoryValue(),
                                     category->GetExceptionValue()});
    }
    // A task without categories writes nothing and reports the empty list as an error with 0.
    if (params.empty()) {
        comment.CreateComment(kNoCategories, 0);
        return 0;
    }
    const CString sql = database.GetDialect().MergeValues(
        kCategoryCacheTable, "CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue", 1,
        rows, 0);
    return QorDat::Internal::Execute(database, sql, std::move(params), comment);
}

int CTask::ClearCache(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTask::ClearCache");
    CString markers;
    std::vector<CDatabaseParam> params;
    for (const _smart_ptr_t<CCategory>& category : *m_categories) {
        if (!category)
            continue;
        // One marker per non-null category ID, so three categories give "?, ?, ?".
        markers += markers.IsEmpty() ? "?" : ", ?";
        params.emplace_back(category->GetCategoryID());
    }
    if (params.empty()) {
        comment.CreateComment(kNoCategories, 0);
        return 0;
    }
    const CString sql = CString("DELETE FROM ") + kCategoryCacheTable +
                        "\r\nWHERE CategoryID IN (" + markers + ");";
    return QorDat::Internal::Execute(database, sql, std::move(params), comment);
}

void CTask::SkipLoad(CArchive& archive, configuration_t& configuration) {
    LONG number = 0;
    CString text;
    // Reads past one task record without keeping it, in the layout operator<< writes. First come
    // the nine numbers from m_taskID to m_numberParam, then m_stringParam, m_authorTaskID,
    // m_equatMethod and m_equatParam, then the categories.
    for (int i = 0; i < 9; ++i)
        archive >> number;
    archive >> text >> number >> text >> text;
    CCategoryArray::SkipLoad(archive, configuration);
}

CArchive& operator>>(CArchive& archive, CTask& task) {
    // The start position and the value of LastTaskID before this record serve only for the error
    // line.
    const ULONGLONG position = QorDat::Internal::ArchivePosition(archive);
    const long before = CTaskArray::LastTaskID;
    try {
        archive >> task.m_taskID >> task.m_variantFK >> task.m_mainNumber >> task.m_taskTypeCode >>
            task.m_taskNumber >> task.m_isIncorrect >> task.m_anchorNumber >>
            task.m_checkTypeCode >> task.m_numberParam >> task.m_stringParam >>
            task.m_authorTaskID >> task.m_equatMethod >> task.m_equatParam;
        LONG count = 0;
        archive >> count;
        // The count is checked against the bytes left before any category is created.
        QorDat::Internal::CheckCount(archive, count, kSmallestCategory);
        CCategoryArray& categories = *task.m_categories;
        categories.SetDataSize(0);
        for (LONG i = 0; i < count; ++i) {
            _smart_ptr_t<CCategory> category(new CCategory);
            archive >> *category;
            const ULONGLONG size = categories.GetDataSize();
            categories.Add(category);
            // The data size is reset and then grows by 8 for each category read, so three
            // categories leave it at 24.
            categories.SetDataSize(size + 8);
        }
    } catch (CException* e) {
        // PassOn never returns, so a record that fails keeps m_isValid at 0 and does not raise
        // LastTaskID.
        task.m_isValid = 0;
        CString line;
        line.Format("[%08X]: Ошибка при чтении задания: %ld (прд.: %ld)",
                    static_cast<unsigned>(position & 0xFFFFFFFFu), task.m_taskID, before);
        QorDat::Internal::PassOn(e, position, line + ".", line + ":", task.m_errorMessage);
    }
    if (task.m_taskID > CTaskArray::LastTaskID)
        CTaskArray::LastTaskID = task.m_taskID;
    task.m_isValid = 1;
    return archive;
}

CArchive& operator<<(CArchive& archive, const CTask& task) {
    archive << task.m_taskID << task.m_variantFK << task.m_mainNumber << task.m_taskTypeCode
            << task.m_taskNumber << task.m_isIncorrect << task.m_anchorNumber
            << task.m_checkTypeCode << task.m_numberParam << task.m_stringParam
            << task.m_authorTaskID << task.m_equatMethod << task.m_equatParam;
    LONG count = 0;
    // Null categories are neither counted nor written, so the count written always equals the
    // number of records that follow it.
    for (const _smart_ptr_t<CCategory>& category : *task.m_categories)
        if (category)
            ++count;
    archive << count;
    for (const _smart_ptr_t<CCategory>& category : *task.m_categories)
        if (category)
            archive << *category;
    return archive;
}

}  // namespace SCHEME
