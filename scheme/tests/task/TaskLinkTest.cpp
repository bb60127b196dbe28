// Linking after loading: task types, check types, categories and tasks resolved, sorted and
// indexed, with the error texts of a broken reference; look-ups by number; new IDs.
#include <gtest/gtest.h>

#include "CCategoryArray.h"
#include "CCheckTypeArray.h"
#include "CDatabase.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "TaskFixtures.h"

namespace TaskLinkTest {
namespace {

using namespace SCHEME;
using namespace TaskFixtures;

// Builds a task with variant 40, the same variant every InitTask call below is given, so only the
// references a test changes can break.
_smart_ptr_t<CTask> MakeTask(long id, long mainNumber, long taskType, long number,
                             long checkTypeCode = 1) {
    _smart_ptr_t<CTask> task(new CTask);
    task->SetTaskID(id);
    task->SetVariantFK(40);
    task->SetMainNumber(mainNumber);
    task->SetTaskTypeCode(taskType);
    task->SetTaskNumber(number);
    task->SetCheckTypeCode(checkTypeCode);
    return task;
}

// Check type 1 has task type 0 and check type 2 has task type 1, with no module. InitPointers
// links them without binding a plug-in. The alphabet reaches category values only through check
// type 2.
CCheckTypeArray CheckTypes(const char* alphabet = "") {
    CCheckTypeArray array;
    for (long code : {1L, 2L})
        array.Add(CCheckType::Create(MakeCheckType(code, code - 1, "", "", alphabet)));
    EXPECT_EQ(array.InitPointers(nullptr), 1);
    return array;
}

TEST(CheckTypeLink, ResolvesTheTaskTypeAndRefusesAnUnknownOne) {
    CCheckType checkType = MakeCheckType(15, 3, "", "");
    // Task type 3 resolves to a task type record and its name; code 4 is refused with the check
    // type's code and name in the text.
    EXPECT_EQ(checkType.InitPointers(nullptr), 1);
    ASSERT_NE(checkType.GetTaskType(), nullptr);
    EXPECT_EQ(checkType.GetTaskType()->name, "Задание типа D");

    checkType.SetTaskTypeCode(4);
    checkType.SetCheckTypeName("Матрица");
    CString err;
    EXPECT_EQ(checkType.InitPointers(&err), 0);
    EXPECT_EQ(err, "Неверная ссылка на тип задания (4) для типа проверки (15, 'Матрица').");

    CCheckTypeArray array;
    array.Add(CCheckType::Create(checkType));
    EXPECT_EQ(array.InitPointers(&err), 0);
    // The array adds its own header line above the check type's message.
    EXPECT_EQ(err.Find("Ошибка инициализации массива типов проверок.\nНеверная ссылка"), 0);
}

TEST(CheckTypeLink, SortsByCodeAndFindsThroughAStaleIndex) {
    CCheckTypeArray array;
    for (long code : {30L, 10L, 20L, 10L})
        array.Add(CCheckType::Create(MakeCheckType(code, 0, "", "")));
    // Before InitPointers there is no index, so the search returns the first 10, at position 1.
    EXPECT_EQ(array.GetByCode(10), array.Get(1)) << "without an index the first one";
    // InitPointers sorts by code to 10, 10, 20, 30. The code map keeps one entry per code, 3 in
    // all, and for the duplicate 10 the later position.
    ASSERT_EQ(array.InitPointers(nullptr), 1);
    EXPECT_EQ(array.Get(0)->GetCheckTypeCode(), 10);
    EXPECT_EQ(array.Get(3)->GetCheckTypeCode(), 30);
    EXPECT_EQ(array.GetByCode(10), array.Get(1)) << "the index keeps the later position";
    EXPECT_EQ(array.GetCodeMap().size(), 3u);

    // Inserting at the front shifts every position, so the index is stale. GetByCode(30) must
    // still return a check type with code 30, while the absent code 99 gives nothing.
    array.Ins(0, CCheckType::Create(MakeCheckType(5, 0, "", "")));
    ASSERT_TRUE(array.GetByCode(30));
    EXPECT_EQ(array.GetByCode(30)->GetCheckTypeCode(), 30);
    EXPECT_FALSE(array.GetByCode(99));
}

TEST(CategoryLink, SortsByCodeAndFindsByCodeAndID) {
    CTask task;
    task.SetTaskID(70);
    CCategoryArray& categories = *task.GetCategories();
    categories.Add(MakeCategory(703, 70, 2, "x"));
    categories.Add(MakeCategory(701, 70, 0, ""));
    categories.Add(MakeCategory(702, 70, 1, "y"));
    // InitCategoryArray sorts by code to 0, 1, 2 and points each category back at the task.
    ASSERT_EQ(categories.InitCategoryArray(CheckTypes(), task, nullptr), 1);
    for (unsigned long pos = 0; pos < 3; ++pos)
        EXPECT_EQ(categories.Get(pos)->GetCategoryCode(), static_cast<long>(pos));
    EXPECT_EQ(categories.GetByCode(0)->GetCategoryID(), 701);
    EXPECT_EQ(categories.GetByID(703)->GetCategoryCode(), 2);
    EXPECT_EQ(categories.GetByID(703)->GetTask(), &task);
    EXPECT_FALSE(categories.GetByCode(5));
    EXPECT_FALSE(CCategoryArray::GetNullCategory());
    // The category code is printed with two digits, so code 1 gives "01".
    EXPECT_EQ(categories.Get(1)->ToString(), "Категория №01");
}

TEST(CategoryLink, TypeBValuesKeepOnlyTheCheckAlphabetAndSeparators) {
    // clang-format off
    const struct { const char* alphabet; const char* value; const char* expected; } cases[] = {
        {"0-9", "1a-2 3#4б#", "123#4#"},
        {"",    "ab#c#",      "##"},
        {"а-я", "Аб#В г",     "аб#вг"},
    };
    // clang-format on
    for (const auto& row : cases) {
        // Only task type 1 filters category values. It keeps the check type's alphabet and the '#'
        // separators, and lower-cases letters: "Аб#В г" becomes "аб#вг". An empty alphabet keeps
        // only the separators, and task type 0 keeps the value unchanged.
        for (long taskType : {0L, 1L}) {
            CTask task;
            task.SetTaskID(80);
            task.SetTaskTypeCode(taskType);
            task.SetCheckTypeCode(2);
            // The category goes through check type 2, whose alphabet is the row's.
            CCategory category = *MakeCategory(801, 80, 1, row.value);
            ASSERT_EQ(category.InitCategory(CheckTypes(row.alphabet), task, nullptr), 1);
            EXPECT_EQ(category.GetCategoryValue(), taskType == 1 ? row.expected : row.value)
                << row.value;
        }
    }
}

TEST(CategoryLink, AWrongTaskReferenceReadsFromTheTaskDown) {
    _smart_ptr_t<CTask> task = MakeTask(90, 3, 1, 3);
    task->GetCategories()->Add(MakeCategory(901, 91, 2, "a"));
    CString err = "прежний текст";
    // The category points at task 91, not 90. The error nests from the task down and replaces the
    // old text. The task label is built from ID 90, main number 3 padded to "003", type 1 and
    // number 3 padded to "003".
    EXPECT_EQ(task->InitTask(CheckTypes(), nullptr, 40, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации задания (90 003 1 003).\n"
              "Ошибка инициализации массива категорий.\n"
              "Неверная ссылка на задание (91) для категории (901 02).");
}

TEST(TaskLink, ReportsTheFirstBrokenReference) {
    // clang-format off
    const struct { long variantFK; long taskType; long checkType; const char* expected; } cases[] = {
        {41, 0, 1, "Неверная ссылка на вариант (41) для задания (95 007 0 002)."},
        {40, 4, 1, "Неверный код типа задания (4) для задания (95 007 4 002)."},
        {40, 0, 9, "Неверный код типа проверки (9) для задания (95 007 0 002)."},
    };
    // clang-format on
    for (const auto& row : cases) {
        // Each row breaks one reference: variant 41 against 40, task type 4, or check type 9.
        _smart_ptr_t<CTask> task = MakeTask(95, 7, row.taskType, 2, row.checkType);
        task->SetVariantFK(row.variantFK);
        task->GetCategories()->Add(MakeCategory(951, 95, 1, "b"));
        task->GetCategories()->Add(MakeCategory(950, 95, 0, ""));
        CString err = "прежний текст";
        // The error holds only the task's own message, with no array header.
        EXPECT_EQ(task->InitTask(CheckTypes(), nullptr, 40, &err), 0);
        EXPECT_EQ(err, row.expected);
        // The categories were linked first.
        EXPECT_EQ(task->GetCategories()->Get(0)->GetCategoryCode(), 0);
    }
}

TEST(TaskLink, ResolvesTaskTypeAndCheckType) {
    CCheckTypeArray checkTypes = CheckTypes();
    // Task type 1 with check type 2 resolves both references, and a null variant source leaves
    // GetVariant null.
    _smart_ptr_t<CTask> task = MakeTask(96, 1, 1, 1, 2);
    ASSERT_EQ(task->InitTask(checkTypes, nullptr, 40, nullptr), 1);
    EXPECT_EQ(task->GetTaskType()->name, "Задание типа B");
    EXPECT_EQ(task->GetCheckType(), checkTypes.GetByCode(2).get());
    EXPECT_EQ(task->GetVariant(), nullptr);
}

TEST(TaskArray, SortsIndexesAndFindsByNumber) {
    CTaskArray tasks;
    tasks.Add(MakeTask(3, 7, 1, 5));
    tasks.Add(MakeTask(1, 1, 0, 100));
    tasks.Add(MakeTask(2, 2, 1, 0));
    tasks.Add(MakeTask(4, 3, 0, 2));
    CString err;
    // Tasks are ordered by task type, then by number: IDs 4 (type 0, number 2), 1 (type 0, number
    // 100), 2 (type 1, number 0), 3 (type 1, number 5).
    ASSERT_EQ(tasks.InitTaskArray(CheckTypes(), nullptr, 40, &err), 1) << err.GetString();
    // Type A before type B, each by number.
    const long order[] = {4, 1, 2, 3};
    for (unsigned long pos = 0; pos < 4; ++pos)
        EXPECT_EQ(tasks.Get(pos)->GetTaskID(), order[pos]);

    // A type of -1 looks up by main number; any other type looks up by task type and number.
    EXPECT_EQ(tasks.GetByNumber(7, -1)->GetTaskID(), 3);
    EXPECT_EQ(tasks.GetByNumber(5, 1)->GetTaskID(), 3);
    // Type 0 number 100 and type 1 number 0 share the index key 100.
    EXPECT_EQ(tasks.GetByNumber(100, 0)->GetTaskID(), 1);
    EXPECT_EQ(tasks.GetByNumber(0, 1)->GetTaskID(), 2);
    EXPECT_FALSE(tasks.GetByNumber(6, 1));
    EXPECT_FALSE(tasks.GetByNumber(8, -1));
    EXPECT_EQ(tasks.GetByID(2)->GetTaskNumber(), 0);

    // DoSort2 reorders by main number, from 1 to 7.
    tasks.DoSort2();
    EXPECT_EQ(tasks.Get(0)->GetMainNumber(), 1);
    EXPECT_EQ(tasks.Get(3)->GetMainNumber(), 7);
    // The indexes are stale now; the look-ups still find the right tasks.
    EXPECT_EQ(tasks.GetByID(4)->GetMainNumber(), 3);
    EXPECT_EQ(tasks.GetByNumber(2, 0)->GetTaskID(), 4);

    // Check type 77 does not exist, so a new InitTaskArray fails with the array's header above the
    // task's message.
    CTask failing = *MakeTask(5, 9, 2, 1, 77);
    tasks.Add(CTask::Create(failing));
    EXPECT_EQ(tasks.InitTaskArray(CheckTypes(), nullptr, 40, &err), 0);
    EXPECT_EQ(err.Find("Ошибка инициализации массива заданий.\nНеверный код типа проверки (77)"),
              0);
}

TEST(TaskArray, CreateGivesNewIDsAndSharesTheCategories) {
    // With LastTaskID at 9, each Create hands out the next ID, 10 and then 11.
    CTaskArray::LastTaskID = 9;
    CTask source = *MakeTask(0, 1, 2, 12);
    source.GetCategories()->Add(MakeCategory(0, 0, 0, ""));
    _smart_ptr_t<CTask> created = CTask::Create(source);
    EXPECT_EQ(created->GetTaskID(), 10);
    // A source with ID 0 gives the copy its new ID as author ID. A source with ID 20 leaves the
    // author ID at 0.
    EXPECT_EQ(created->GetAuthorTaskID(), 10);
    // The copy shares the source's category array instead of copying it.
    EXPECT_EQ(created->GetCategories().get(), source.GetCategories().get());
    EXPECT_EQ(CTask::Create(source)->GetTaskID(), 11);
    // ToString writes task type 2 as "C" followed by number 12.
    EXPECT_EQ(created->ToString(), "Задание C12");

    source.SetTaskID(20);
    EXPECT_EQ(CTask::Create(source)->GetAuthorTaskID(), 0);

    CCategoryArray::LastCategoryID = 30;
    // CCategory::Create draws IDs from its own counter: 30 becomes 31.
    EXPECT_EQ(CCategory::Create(CCategory())->GetCategoryID(), 31);

    // Afterwards the source has no categories but the copy still has one, so ClearTask gives the
    // source a new array instead of emptying the shared one.
    source.ClearTask();
    EXPECT_EQ(source.GetCategories()->Size(), 0u);
    EXPECT_EQ(created->GetCategories()->Size(), 1u);
}

TEST(TaskCache, ATaskWithoutCategoriesCachesNothing) {
    CTask task;
    CDatabase closed;
    std::vector<long> variants;
    CString err;
    // An empty variant list fails both calls with the same text, before the closed database is
    // used.
    EXPECT_EQ(task.CacheCategories(variants, closed, &err), 0);
    EXPECT_EQ(err, "Перечень вариантов пуст");
    err.Empty();
    EXPECT_EQ(task.ClearCache(closed, &err), 0);
    EXPECT_EQ(err, "Перечень вариантов пуст");
}

TEST(CategoryLink, ATypeBTaskWithAnUnknownCheckTypeKeepsItsValues) {
    _smart_ptr_t<CTask> task = MakeTask(97, 1, 1, 1, 9);
    task->GetCategories()->Add(MakeCategory(971, 97, 1, "Ab-1#c"));
    CString err;
    // Check type 9 is unknown, so the task fails, and its type 1 category keeps "Ab-1#c"
    // unfiltered by the alphabet.
    EXPECT_EQ(task->InitTask(CheckTypes("а-я"), nullptr, 40, &err), 0);
    EXPECT_EQ(err, "Неверный код типа проверки (9) для задания (97 001 1 001).");
    EXPECT_EQ(task->GetCategories()->Get(0)->GetCategoryValue(), "Ab-1#c");
}

}  // namespace
}  // namespace TaskLinkTest
