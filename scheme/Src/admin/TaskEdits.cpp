/*
 * Carries out the subject administration edits on a variant array: anchors, incorrect flags, check
 * settings, task amounts and the variant list. Each public edit first validates and plans. It
 * finds the variants and tasks, creates any new objects, collects each variant's SQL as a
 * StatementBatch, and records the memory changes as plain structs. RunInTransaction then sends all
 * batches in one transaction. Only after it returns 1 are the planned changes applied to the
 * objects, so a rejected or failed edit leaves memory as it was. ApplyTaskParamsFrom is the
 * exception: it changes memory directly and takes no database.
 */
#include "TaskEdits.h"

#include <algorithm>
#include <unordered_set>

#include "AdminStatements.h"
#include "CCategory.h"
#include "CCategoryArray.h"
#include "CCommentCreater.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "StatementBatch.h"

namespace QorDat::Internal::TaskEdits {

using SCHEME::CCategory;
using SCHEME::CTask;
using SCHEME::CTaskArray;
using SCHEME::CVariant;
using SCHEME::CVariantArray;

namespace {

using TaskPtr = _smart_ptr_t<CTask>;
using VariantPtr = _smart_ptr_t<CVariant>;
using CategoryPtr = _smart_ptr_t<CCategory>;

const char kWrongType[] = "Некорректный код типа задания.";
const char kWrongVariant[] = "Некорректный номер варианта.";
const char kWrongTask[] = "Некорректный номер задания.";
const char kAnchorTaken[] = "Такой номер якорного задания уже существует.";
const char kWrongAmount[] = "Некорректное число заданий.";

// The upper limit for newAmount in ChangeTaskAmount; 0 to 100 are allowed.
constexpr long kMaxTaskAmount = 100;
// Main numbers from here on are never lowered when tasks are removed.
constexpr long kMainNumberBound = 1000;

// Codes 0 to 3 also index MakeTask's default tables and SubjectFacts::taskAmounts, so every edit
// that uses them checks this first.
bool IsTaskType(long taskType) {
    return taskType >= 0 && taskType <= 3;
}

// Writes the message and returns 0, so callers can fail in a single return statement.
int Fail(CCommentCreater& comment, const CString& text) {
    comment.CreateComment(text, 0);
    return 0;
}

CString MissingVariant(long code, const CString& subjectText) {
    CString text;
    text.Format("Вариант №%03d не существует в предмете '%s'", static_cast<int>(code),
                subjectText.GetString());
    return text;
}

/// The variants of the codes (each once) in list order; at the first code without one, 0 with
/// its message.
int FindVariants(const CVariantArray& variants, const std::vector<long>& codes,
                 const CString& subjectText, std::vector<VariantPtr>& found,
                 CCommentCreater& comment) {
    // Duplicate codes are looked up once; `found` is appended to, not cleared.
    for (long code : Distinct(codes)) {
        VariantPtr variant = variants.GetByCode(code);
        if (!variant)
            return Fail(comment, MissingVariant(code, subjectText));
        found.push_back(variant);
    }
    return 1;
}

/// The tasks of one type of a variant, in its task order.
std::vector<TaskPtr> TasksOfType(const CVariant& variant, long taskType) {
    std::vector<TaskPtr> tasks;
    const _smart_ptr_t<CTaskArray> all = variant.GetTasks();
    // Null entries of the task array are skipped.
    for (const TaskPtr& task : *all)
        if (task && task->GetTaskTypeCode() == taskType)
            tasks.push_back(task);
    return tasks;
}

/// A task's categories brought to a wanted count: codes below it that it lacks from its current
/// count on are made (taking their IDs now), those at or above it go.
struct CategoryChange {
    TaskPtr task;
    std::vector<CategoryPtr> added;
    std::vector<CategoryPtr> removed;
};

// Example: a task with codes 0 and 1 and wanted 4 plans new codes 2 and 3, while wanted 1 plans
// the removal of code 1. The loop starts at the current count, so a code missing below it is not
// filled. The task's own array is not touched here; ApplyCategories does that later.
CategoryChange PlanCategories(const TaskPtr& task, long wanted) {
    CategoryChange change{task, {}, {}};
    const _smart_ptr_t<SCHEME::CCategoryArray> categories = task->GetCategories();
    for (long code = static_cast<long>(categories->Size()); code < wanted; ++code) {
        if (categories->GetByCode(code))
            continue;
        CCategory category;
        category.SetTaskFK(task->GetTaskID());
        category.SetCategoryCode(code);
        change.added.push_back(CCategory::Create(category));
    }
    for (const CategoryPtr& category : *categories)
        if (category && category->GetCategoryCode() >= wanted)
            change.removed.push_back(category);
    return change;
}

// The insert maker differs by caller (ChangedCategory or AppliedCategory). Inserts go into the
// batch before removals.
template <class Insert>
void AddCategoryStatements(StatementBatch& batch, const CategoryChange& change, Insert insert) {
    for (const CategoryPtr& category : change.added)
        batch.Add(insert(*category));
    for (const CategoryPtr& category : change.removed)
        batch.Add(AdminSql::RemovedCategory(category->GetCategoryID()));
}

// The memory half of a CategoryChange, run only once the statements are committed or nothing
// needed sending.
void ApplyCategories(const CategoryChange& change) {
    const _smart_ptr_t<SCHEME::CCategoryArray> categories = change.task->GetCategories();
    for (const CategoryPtr& category : change.added)
        categories->Add(category);
    for (const CategoryPtr& category : change.removed)
        categories->Del(category);
}

/// A task whose check settings are to become those of `source` (or the given ones).
struct ParamChange {
    CategoryChange categories;
    long checkTypeCode = 0;
    long numberParam = 0;
    CString stringParam;
};

// Categories first, then the three check settings.
void ApplyParams(const ParamChange& change) {
    ApplyCategories(change.categories);
    CTask& task = *change.categories.task;
    task.SetCheckTypeCode(change.checkTypeCode);
    task.SetNumberParam(change.numberParam);
    task.SetStringParam(change.stringParam);
}

// The target ends with as many categories as the source has, and takes the source's three check
// settings.
ParamChange CopyParams(const TaskPtr& target, const CTask& source) {
    return ParamChange{PlanCategories(target, static_cast<long>(source.GetCategories()->Size())),
                       source.GetCheckTypeCode(), source.GetNumberParam(), source.GetStringParam()};
}

/// The source variant and the listed ones that take its tasks: the same amount of the type and
/// not the source itself.
int FindSourceAndTargets(const CVariantArray& variants, const CString& subjectText, long taskType,
                         const std::vector<long>& variantCodes, long sourceVariantCode,
                         VariantPtr& source, std::vector<VariantPtr>& targets,
                         CCommentCreater& comment) {
    if (!IsTaskType(taskType))
        return Fail(comment, kWrongType);
    source = variants.GetByCode(sourceVariantCode);
    if (!source)
        return Fail(comment, MissingVariant(sourceVariantCode, subjectText));
    std::vector<VariantPtr> listed;
    if (!FindVariants(variants, variantCodes, subjectText, listed, comment))
        return 0;
    const long amount = source->GetTaskAmount(taskType);
    // A listed variant is dropped without a message when it is the source itself, or when its task
    // amount of the type differs from the source's. A listed code with no variant still fails the
    // whole edit in FindVariants.
    for (const VariantPtr& variant : listed)
        if (variant.get() != source.get() && variant->GetTaskAmount(taskType) == amount)
            targets.push_back(variant);
    return 1;
}

/// The tasks of the type in the target, in its task order, each with the source's task of the
/// same number. Variants of one amount are numbered alike; a task without a counterpart is left
/// out and keeps its settings.
std::vector<std::pair<TaskPtr, TaskPtr>> Counterparts(const CVariant& source,
                                                      const CVariant& target, long taskType) {
    std::vector<std::pair<TaskPtr, TaskPtr>> pairs;
    const _smart_ptr_t<CTaskArray> sourceTasks = source.GetTasks();
    // Pairs are matched by task number within the type; for example, the target's type-1 task 3
    // pairs with the source's type-1 task 3.
    for (const TaskPtr& task : TasksOfType(target, taskType))
        if (TaskPtr sourceTask = sourceTasks->GetByNumber(task->GetTaskNumber(), taskType))
            pairs.emplace_back(task, sourceTask);
    return pairs;
}

/// The task of one variant named by type and number; 0 with the message when there is none.
int FindTask(const CVariantArray& variants, long taskType, long variantCode, long taskNumber,
             VariantPtr& variant, TaskPtr& task, CCommentCreater& comment) {
    if (!IsTaskType(taskType))
        return Fail(comment, kWrongType);
    variant = variants.GetByCode(variantCode);
    if (!variant)
        return Fail(comment, kWrongVariant);
    task = variant->GetTasks()->GetByNumber(taskNumber, taskType);
    if (!task)
        return Fail(comment, kWrongTask);
    return 1;
}

/// A new task with the default check settings of its type and the categories 0 and 1.
TaskPtr MakeTask(long variantID, long taskType, long taskNumber, long mainNumber) {
    // Indexed by task type, so taskType must be 0 to 3; for example, a type 1 task gets check type
    // 100 and number param 0.
    static const long checkTypes[4] = {0, 100, 200, 300};
    static const long numberParams[4] = {4, 0, 1, 1};
    CTask task;
    task.SetVariantFK(variantID);
    task.SetMainNumber(mainNumber);
    task.SetTaskTypeCode(taskType);
    task.SetTaskNumber(taskNumber);
    task.SetCheckTypeCode(checkTypes[taskType]);
    task.SetNumberParam(numberParams[taskType]);
    // Created first so that its ID can be given to the two categories below.
    TaskPtr created = CTask::Create(task);
    for (long code = 0; code < 2; ++code) {
        CCategory category;
        category.SetTaskFK(created->GetTaskID());
        category.SetCategoryCode(code);
        created->GetCategories()->Add(CCategory::Create(category));
    }
    return created;
}

// One insert for the task and one for each non-null category. closedCategories goes on to
// NewCategory: ChangeTaskAmount passes true, ChangeVariantRange false.
void NewTaskStatements(StatementBatch& batch, const CTask& task, bool closedCategories) {
    batch.Add(AdminSql::NewTask(task));
    for (const CategoryPtr& category : *task.GetCategories())
        if (category)
            batch.Add(AdminSql::NewCategory(*category, closedCategories));
}

// Any code other than 0 to 2 sets the D amount; the callers pass only checked codes.
void SetTaskAmount(CVariant& variant, long taskType, long amount) {
    switch (taskType) {
        case 0:
            variant.SetTaskAmountA(amount);
            break;
        case 1:
            variant.SetTaskAmountB(amount);
            break;
        case 2:
            variant.SetTaskAmountC(amount);
            break;
        default:
            variant.SetTaskAmountD(amount);
            break;
    }
}

}  // namespace

// Keeps the first occurrence of each number in input order; for example, {3, 1, 3, 2} gives {3, 1,
// 2}.
std::vector<long> Distinct(const std::vector<long>& numbers) {
    std::vector<long> distinct;
    std::unordered_set<long> seen;
    for (long number : numbers)
        if (seen.insert(number).second)
            distinct.push_back(number);
    return distinct;
}

int ChangeTaskAnchor(CVariantArray& variants, long taskType, long variantCode, long taskNumber,
                     long anchorNumber, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ChangeTaskAnchor");
    VariantPtr variant;
    TaskPtr task;
    if (!FindTask(variants, taskType, variantCode, taskNumber, variant, task, comment))
        return 0;
    // Only a positive anchor must be unique among the variant's tasks of the type; zero or less
    // skips the check.
    if (anchorNumber > 0)
        for (const TaskPtr& other : TasksOfType(*variant, taskType))
            if (other.get() != task.get() && other->GetAnchorNumber() == anchorNumber)
                return Fail(comment, kAnchorTaken);
    StatementBatch batch;
    batch.Add(AdminSql::TaskAnchor(anchorNumber, task->GetTaskID()));
    // The lambda runs only after the commit, or at once when the database has no handle.
    return RunThenApply(database, {batch}, comment, [&] { task->SetAnchorNumber(anchorNumber); });
}

int ChangeTaskIncorrect(CVariantArray& variants, long taskType, long variantCode, long taskNumber,
                        int isIncorrect, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ChangeTaskIncorrect");
    VariantPtr variant;
    TaskPtr task;
    if (!FindTask(variants, taskType, variantCode, taskNumber, variant, task, comment))
        return 0;
    StatementBatch batch;
    batch.Add(AdminSql::TaskIncorrect(isIncorrect, task->GetTaskID()));
    return RunThenApply(database, {batch}, comment, [&] { task->SetIsIncorrect(isIncorrect); });
}

int ChangeTaskParams(CVariantArray& variants, const CString& subjectText, long taskType,
                     const std::vector<long>& variantCodes, const std::vector<long>& taskNumbers,
                     long checkTypeCode, long numberParam, const CString& stringParam,
                     long categoryCount, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ChangeTaskParams");
    if (!IsTaskType(taskType))
        return Fail(comment, kWrongType);
    std::vector<VariantPtr> listed;
    if (!FindVariants(variants, variantCodes, subjectText, listed, comment))
        return 0;
    // The numbers are deduplicated once and used for every variant.
    const std::vector<long> numbers = Distinct(taskNumbers);
    std::vector<ParamChange> changes;
    std::vector<StatementBatch> batches;
    for (const VariantPtr& variant : listed) {
        StatementBatch batch;
        std::vector<long> found;
        const _smart_ptr_t<CTaskArray> tasks = variant->GetTasks();
        for (long number : numbers) {
            const TaskPtr task = tasks->GetByNumber(number, taskType);
            if (!task)
                continue;
            ParamChange change{PlanCategories(task, categoryCount), checkTypeCode, numberParam,
                               stringParam};
            AddCategoryStatements(batch, change.categories, AdminSql::ChangedCategory);
            found.push_back(task->GetTaskNumber());
            changes.push_back(change);
        }
        // One settings statement per variant lists the numbers found there, and it is added even
        // when none were found.
        batch.Add(AdminSql::ChangedTaskParams(checkTypeCode, numberParam, stringParam,
                                              variant->GetVariantID(), taskType, found));
        batches.push_back(batch);
    }
    return RunThenApply(database, batches, comment, [&] {
        for (const ParamChange& change : changes)
            ApplyParams(change);
    });
}

int ApplyTaskParams(CVariantArray& variants, const CString& subjectText, long taskType,
                    const std::vector<long>& variantCodes, long sourceVariantCode,
                    CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ApplyTaskParams");
    VariantPtr source;
    std::vector<VariantPtr> targets;
    if (!FindSourceAndTargets(variants, subjectText, taskType, variantCodes, sourceVariantCode,
                              source, targets, comment))
        return 0;
    std::vector<ParamChange> changes;
    std::vector<StatementBatch> batches;
    for (const VariantPtr& target : targets) {
        std::vector<ParamChange> own;
        for (const auto& [task, sourceTask] : Counterparts(*source, *target, taskType))
            own.push_back(CopyParams(task, *sourceTask));
        // The category statements of every task first, then the tasks' settings.
        StatementBatch batch;
        for (const ParamChange& change : own)
            AddCategoryStatements(batch, change.categories, AdminSql::AppliedCategory);
        for (const ParamChange& change : own)
            batch.Add(AdminSql::AppliedTaskParams(change.checkTypeCode, change.numberParam,
                                                  change.stringParam, target->GetVariantID(),
                                                  change.categories.task->GetTaskID()));
        batches.push_back(batch);
        // The changes of all variants are applied together, after the single transaction.
        changes.insert(changes.end(), own.begin(), own.end());
    }
    return RunThenApply(database, batches, comment, [&] {
        for (const ParamChange& change : changes)
            ApplyParams(change);
    });
}

int ApplyTaskAnchor(CVariantArray& variants, const CString& subjectText, long taskType,
                    const std::vector<long>& variantCodes, long sourceVariantCode,
                    CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ApplyTaskAnchor");
    VariantPtr source;
    std::vector<VariantPtr> targets;
    if (!FindSourceAndTargets(variants, subjectText, taskType, variantCodes, sourceVariantCode,
                              source, targets, comment))
        return 0;
    std::vector<std::pair<TaskPtr, long>> changes;
    std::vector<StatementBatch> batches;
    for (const VariantPtr& target : targets) {
        StatementBatch batch;
        for (const auto& [task, sourceTask] : Counterparts(*source, *target, taskType)) {
            const long anchor = sourceTask->GetAnchorNumber();
            // An equal anchor sends no statement. No uniqueness check is made on the copied
            // anchors.
            if (anchor == task->GetAnchorNumber())
                continue;
            batch.Add(AdminSql::AppliedAnchor(anchor, task->GetTaskID()));
            changes.emplace_back(task, anchor);
        }
        // A target with nothing to change still adds an empty batch; RunInTransaction sends
        // nothing when every batch is empty.
        batches.push_back(batch);
    }
    return RunThenApply(database, batches, comment, [&] {
        for (const auto& [task, anchor] : changes)
            task->SetAnchorNumber(anchor);
    });
}

int ApplyTaskParamsFrom(CVariantArray& variants, const CString& subjectText, long taskType,
                        long variantCode, const CVariantArray& sources, const CString& sourceText,
                        CString* error) {
    CCommentCreater comment(error, "CSubject::_ApplyTaskParams");
    if (!IsTaskType(taskType))
        return Fail(comment, kWrongType);
    // Only the first source variant is used, as the source for every task.
    if (sources.Size() == 0 || !sources.Get(0)) {
        CString text;
        text.Format("Отсутствует перечень вариантов для предмета (%s)!", sourceText.GetString());
        return Fail(comment, text);
    }
    const VariantPtr target = variants.GetByCode(variantCode);
    if (!target)
        return Fail(comment, MissingVariant(variantCode, subjectText));
    std::vector<ParamChange> changes;
    for (const auto& [task, sourceTask] : Counterparts(*sources.Get(0), *target, taskType))
        changes.push_back(CopyParams(task, *sourceTask));
    // Memory only: no statement is built and no database is taken.
    for (const ParamChange& change : changes)
        ApplyParams(change);
    return 1;
}

int ChangeTaskAmount(CVariantArray& variants, SubjectFacts& subject, long taskType,
                     const std::vector<long>& variantCodes, int updateSubject, long newAmount,
                     CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ChangeTaskAmount");
    if (!IsTaskType(taskType))
        return Fail(comment, kWrongType);
    std::vector<VariantPtr> listed;
    if (!FindVariants(variants, variantCodes, subject.text, listed, comment))
        return 0;
    // Checked after the variants are found, so an unknown variant is reported before a bad amount.
    if (newAmount < 0 || newAmount > kMaxTaskAmount)
        return Fail(comment, kWrongAmount);

    struct AmountChange {
        VariantPtr variant;
        std::vector<TaskPtr> added;
        // Main numbers of the tasks that go, ascending, closed by the bound.
        std::vector<long> removedMain;
    };
    std::vector<AmountChange> changes;
    std::vector<StatementBatch> batches;
    for (const VariantPtr& variant : listed) {
        AmountChange change{variant, {}, {}};
        // Main numbers of new tasks continue after `total`, the value GetTaskAmount gives for -1.
        const long total = variant->GetTaskAmount(-1);
        const long amount = variant->GetTaskAmount(taskType);
        const long variantID = variant->GetVariantID();
        if (newAmount > amount) {
            StatementBatch batch;
            // Example: 3 tasks of the type, total 8 and newAmount 5 add task numbers 4 and 5 with
            // main numbers 9 and 10.
            for (long i = 0; i < newAmount - amount; ++i) {
                change.added.push_back(
                    MakeTask(variantID, taskType, amount + i + 1, total + i + 1));
                NewTaskStatements(batch, *change.added.back(), true);
            }
            batches.push_back(batch);
        } else if (amount > newAmount) {
            for (const TaskPtr& task : TasksOfType(*variant, taskType))
                if (task->GetTaskNumber() > newAmount)
                    change.removedMain.push_back(task->GetMainNumber());
            // The sorted main numbers that go, plus the bound, split the main numbers into gaps,
            // and each task in the j-th gap drops by j. Example: removing mains 4 and 7 gives
            // bounds {4, 7, 1000}. Mains 5 and 6 become 4 and 5, mains 8 to 999 drop by 2, and
            // mains from 1000 on stay.
            std::sort(change.removedMain.begin(), change.removedMain.end());
            change.removedMain.push_back(kMainNumberBound);
            StatementBatch batch;
            AdminSql::RemoveTasksAbove(batch, variantID, taskType, newAmount);
            // One CloseMainNumbers statement per gap, matching the memory renumbering further
            // down.
            for (size_t j = 1; j < change.removedMain.size(); ++j)
                batch.Add(AdminSql::CloseMainNumbers(static_cast<long>(j), variantID,
                                                     change.removedMain[j - 1],
                                                     change.removedMain[j]));
            batches.push_back(batch);
        }
        // The amount statement is sent for every listed variant, even when its amount already
        // equals newAmount.
        StatementBatch amountBatch;
        amountBatch.Add(AdminSql::VariantTaskAmount(taskType, newAmount, variantID));
        batches.push_back(amountBatch);
        changes.push_back(change);
    }
    if (updateSubject) {
        StatementBatch batch;
        batch.Add(AdminSql::SubjectTaskAmount(taskType, newAmount, subject.subjectID));
        batches.push_back(batch);
    }
    // Memory changes only after this returns 1, so a failure leaves every variant as it was.
    if (!RunInTransaction(database, batches, comment))
        return 0;

    for (const AmountChange& change : changes) {
        const _smart_ptr_t<CTaskArray> tasks = change.variant->GetTasks();
        if (!change.added.empty()) {
            for (const TaskPtr& task : change.added)
                tasks->Add(task);
            tasks->DoSort1();
        }
        if (!change.removedMain.empty()) {
            // TasksOfType returns its own vector, so deleting from the task array does not disturb
            // this loop.
            for (const TaskPtr& task : TasksOfType(*change.variant, taskType))
                if (task->GetTaskNumber() > newAmount)
                    tasks->Del(task);
            const std::vector<long>& bounds = change.removedMain;
            for (const TaskPtr& task : *tasks) {
                if (!task)
                    continue;
                const long main = task->GetMainNumber();
                for (size_t j = 1; j < bounds.size(); ++j)
                    if (main > bounds[j - 1] && main < bounds[j])
                        task->SetMainNumber(main - static_cast<long>(j));
            }
        }
        SetTaskAmount(*change.variant, taskType, newAmount);
    }
    // This fills the caller's SubjectFacts, which CSubject::ChangeTaskAmount then writes back.
    if (updateSubject)
        subject.taskAmounts[taskType] = newAmount;
    return 1;
}

int ChangeVariantRange(CVariantArray& variants, const SubjectFacts& subject,
                       const std::vector<long>& variantCodes, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSubject::ChangeVariantRange");
    // Starts with every non-null variant. Each listed code that matches one takes it off this
    // list, and whatever remains is removed.
    std::vector<VariantPtr> removed(variants.begin(), variants.end());
    removed.erase(std::remove(removed.begin(), removed.end(), VariantPtr()), removed.end());
    std::vector<VariantPtr> added;
    for (long code : Distinct(variantCodes)) {
        const auto kept = std::find_if(removed.begin(), removed.end(), [code](const VariantPtr& v) {
            return v->GetVariantCode() == code;
        });
        if (kept != removed.end()) {
            removed.erase(kept);
            continue;
        }
        // A listed code without a variant gets a new one, with the subject's test type and task
        // amounts.
        CVariant fresh;
        fresh.SetVariantCode(code);
        fresh.SetTestTypeFK(subject.testTypeFK);
        fresh.SetSubjectFK(subject.subjectID);
        fresh.SetTaskAmountA(subject.taskAmounts[0]);
        fresh.SetTaskAmountB(subject.taskAmounts[1]);
        fresh.SetTaskAmountC(subject.taskAmounts[2]);
        fresh.SetTaskAmountD(subject.taskAmounts[3]);
        const VariantPtr variant = CVariant::Create(fresh);
        // Main numbers run across the types in order A to D; for example, amounts {2, 1, 0, 0}
        // give A1 main 1, A2 main 2 and B1 main 3.
        long mainNumber = 1;
        for (long taskType = 0; taskType < 4; ++taskType)
            for (long number = 1; number <= subject.taskAmounts[taskType]; ++number)
                variant->GetTasks()->Add(
                    MakeTask(variant->GetVariantID(), taskType, number, mainNumber++));
        added.push_back(variant);
    }

    std::vector<StatementBatch> batches;
    for (const VariantPtr& variant : removed) {
        StatementBatch batch;
        // RemoveVariant fills the batch with the statements that remove this variant.
        AdminSql::RemoveVariant(batch, variant->GetVariantID());
        batches.push_back(batch);
    }
    for (const VariantPtr& variant : added) {
        StatementBatch batch;
        batch.Add(AdminSql::NewVariant(*variant));
        // Categories of new variants' tasks are inserted with closedCategories false, unlike those
        // of tasks added by ChangeTaskAmount.
        for (const TaskPtr& task : *variant->GetTasks())
            NewTaskStatements(batch, *task, false);
        batches.push_back(batch);
    }
    if (!RunInTransaction(database, batches, comment))
        return 0;

    // Memory follows only after the commit; with a database never opened, as CDataFile passes, the
    // change is made in memory alone.
    for (const VariantPtr& variant : removed)
        variants.Del(variant);
    for (const VariantPtr& variant : added)
        variants.Add(variant);
    // Re-sorted so that added variants take their place among the kept ones.
    variants.DoSort();
    return 1;
}

}  // namespace QorDat::Internal::TaskEdits
