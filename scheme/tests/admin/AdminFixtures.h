#pragma once

// Variants built in code for the administration edits: tasks of each type numbered within the
// type, main numbers counting through all of them, each task with answer categories coded from 0.
#include <array>
#include <vector>

#include "CCategoryArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "TaskFixtures.h"

namespace AdminFixtures {

/// Hands out consecutive IDs from a base.
struct Ids {
    long next;
    long operator()() { return next++; }
};

inline _smart_ptr_t<SCHEME::CVariant> MakeVariant(Ids& ids, long subjectID, long code,
                                                  std::array<long, 4> amounts, int categories = 2) {
    SCHEME::CVariant variant;
    variant.SetVariantID(ids());
    variant.SetSubjectFK(subjectID);
    variant.SetTestTypeFK(6);
    variant.SetVariantCode(code);
    variant.SetTaskAmountA(amounts[0]);
    variant.SetTaskAmountB(amounts[1]);
    variant.SetTaskAmountC(amounts[2]);
    variant.SetTaskAmountD(amounts[3]);
    _smart_ptr_t<SCHEME::CVariant> made(new SCHEME::CVariant(variant));
    long main = 1;
    for (long type = 0; type < 4; ++type) {
        for (long number = 1; number <= amounts[type]; ++number) {
            _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
            task->SetTaskID(ids());
            task->SetVariantFK(made->GetVariantID());
            task->SetMainNumber(main++);
            task->SetTaskTypeCode(type);
            task->SetTaskNumber(number);
            task->SetAuthorTaskID(task->GetTaskID());
            for (int c = 0; c < categories; ++c)
                task->GetCategories()->Add(
                    TaskFixtures::MakeCategory(ids(), task->GetTaskID(), c, ""));
            made->GetTasks()->Add(task);
        }
    }
    return made;
}

/// (type, number, main number) of every task of a variant, in its task order.
inline std::vector<std::array<long, 3>> Shape(const SCHEME::CVariant& variant) {
    std::vector<std::array<long, 3>> shape;
    for (const auto& task : *variant.GetTasks())
        shape.push_back({task->GetTaskTypeCode(), task->GetTaskNumber(), task->GetMainNumber()});
    return shape;
}

inline _smart_ptr_t<SCHEME::CTask> TaskOf(const SCHEME::CVariantArray& variants, long code,
                                          long type, long number) {
    const auto variant = variants.GetByCode(code);
    return variant ? variant->GetTasks()->GetByNumber(number, type) : _smart_ptr_t<SCHEME::CTask>();
}

/// The category codes of a task, in array order.
inline std::vector<long> CategoryCodes(const SCHEME::CTask& task) {
    std::vector<long> codes;
    for (const auto& category : *task.GetCategories())
        codes.push_back(category->GetCategoryCode());
    return codes;
}

/// The file of an import case under tests/data/taskimport.
inline CString Input(const char* folder) {
    return CString(QOR_TEST_DATA_DIR) + "/taskimport/" + folder + "/input.txt";
}

}  // namespace AdminFixtures
