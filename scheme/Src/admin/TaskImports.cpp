/*
 * Turns the parsed rows of an import file into database updates and then the matching in-memory
 * changes on a subject's variants. The category-text and number-parameter imports first check
 * every row with CheckRows. They then build one StatementBatch per row while recording which array
 * element each update touches, and run all batches through RunInTransaction. Only after that
 * succeeds do they replace each recorded element with an edited copy. The author-task import
 * checks variants as it goes, skips fields it cannot match and leaves its memory update to
 * RunThenApply.
 */
#include "TaskImports.h"

#include <climits>
#include <cstdlib>
#include <functional>

#include "AdminStatements.h"
#include "CCategory.h"
#include "CCategoryArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "StatementBatch.h"

namespace QorDat::Internal::TaskImports {

using SCHEME::CCategory;
using SCHEME::CTask;
using SCHEME::CTaskArray;
using SCHEME::CVariant;
using SCHEME::CVariantArray;

namespace {

using TaskPtr = _smart_ptr_t<CTask>;
using VariantPtr = _smart_ptr_t<CVariant>;

// Shared message for a row whose field count does not match the tasks it must cover.
const char kWrongFieldCount[] = "Неверное число разделителей.";

// Prefixes the reason with the row number counted from 1, so index 0 is reported as row 1; it
// always returns 0, so callers can return its result directly as failure.
int RowError(CCommentCreater& comment, size_t row, const CString& reason) {
    CString text;
    text.Format("Ошибка в строке %d.\n", static_cast<int>(row + 1));
    comment.CreateComment(text + reason, 0);
    return 0;
}

/// Calls `visit(position, task)` for each task of the type in the variant's task order.
void ForEachTask(const CVariant& variant, long taskType,
                 const std::function<void(unsigned long, const TaskPtr&)>& visit) {
    const _smart_ptr_t<CTaskArray> tasks = variant.GetTasks();
    // Positions index the variant's whole task array, not a count within the type, so callers can
    // later Set that same slot; null entries are skipped.
    for (unsigned long pos = 0; pos < tasks->Size(); ++pos) {
        const TaskPtr& task = static_cast<const CTaskArray&>(*tasks).Get(pos);
        if (task && task->GetTaskTypeCode() == taskType)
            visit(pos, task);
    }
}

/// Every row's variant, at least `offset` + 1 fields, and a field for every task of the type at
/// task number + `offset`; at the first row that fails, 0 with its text.
int CheckRows(const CVariantArray& variants, const Rows& rows, long taskType, long offset,
              std::vector<VariantPtr>& rowVariants, CCommentCreater& comment) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<CString>& row = rows[i];
        // At least offset + 1 fields are needed for the leading fields; with offset 1 (variant
        // code, category code) a row needs at least two.
        if (static_cast<long>(row.size()) <= offset)
            return RowError(comment, i, kWrongFieldCount);
        const long code = row.empty() ? 0 : FieldNumber(row[0]);
        const VariantPtr variant = variants.GetByCode(code);
        if (!variant) {
            CString text;
            text.Format("Неизвестный номер варианта %03d.", static_cast<int>(code));
            return RowError(comment, i, text);
        }
        bool fits = true;
        ForEachTask(*variant, taskType, [&](unsigned long, const TaskPtr& task) {
            // Task 3 with offset 1 reads field 4; a task number below 1 would land on a leading
            // field, so it fails the row.
            const long field = task->GetTaskNumber() + offset;
            // Once one task fails, fits stays false for the rest of the visit.
            fits = fits && task->GetTaskNumber() >= 1 && field < static_cast<long>(row.size());
        });
        if (!fits)
            return RowError(comment, i, kWrongFieldCount);
        // rowVariants stays parallel to rows, so callers index it with the same i.
        rowVariants.push_back(variant);
    }
    return 1;
}

}  // namespace

// strtoll in base 10 accepts leading blanks and a sign and yields 0 without digits; larger values
// are clamped, so "99999999999" becomes INT_MAX.
long FieldNumber(const CString& field) {
    const long long value = std::strtoll(field.GetString(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<long>(value);
}

// Field 1 is the category code; in each task of the type, the first category with that code takes
// the text from field task number + 1, and tasks with no such category add nothing.
int ImportCategoryTexts(CVariantArray& variants, const Rows& rows, long taskType,
                        CategoryText which, CDatabase& database, CCommentCreater& comment) {
    std::vector<VariantPtr> rowVariants;
    if (!CheckRows(variants, rows, taskType, 1, rowVariants, comment))
        return 0;
    // A change stores the array and position, not the category, because memory is updated by
    // putting an edited copy into that slot.
    struct Change {
        _smart_ptr_t<SCHEME::CCategoryArray> categories;
        unsigned long position;
        CString text;
    };
    std::vector<Change> changes;
    std::vector<StatementBatch> batches;
    for (size_t i = 0; i < rows.size(); ++i) {
        // CheckRows has already guaranteed at least two fields, so index 1 exists.
        const long code = FieldNumber(rows[i][1]);
        StatementBatch batch;
        ForEachTask(*rowVariants[i], taskType, [&](unsigned long, const TaskPtr& task) {
            const _smart_ptr_t<SCHEME::CCategoryArray> categories = task->GetCategories();
            for (unsigned long pos = 0; pos < categories->Size(); ++pos) {
                const auto& category =
                    static_cast<const SCHEME::CCategoryArray&>(*categories).Get(pos);
                if (!category || category->GetCategoryCode() != code)
                    continue;
                // CheckRows verified task number + 1 is below the row size for every task of the
                // type.
                const CString& text = rows[i][static_cast<size_t>(task->GetTaskNumber() + 1)];
                batch.Add(which == CategoryText::Value
                              ? AdminSql::ImportedCategoryValue(text, category->GetCategoryID())
                              : AdminSql::ImportedExceptionValue(text, category->GetCategoryID()));
                changes.push_back(Change{categories, pos, text});
                // Only the first matching category of a task is changed.
                break;
            }
        });
        // One batch per row is pushed even when it holds no statements.
        batches.push_back(batch);
    }
    // On a failed transaction nothing in memory has changed, since the changes were only recorded.
    if (!RunInTransaction(database, batches, comment))
        return 0;
    for (const Change& change : changes) {
        const auto& old =
            static_cast<const SCHEME::CCategoryArray&>(*change.categories).Get(change.position);
        // The stored category is replaced by an edited copy rather than changed in place.
        _smart_ptr_t<CCategory> copy(new CCategory(*old));
        if (which == CategoryText::Value)
            copy->SetCategoryValue(change.text);
        else
            copy->SetExceptionValue(change.text);
        change.categories->Set(change.position, copy);
    }
    return 1;
}

// Reads type-0 tasks with offset 0: field 0 is the variant code and field n holds the number of
// task n.
int ImportNumberParams(CVariantArray& variants, const Rows& rows, CDatabase& database,
                       CCommentCreater& comment) {
    std::vector<VariantPtr> rowVariants;
    if (!CheckRows(variants, rows, 0, 0, rowVariants, comment))
        return 0;
    struct Change {
        _smart_ptr_t<CTaskArray> tasks;
        unsigned long position;
        long number;
    };
    std::vector<Change> changes;
    std::vector<StatementBatch> batches;
    for (size_t i = 0; i < rows.size(); ++i) {
        StatementBatch batch;
        // The positions ForEachTask reports index this variant's task array, kept in each change
        // so the later Set addresses it.
        const _smart_ptr_t<CTaskArray> tasks = rowVariants[i]->GetTasks();
        ForEachTask(*rowVariants[i], 0, [&](unsigned long pos, const TaskPtr& task) {
            const long number = FieldNumber(rows[i][static_cast<size_t>(task->GetTaskNumber())]);
            batch.Add(AdminSql::ImportedNumberParam(number, task->GetTaskID()));
            changes.push_back(Change{tasks, pos, number});
        });
        batches.push_back(batch);
    }
    if (!RunInTransaction(database, batches, comment))
        return 0;
    for (const Change& change : changes) {
        const TaskPtr& old = static_cast<const CTaskArray&>(*change.tasks).Get(change.position);
        TaskPtr copy(new CTask(*old));
        copy->SetNumberParam(change.number);
        change.tasks->Set(change.position, copy);
    }
    return 1;
}

// Without an upfront check, an unknown variant stops the import with its 1-based position, and
// batches built so far are dropped; missing fields, code 0, unknown codes and author variants
// lacking a task of the same number and type are skipped silently.
int ImportAuthorTasks(CVariantArray& variants, const Rows& rows, long taskType, CDatabase& database,
                      CCommentCreater& comment) {
    std::vector<std::pair<TaskPtr, long>> changes;
    std::vector<StatementBatch> batches;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<CString>& row = rows[i];
        const long code = row.empty() ? 0 : FieldNumber(row[0]);
        const VariantPtr variant = variants.GetByCode(code);
        if (!variant) {
            CString text;
            text.Format("Неизвестный номер варианта %03d в позиции %d.", static_cast<int>(code),
                        static_cast<int>(i + 1));
            comment.AddError(text);
            return 0;
        }
        StatementBatch batch;
        ForEachTask(*variant, taskType, [&](unsigned long, const TaskPtr& task) {
            const long number = task->GetTaskNumber();
            if (number < 1 || number >= static_cast<long>(row.size()))
                return;
            const long source = FieldNumber(row[static_cast<size_t>(number)]);
            // A source code of 0 means no author and is not looked up.
            const VariantPtr author = source ? variants.GetByCode(source) : VariantPtr();
            const TaskPtr authorTask =
                author ? author->GetTasks()->GetByNumber(number, taskType) : TaskPtr();
            if (!authorTask)
                return;
            batch.Add(AdminSql::ImportedAuthorTask(authorTask->GetTaskID(), task->GetTaskID()));
            changes.emplace_back(task, authorTask->GetTaskID());
        });
        batches.push_back(batch);
    }
    // Unlike the other imports, this sets the author task ID on the task objects themselves
    // instead of copies.
    return RunThenApply(database, batches, comment, [&] {
        for (const auto& [task, authorTaskID] : changes)
            task->SetAuthorTaskID(authorTaskID);
    });
}

// A variant with five type-0 tasks needs exactly six fields: the code plus one per task; an empty
// row fails before field 0 is read.
int CheckNumberParamRow(const CVariantArray& variants, const std::vector<CString>& row,
                        CString* error) {
    CCommentCreater comment(error, "CDataFile::_Check");
    if (row.empty()) {
        comment.CreateComment(kWrongFieldCount, 0);
        return 0;
    }
    const long code = FieldNumber(row[0]);
    const VariantPtr variant = variants.GetByCode(code);
    if (!variant) {
        CString text;
        text.Format("Неизвестный номер варианта %03d.", static_cast<int>(code));
        comment.CreateComment(text, 0);
        return 0;
    }
    if (static_cast<long>(row.size()) != variant->GetTaskAmount(0) + 1) {
        comment.CreateComment(kWrongFieldCount, 0);
        return 0;
    }
    return 1;
}

// Three cases: nothing added lists only the existing variants, nothing existing lists only the
// added ones, otherwise both appear.
CString AddedVariantsSummary(const CString& addedVariants, const CString& oldVariants,
                             const CString& subjectName) {
    CString text;
    if (addedVariants.IsEmpty())
        text.Format("Новых вариантов не обнаружено.\nУже добавленные варианты (%s)",
                    oldVariants.GetString());
    else if (oldVariants.IsEmpty())
        text.Format("Успешно добавлены варианты (%s) для предмета (%s).", addedVariants.GetString(),
                    subjectName.GetString());
    else
        text.Format(
            "Успешно добавлены варианты (%s) для предмета (%s).\nУже добавленные "
            "варианты (%s)",
            addedVariants.GetString(), subjectName.GetString(), oldVariants.GetString());
    return text;
}

}  // namespace QorDat::Internal::TaskImports
