/*
 * Holds the tasks of one variant with three lookups: by task ID, by main number, and by type
 * together with number. InitTaskArray initialises each task and sorts by type, then number,
 * sorting each task's categories too. Only then does it rebuild the three indices, so they point
 * at sorted positions, and GetByID and GetByNumber read those indices. LastTaskID is the counter
 * that CTask uses for new IDs.
 */
#include "CTaskArray.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "TaskRecords.h"

namespace SCHEME {

long CTaskArray::LastTaskID = 0;

_smart_ptr_t<CTask> CTaskArray::GetByID(const long& id) const {
    return LookUp(m_idMap, id, &CTask::GetTaskID);
}

_smart_ptr_t<CTask> CTaskArray::GetByNumber(const long& number, const long& taskType) const {
    // A type of -1 looks the number up as a main number instead.
    if (taskType == -1)
        return LookUp(m_mainNumberMap, number, &CTask::GetMainNumber);
    // Type 0 number 100 and type 1 number 0 share a key, so an entry must match both numbers.
    const auto matches = [&](const _smart_ptr_t<CTask>& task) {
        return task && task->GetTaskTypeCode() == taskType && task->GetTaskNumber() == number;
    };
    // Type 1, number 5 gives key 105. The indexed position is used only if it lies inside the
    // array and its task really has that type and number; otherwise every task is scanned.
    const auto found = m_taskNumberMap.find(taskType * 100 + number);
    if (found != m_taskNumberMap.end() && found->second >= 0 &&
        static_cast<unsigned long>(found->second) < Size()) {
        const _smart_ptr_t<CTask>& task = Get(static_cast<unsigned long>(found->second));
        if (matches(task))
            return task;
    }
    for (const _smart_ptr_t<CTask>& task : *this)
        if (matches(task))
            return task;
    return _smart_ptr_t<CTask>();
}

int CTaskArray::InitTaskArray(const CCheckTypeArray& checkTypes, const CVariant* variant,
                              const long& variantID, CString* err) {
    CCommentCreater comment(err, "CTaskArray::InitTaskArray");
    for (const _smart_ptr_t<CTask>& task : *this) {
        if (task && !task->InitTask(checkTypes, variant, variantID, err)) {
            comment.AddError("Ошибка инициализации массива заданий.");
            return 0;
        }
    }
    DoSort1();
    RebuildIndex(m_idMap, &CTask::GetTaskID);
    RebuildIndex(m_mainNumberMap, &CTask::GetMainNumber);
    // Uses the same key formula as GetByNumber, so the two must change together.
    RebuildIndex(m_taskNumberMap, [](const CTask& task) {
        return task.GetTaskTypeCode() * 100 + task.GetTaskNumber();
    });
    return 1;
}

void CTaskArray::DoSort1() {
    SortElements([](const CTask& a, const CTask& b) {
        if (a.GetTaskTypeCode() != b.GetTaskTypeCode())
            return a.GetTaskTypeCode() < b.GetTaskTypeCode();
        return a.GetTaskNumber() < b.GetTaskNumber();
    });
    // Each task's categories are sorted together with the tasks.
    SortCategories();
}

void CTaskArray::DoSort2() {
    SortElements(
        [](const CTask& a, const CTask& b) { return a.GetMainNumber() < b.GetMainNumber(); });
    SortCategories();
}

void CTaskArray::SortCategories() {
    for (const _smart_ptr_t<CTask>& task : *this)
        if (task)
            task->GetCategories()->DoSort();
}

void CTaskArray::SkipLoad(CArchive& archive, configuration_t& configuration) {
    QorDat::Internal::SkipRecords<CTask>(archive, configuration);
}

}  // namespace SCHEME
