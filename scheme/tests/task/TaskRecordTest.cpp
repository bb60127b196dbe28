// Scheme file records of check types, tasks and answer categories: golden bytes both ways, the
// last-ID counters and the context lines a damaged record puts in front of the scheme exception.
#include <gtest/gtest.h>

#include "CCategoryArray.h"
#include "CCheckType.h"
#include "CCheckTypeArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "TaskFixtures.h"

namespace TaskRecordTest {
namespace {

using namespace SCHEME;
using namespace TaskFixtures;

CCheckType AlphabetCheckType() {
    CCheckType checkType;
    checkType.SetCheckTypeCode(5);
    checkType.SetCheckTypeName("Проверка по алфавиту");
    checkType.SetTaskTypeCode(1);
    checkType.SetCheckAlphabet("а-я");
    checkType.SetRemoveAlphabet(" -");
    checkType.SetStringParamName("Параметр");
    checkType.SetModuleName("ProbeB.dll");
    checkType.SetFunctionName("CheckAlphabet");
    return checkType;
}

CTask TaskWithThreeCategories() {
    CTask task;
    task.SetTaskID(7);
    task.SetVariantFK(3);
    task.SetMainNumber(12);
    task.SetTaskTypeCode(1);
    task.SetTaskNumber(5);
    task.SetCheckTypeCode(5);
    task.SetNumberParam(2);
    task.SetAuthorTaskID(70);
    task.SetEquatMethod("IRT");
    task.SetEquatParam("1.5");
    task.GetCategories()->Add(MakeCategory(101, 7, 0, ""));
    task.GetCategories()->Add(MakeCategory(102, 7, 1, "в"));
    task.GetCategories()->Add(MakeCategory(103, 7, 2, "а#б", "нет"));
    return task;
}

// Storing compares the exact bytes in both directions. A successful Load returns an empty text.
// LastCheckTypeCode is a static counter shared by every test in the run, so only a lower bound can
// be checked here.
TEST(CheckTypeRecord, WritesAndReadsTheGoldenBytes) {
    const std::string golden = Golden("checktype/alphabet/record.bin");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(RecordBytes::StoreOne(AlphabetCheckType()), golden);

    CCheckType read;
    // IsValid returns a writable reference. Zeroing it first means the later check for 1 shows
    // that loading set the flag, not the constructor.
    read.IsValid() = 0;
    ASSERT_EQ(Load(golden, read), "");
    EXPECT_EQ(read.IsValid(), 1);
    EXPECT_EQ(read.GetCheckTypeCode(), 5);
    EXPECT_EQ(read.GetCheckTypeName(), "Проверка по алфавиту");
    EXPECT_EQ(read.GetTaskTypeCode(), 1);
    EXPECT_EQ(read.GetCheckAlphabet(), "а-я");
    EXPECT_EQ(read.GetRemoveAlphabet(), " -");
    EXPECT_EQ(read.GetNumberParamName(), "");
    EXPECT_EQ(read.GetStringParamName(), "Параметр");
    EXPECT_EQ(read.GetModuleName(), "ProbeB.dll");
    EXPECT_EQ(read.GetFunctionName(), "CheckAlphabet");
    EXPECT_EQ(read.GetFunction(), nullptr);
    EXPECT_GE(CCheckTypeArray::LastCheckTypeCode, 5);
}

// The counter is preset to 40, so reading code 5 leaves it at 40. Storing and reading a copy with
// code 41 then raises it to 41, which shows a read only ever lifts the counter.
TEST(CheckTypeRecord, ReadingRaisesTheLastCodeOnlyUpwards) {
    CCheckTypeArray::LastCheckTypeCode = 40;
    CCheckType read;
    ASSERT_EQ(Load(Golden("checktype/alphabet/record.bin"), read), "");
    EXPECT_EQ(CCheckTypeArray::LastCheckTypeCode, 40);

    CCheckType high = AlphabetCheckType();
    high.SetCheckTypeCode(41);
    ASSERT_EQ(Load(RecordBytes::StoreOne(high), read), "");
    EXPECT_EQ(CCheckTypeArray::LastCheckTypeCode, 41);
}

// Dropping the last three bytes makes the read fail after the code was taken. The text starts at
// offset 0 with the "[00000000]:" prefix, the code read so far (5) and the counter at the time
// (9). The record's own error message comes after that line, hence the Find greater than 0.
TEST(CheckTypeRecord, ATruncatedRecordMarksTheCheckTypeInvalid) {
    const std::string golden = Golden("checktype/alphabet/record.bin");
    CCheckTypeArray::LastCheckTypeCode = 9;
    CCheckType read;
    const CString text = Load(golden.substr(0, golden.size() - 3), read);
    EXPECT_EQ(read.IsValid(), 0);
    EXPECT_FALSE(read.GetErrorMessage().IsEmpty());
    EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении типа проверки: 5 (прд: 9):"), 0)
        << text.GetString();
    EXPECT_GT(text.Find(read.GetErrorMessage()), 0);
}

// A full round trip. IsIncorrect is never set by the builder and reads back as 0. Storing the task
// that was read must reproduce the golden bytes again.
TEST(TaskRecord, WritesAndReadsTheGoldenBytesWithThreeCategories) {
    const std::string golden = Golden("task/three-categories/record.bin");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(RecordBytes::StoreOne(TaskWithThreeCategories()), golden);

    CTask read;
    ASSERT_EQ(Load(golden, read), "");
    EXPECT_EQ(read.IsValid(), 1);
    EXPECT_EQ(read.GetTaskID(), 7);
    EXPECT_EQ(read.GetVariantFK(), 3);
    EXPECT_EQ(read.GetMainNumber(), 12);
    EXPECT_EQ(read.GetTaskTypeCode(), 1);
    EXPECT_EQ(read.GetTaskNumber(), 5);
    EXPECT_EQ(read.GetIsIncorrect(), 0);
    EXPECT_EQ(read.GetCheckTypeCode(), 5);
    EXPECT_EQ(read.GetNumberParam(), 2);
    EXPECT_EQ(read.GetAuthorTaskID(), 70);
    EXPECT_EQ(read.GetEquatMethod(), "IRT");
    EXPECT_EQ(read.GetEquatParam(), "1.5");
    const _smart_ptr_t<CCategoryArray> categories = read.GetCategories();
    ASSERT_EQ(categories->Size(), 3u);
    EXPECT_EQ(categories->GetDataSize(), 24u);
    const CCategory& last = *categories->Get(2);
    EXPECT_EQ(last.GetCategoryID(), 103);
    EXPECT_EQ(last.GetTaskFK(), 7);
    EXPECT_EQ(last.GetCategoryCode(), 2);
    EXPECT_EQ(last.GetCategoryValue(), "а#б");
    EXPECT_EQ(last.GetExceptionValue(), "нет");
    EXPECT_GE(CTaskArray::LastTaskID, 7);
    EXPECT_GE(CCategoryArray::LastCategoryID, 103);
    EXPECT_EQ(RecordBytes::StoreOne(read), golden);
}

// With the counters preset to 6 and 100, the first two categories 101 and 102 are read before the
// third fails, so the category line shows the counter at 102. The task line's "]" sits at offset
// 9, right after the ten characters of "[00000000". That task line ends with ".\r\n" and stands
// before the category line, which is followed by the record's message.
TEST(TaskRecord, ADamagedCategoryPutsTheTaskLineInFront) {
    const std::string golden = Golden("task/three-categories/record.bin");
    CTaskArray::LastTaskID = 6;
    CCategoryArray::LastCategoryID = 100;
    CTask read;
    // The last category loses the end of its exception value.
    const CString text = Load(golden.substr(0, golden.size() - 2), read);
    EXPECT_EQ(read.IsValid(), 0);
    EXPECT_FALSE(read.GetErrorMessage().IsEmpty());
    const int taskLine = text.Find("]: Ошибка при чтении задания: 7 (прд.: 6).\r\n");
    const int categoryLine = text.Find("]: Ошибка при чтении категории: 103 (прд.: 102):\r\n");
    EXPECT_EQ(taskLine, 9) << text.GetString();
    EXPECT_GT(categoryLine, taskLine) << text.GetString();
    EXPECT_GT(text.Find(read.GetErrorMessage()), categoryLine);
    // The two whole categories were appended before the third failed.
    EXPECT_EQ(read.GetCategories()->Size(), 2u);
}

// Only the first ten bytes are given. The task ID 7 is already in the line, together with the
// preset counter 2, and the line sits at offset 0.
TEST(TaskRecord, ATruncatedTaskFieldGivesTheTaskLine) {
    const std::string golden = Golden("task/three-categories/record.bin");
    CTaskArray::LastTaskID = 2;
    CTask read;
    const CString text = Load(golden.substr(0, 10), read);
    EXPECT_EQ(read.IsValid(), 0);
    EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении задания: 7 (прд.: 2):"), 0)
        << text.GetString();
}

// Two copies stand back to back. SkipLoad has to leave the archive exactly at the start of the
// second copy, which then reads in full, including its three categories.
TEST(TaskRecord, SkipLoadConsumesExactlyOneTask) {
    const std::string golden = Golden("task/three-categories/record.bin");
    std::string bytes = golden + golden;
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    // The configuration is handed on, never read.
    alignas(16) char storage[256] = {};
    CTask::SkipLoad(archive, reinterpret_cast<configuration_t&>(storage));
    CTask second;
    archive >> second;
    EXPECT_EQ(second.GetTaskID(), 7);
    EXPECT_EQ(second.GetCategories()->Size(), 3u);
}

// The count offset is 36 + 1 + 4 + 4 + 4 = 49, and the assert confirms that its low byte holds 3.
// Each replacement must be refused with no category appended: the largest positive count, all bits
// set, and 4, which is one more than the record holds.
TEST(TaskRecord, ACategoryCountBeyondTheDataIsRefusedBeforeReading) {
    std::string bytes = Golden("task/three-categories/record.bin");
    // The count stands after nine numbers, a text, a number and two texts.
    const size_t countAt = 9 * 4 + 1 + 4 + 4 + 4;
    ASSERT_EQ(bytes[countAt], 3);
    for (const char* count : {"\xFF\xFF\xFF\x7F", "\xFF\xFF\xFF\xFF", "\x04\x00\x00\x00"}) {
        bytes.replace(countAt, 4, count, 4);
        CTask read;
        const CString text = Load(bytes, read);
        EXPECT_EQ(read.IsValid(), 0);
        EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении задания: 7"), 0) << text.GetString();
        EXPECT_EQ(read.GetCategories()->Size(), 0u);
    }
}

}  // namespace
}  // namespace TaskRecordTest
