// Variants: their record with its tasks and scaling entries, copies that share them, linking,
// sorting and look-ups through the array's indexes, their figures and their database rows.
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "CCheckTypeArray.h"
#include "CRecordset.h"
#include "CSchemeException.h"
#include "CVariantArray.h"
#include "SchemeDbTest.h"
#include "SchemeStandIn.h"
#include "TaskFixtures.h"

namespace VariantTest {
namespace {

using namespace SCHEME;
using namespace ArchiveBytes;

// Check type code given to every task built here; LinkScheme registers the same code so that
// linking the tasks can resolve it.
constexpr long kCheckType = 921500;

/// A task of the variant with `categories` answer categories coded from 0.
_smart_ptr_t<CTask> Task(long id, long variant, long type, long number, int categories) {
    // The main number is type * 10 + number, so type 1 and number 1 give 11. Category IDs are id *
    // 10 + code, so task 51 with 3 categories gets 510, 511 and 512. Code 0 gets "0" and every
    // later code gets "1".
    _smart_ptr_t<CTask> task(new CTask);
    task->SetTaskID(id);
    task->SetVariantFK(variant);
    task->SetMainNumber(type * 10 + number);
    task->SetTaskTypeCode(type);
    task->SetTaskNumber(number);
    task->SetCheckTypeCode(kCheckType);
    for (int code = 0; code < categories; ++code)
        task->GetCategories()->Add(
            TaskFixtures::MakeCategory(id * 10 + code, id, code, code ? "1" : "0"));
    return task;
}

// Builds the entry by reading its archive bytes rather than through setters. Field order is ID,
// variant, mark100, theta, minSuffStat, the same order the round-trip test expects in a written
// variant.
CScalingData Scaling(long id, long variant, long mark100, double theta, double minSuffStat) {
    CScalingData entry;
    Read(Int32(id) + Int32(variant) + Int32(mark100) + Double(theta) + Double(minSuffStat),
         [&](CArchive& archive) { archive >> entry; });
    return entry;
}

// The task amounts A to D are 2, 1, 0 and 4, which total 7; GetTaskAmount returns that total for
// an index outside 0 to 3. Test type 6 and subject 70 match what LinkScheme registers.
CVariant Variant(long id, long code) {
    CVariant variant;
    variant.SetVariantID(id);
    variant.SetTestTypeFK(6);
    variant.SetSubjectFK(70);
    variant.SetVariantCode(code);
    variant.SetTaskAmountA(2);
    variant.SetTaskAmountB(1);
    variant.SetTaskAmountC(0);
    variant.SetTaskAmountD(4);
    variant.SetAuthorCode("А-17");
    return variant;
}

/// The variant of the round trip: two tasks and two scaling entries.
CVariant FullVariant() {
    // Tasks are added type 1 before type 0, and scalings mark 70 before mark 40, so the sorts done
    // by linking visibly reorder both. The tasks carry 3 + 2 = 5 categories.
    CVariant variant = Variant(5, 301);
    variant.GetTasks()->Add(Task(51, 5, 1, 1, 3));
    variant.GetTasks()->Add(Task(52, 5, 0, 2, 2));
    variant.GetScalings()->Add(
        _smart_ptr_t<CScalingData>(new CScalingData(Scaling(61, 5, 70, 1.5, 2.25))));
    variant.GetScalings()->Add(
        _smart_ptr_t<CScalingData>(new CScalingData(Scaling(62, 5, 40, -0.5, 1))));
    return variant;
}

/// A scheme with test type 6, subject 70 and the check type the tasks use.
class LinkScheme : public StandIn::Scheme {
public:
    // Registers test type 6 with subject 70, which every variant from Variant() refers to, and the
    // check type the tasks name, so InitVariant succeeds on an unchanged FullVariant.
    LinkScheme() {
        AddSubject(6, 70);
        m_checkTypes->Add(CCheckType::Create(TaskFixtures::MakeCheckType(kCheckType, 0, "", "")));
    }
    _smart_ptr_t<CCheckTypeArray> GetCheckTypes() const { return m_checkTypes; }

private:
    _smart_ptr_t<CCheckTypeArray> m_checkTypes{new CCheckTypeArray};
};

// Supplies the configuration reference that SkipLoad takes; the tests never build a real
// configuration for it.
configuration_t& UnusedConfiguration() {
    alignas(16) static char storage[256];
    return reinterpret_cast<configuration_t&>(storage);
}

/// Reads `bytes` as a variant; the full text of the scheme exception, or empty.
CString ReadFailure(const std::string& bytes, CVariant& variant) {
    CString text;
    Read(bytes, [&](CArchive& archive) {
        try {
            archive >> variant;
        } catch (CSchemeException* e) {
            text = e->GetFullMessage();
            e->Delete();
        }
    });
    return text;
}

// The variant's own fields in stream order: ID, test type, subject, code 301, amounts 2, 1, 0, 4,
// then the author code. The task count follows it.
std::string VariantHead(long id) {
    return Int32(id) + Int32(6) + Int32(70) + Int32(301) + Int32(2) + Int32(1) + Int32(0) +
           Int32(4) + ShortText("А-17");
}

TEST(SchemeVariant, RecordHoldsItsTasksAndScalingEntriesAndReadsBack) {
    const CVariant variant = FullVariant();
    const CTaskArray& tasks = *variant.GetTasks();
    // Layout: the head, task count 2, both task records, scaling count 2, then each scaling as ID,
    // variant, mark100, theta, minSuffStat.
    const std::string expected =
        VariantHead(5) + Int32(2) +
        Written([&](CArchive& a) { a << *tasks.Get(0) << *tasks.Get(1); }) + Int32(2) + Int32(61) +
        Int32(5) + Int32(70) + Double(1.5) + Double(2.25) + Int32(62) + Int32(5) + Int32(40) +
        Double(-0.5) + Double(1);
    const std::string written = Written([&](CArchive& a) { a << variant; });
    EXPECT_EQ(written, expected);

    // Starting the counter below the ID read (5) shows that reading raises LastVariantID to that
    // ID.
    CVariantArray::LastVariantID = 2;
    CVariant read;
    // Cleared first so the next checks prove that a successful read sets validity back to 1.
    read.IsValid() = 0;
    // The trailing Int32(9) is left unread (4 bytes remain), so the reader consumes exactly one
    // record.
    EXPECT_EQ(Read(written + Int32(9), [&](CArchive& a) { a >> read; }), 4u);
    EXPECT_EQ(read.IsValid(), 1);
    EXPECT_EQ(read.GetVariantCode(), 301);
    EXPECT_EQ(read.GetAuthorCode(), "А-17");
    EXPECT_EQ(read.GetTaskAmount(3), 4);
    EXPECT_EQ(read.GetTasks()->Size(), 2u);
    EXPECT_EQ(read.GetTasks()->Get(1)->GetCategories()->Size(), 2u);
    EXPECT_EQ(read.GetScalings()->Size(), 2u);
    EXPECT_EQ(read.GetScalings()->Get(0)->GetMinSuffStat(), 2.25);
    EXPECT_EQ(read.GetTasks()->GetDataSize(), 16u);
    EXPECT_EQ(read.GetScalings()->GetDataSize(), 16u);
    EXPECT_EQ(CVariantArray::LastVariantID, 5);
    EXPECT_EQ(Written([&](CArchive& a) { a << read; }), written);

    // Skipping consumes exactly the record and keeps nothing.
    CVariantArray::LastVariantID = 0;
    // A count of 2, two records, then 9: again 4 bytes remain, and the counter stays 0 because
    // skipping keeps no IDs.
    EXPECT_EQ(Read(Int32(2) + written + written + Int32(9),
                   [](CArchive& a) { CVariantArray::SkipLoad(a, UnusedConfiguration()); }),
              4u);
    EXPECT_EQ(CVariantArray::LastVariantID, 0);
}

TEST(SchemeVariant, ABrokenTaskRecordFailsWithTheVariantLineAboveTheTaskLine) {
    CVariantArray::LastVariantID = 4;
    const std::string task = Written([](CArchive& a) { a << *Task(51, 5, 1, 1, 3); });
    CVariant variant;
    // The last 3 bytes of the only task are cut off, so the task reader fails partway through.
    const CString text =
        ReadFailure(VariantHead(5) + Int32(1) + task.substr(0, task.size() - 3), variant);
    const int firstLineEnd = text.Find("\r\n");
    ASSERT_GT(firstLineEnd, 0) << text.GetString();
    // The first line names variant 5 and, after "прд.:", the counter value 4 that was set before
    // the read.
    EXPECT_EQ(text.Left(firstLineEnd), "[00000000]: Ошибка при чтении варианта: 5 (прд.: 4)");
    // Position 12 means the task line carries the same 12-character prefix as the variant line.
    EXPECT_EQ(text.Mid(firstLineEnd + 2).Find("Ошибка при чтении задания: 51"), 12)
        << text.GetString();
    EXPECT_EQ(variant.IsValid(), 0);
    EXPECT_FALSE(variant.GetErrorMessage().IsEmpty());

    // A cut scaling entry or the variant's own fields: a new scheme exception with the line.
    CVariant cut;
    // Head of variant 7, no tasks, one scaling, then only that scaling's ID, so the scaling record
    // runs out.
    const CString own = ReadFailure(VariantHead(7) + Int32(0) + Int32(1) + Int32(61), cut);
    EXPECT_EQ(own.Find("[00000000]: Ошибка при чтении варианта: 7 (прд.: 4):"), 0)
        << own.GetString();
    EXPECT_EQ(cut.IsValid(), 0);
}

TEST(SchemeVariant, ACountTheFileCannotHoldIsRefusedBeforeAnythingIsRead) {
    CVariant variant;
    // A task count of 0x7FFFFFFF is refused up front; no task is read, so the array stays empty.
    const CString text = ReadFailure(VariantHead(8) + Int32(0x7FFFFFFF) + Int32(0), variant);
    EXPECT_EQ(text.Find("Ошибка при чтении варианта: 8"), 12) << text.GetString();
    EXPECT_EQ(variant.GetTasks()->Size(), 0u);
}

TEST(SchemeVariant, SkipOfADamagedVariantFailsInsteadOfReadingOnFromTheMiddle) {
    const std::string written = Written([](CArchive& a) { a << FullVariant(); });
    bool failed = false;
    // A count of 2 with the second record cut to 30 bytes must throw, not resynchronise somewhere
    // inside the record.
    Read(Int32(2) + written + written.substr(0, 30), [&](CArchive& archive) {
        try {
            CVariantArray::SkipLoad(archive, UnusedConfiguration());
        } catch (CException* e) {
            failed = true;
            e->Delete();
        }
    });
    EXPECT_TRUE(failed);
}

TEST(SchemeVariant, TaskAmountsAndPrimaryMarks) {
    CVariant variant = Variant(5, 1);
    EXPECT_EQ(variant.GetTaskAmount(0), 2);
    EXPECT_EQ(variant.GetTaskAmount(1), 1);
    // Indexes 0 to 3 select amounts A to D; any other index, such as -1 or 7, gives their sum, 2 +
    // 1 + 0 + 4 = 7.
    EXPECT_EQ(variant.GetTaskAmount(-1), 7);
    EXPECT_EQ(variant.GetTaskAmount(7), 7);

    variant.GetTasks()->Add(Task(1, 5, 0, 1, 2));
    variant.GetTasks()->Add(Task(2, 5, 1, 1, 3));
    variant.GetTasks()->Add(Task(3, 5, 1, 2, 1));
    // Each task adds its category count minus one: 2, 3 and 1 categories give 1 + 2 + 0 = 3.
    // Restricted to type 1 (tasks 2 and 3) the sum is 2, to type 0 it is 1, and type 3 has no
    // tasks, giving 0.
    EXPECT_EQ(variant.GetPrimaryMark(-1), 3);
    EXPECT_EQ(variant.GetPrimaryMark(1), 2);
    EXPECT_EQ(variant.GetPrimaryMark(0), 1);
    EXPECT_EQ(variant.GetPrimaryMark(3), 0);
    variant.GetTasks()->Add(Task(4, 5, 3, 1, 0));
    EXPECT_EQ(variant.GetPrimaryMark(3), -1) << "a task without categories lowers the sum";

    // Codes are padded to three digits; 1234 is already longer and is shown whole.
    EXPECT_EQ(Variant(1, 7).ToString(), "Вариант №007");
    EXPECT_EQ(Variant(1, 1234).ToString(), "Вариант №1234");
}

TEST(SchemeVariant, CopiesShareTheirArraysUntilCleared) {
    CVariant source = Variant(5, 1);
    source.IsValid() = 0;
    source.SetErrorMessage("сбой");
    // The copy takes validity and the error text along with the fields, and shares the task array,
    // so a task added to it shows in source.
    CVariant copy(source);
    EXPECT_EQ(copy.IsValid(), 0);
    EXPECT_EQ(copy.GetErrorMessage(), "сбой");
    copy.GetTasks()->Add(Task(1, 5, 0, 1, 2));
    EXPECT_EQ(source.GetTasks()->Size(), 1u);
    // ClearVariant gives the copy arrays of its own, restores validity to 1 and resets the code to
    // 0, leaving source with its single task.
    copy.ClearVariant();
    copy.GetTasks()->Add(Task(2, 5, 0, 2, 2));
    EXPECT_EQ(source.GetTasks()->Size(), 1u);
    EXPECT_EQ(copy.IsValid(), 1);
    EXPECT_EQ(copy.GetVariantCode(), 0);

    CVariantArray::LastVariantID = 30;
    // ID 0 draws LastVariantID + 1 = 31 and raises the counter. A nonzero ID such as 9 is kept and
    // leaves the counter at 31.
    const _smart_ptr_t<CVariant> created = CVariant::Create(Variant(0, 4));
    EXPECT_EQ(created->GetVariantID(), 31);
    EXPECT_EQ(CVariant::Create(Variant(9, 4))->GetVariantID(), 9);
    EXPECT_EQ(CVariantArray::LastVariantID, 31);
}

TEST(SchemeVariant, LinkingBindsItsTasksAndScalingsAndNamesTheFirstFault) {
    LinkScheme scheme;
    CVariant variant = FullVariant();
    CString err;
    ASSERT_EQ(variant.InitVariant(scheme, &err), 1) << err.GetString();
    EXPECT_EQ(variant.GetTasks()->Get(0)->GetVariant(), &variant);
    // The mark-40 scaling, added second, is first after linking.
    EXPECT_EQ(variant.GetScalings()->Get(0)->GetMark100(), 40) << "scalings sorted by mark";
    EXPECT_NE(variant.GetSubject(), nullptr);

    CVariant wrongTask = FullVariant();
    // A task naming variant 6 inside variant 5 fails the task array, wrapped under the variant's
    // line.
    wrongTask.GetTasks()->Get(1)->SetVariantFK(6);
    EXPECT_EQ(wrongTask.InitVariant(scheme, &err), 0);
    EXPECT_EQ(
        err.Find("Ошибка инициализации варианта (5 301).\nОшибка инициализации массива заданий."),
        0)
        << err.GetString();

    CVariant wrongScaling = Variant(5, 301);
    wrongScaling.GetScalings()->Add(
        _smart_ptr_t<CScalingData>(new CScalingData(Scaling(61, 4, 70, 0, 0))));
    EXPECT_EQ(wrongScaling.InitVariant(scheme, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации варианта (5 301).\n"
              "Ошибка инициализации массива данных шкалирования.\n"
              "Неверная ссылка на вариант (4) для данных шкалирования (61).");

    CVariant wrongSubject = Variant(5, 2);
    wrongSubject.SetSubjectFK(17);
    EXPECT_EQ(wrongSubject.InitVariant(scheme, &err), 0);
    EXPECT_EQ(err, "Неверная ссылка на предмет (17) для варианта (5 002).");
    // With both test type and subject wrong, only the test type is reported.
    wrongSubject.SetTestTypeFK(9);
    EXPECT_EQ(wrongSubject.InitVariant(scheme, &err), 0);
    EXPECT_EQ(err, "Неверная ссылка на вид тестирования (9) для варианта (5 002).");

    CVariantArray array;
    array.Add(_smart_ptr_t<CVariant>(new CVariant(Variant(1, 3))));
    array.Add(_smart_ptr_t<CVariant>(new CVariant(wrongSubject)));
    // The array stops at the faulty variant and puts its own line above that variant's message.
    EXPECT_EQ(array.InitVariantArray(scheme, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации массива вариантов.\n"
              "Неверная ссылка на вид тестирования (9) для варианта (5 002).");
}

TEST(SchemeVariant, ArrayLooksUpByCodeThroughItsIndexAndTheScan) {
    LinkScheme scheme;
    CVariantArray array;
    // Codes 3, 1, 2, 2: linking sorts them to 1, 2, 2, 3, so the variant with code 3 and the two
    // tasks moves to index 3.
    for (const auto& [id, code] : {std::pair{1L, 3L}, {2L, 1L}, {3L, 2L}, {4L, 2L}})
        array.Add(_smart_ptr_t<CVariant>(new CVariant(Variant(id, code))));
    array.Get(0)->GetTasks()->Add(Task(11, 1, 1, 1, 2));
    array.Get(0)->GetTasks()->Add(Task(12, 1, 0, 1, 2));
    ASSERT_EQ(array.InitVariantArray(scheme, nullptr), 1);
    EXPECT_EQ(array.Get(0)->GetVariantCode(), 1);
    EXPECT_EQ(array.Get(3)->GetVariantCode(), 3);
    EXPECT_EQ(array.Get(3)->GetTasks()->Get(0)->GetTaskTypeCode(), 0) << "tasks sorted by type";
    // Of the two variants with code 2, the lookup gives the one at index 2.
    EXPECT_EQ(array.GetByCode(2), array.Get(2)) << "the later one in sorted order";
    EXPECT_FALSE(array.GetByCode(9));
    EXPECT_FALSE(array.GetByID(9));

    // Inserting at index 0 shifts every variant after linking has run. The code lookup still finds
    // 9 and the ID lookups still find 1 to 4.
    array.Ins(0, _smart_ptr_t<CVariant>(new CVariant(Variant(9, 9))));
    EXPECT_EQ(array.GetByCode(9)->GetVariantID(), 9) << "added after linking: found by the scan";
    for (long id : {1, 2, 3, 4})
        EXPECT_EQ(array.GetByID(id)->GetVariantID(), id);
}

TEST(SchemeVariant, CacheWithoutTasksIsRefused) {
    CDatabase closed;
    CVariant variant = Variant(5, 1);
    std::vector<long> variants;
    CString err;
    // The empty list is refused before the never-opened database is used.
    EXPECT_EQ(variant.CacheTasks(variants, closed, &err), 0);
    EXPECT_EQ(err, "Перечень вариантов пуст");
    err.Empty();
    EXPECT_EQ(variant.ClearCache(closed, &err), 0);
    EXPECT_EQ(err, "Перечень вариантов пуст");

    std::vector<CTask*> tasks;
    std::vector<CCategory*> categories;
    const CVariant full = FullVariant();  // the vectors point into it
    // Appends pointers into full: its 2 tasks, then its categories in task order, 3 from task 51
    // and 2 from task 52.
    full.AddCacheableUnits(&tasks, &categories);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->GetTaskID(), 51);
    ASSERT_EQ(categories.size(), 5u);
    EXPECT_EQ(categories[2]->GetTaskFK(), 51);
    EXPECT_EQ(categories[3]->GetTaskFK(), 52);
    // A null tasks pointer is accepted, and a variant without tasks adds no categories.
    variant.AddCacheableUnits(nullptr, &categories);
    EXPECT_EQ(categories.size(), 5u);
}

class VariantDb : public SchemeDbTest {
protected:
    void Cleanup() override {
        // Clears the range of IDs base to base + 99 that these tests insert.
        Exec("DELETE FROM sc_Variants WHERE VariantID BETWEEN ? AND ?",
             {CDatabaseParam(base), CDatabaseParam(base + 99)});
    }
    /// Reads the row of `id` joined as the scheme loader joins it, after one leading column.
    CVariant Load(long id, int& isNull) {
        CRecordset row(&db);
        // The one-row left join yields a row even when no variant exists, with every v column
        // NULL. The leading column makes reading start at column 1, and the constant 6 gives the
        // TestTypeFK read back.
        Open(row,
             "SELECT 1 AS lead, v.*, 6 AS TestTypeFK FROM (SELECT 1 AS one) x "
             "LEFT JOIN sc_Variants v ON v.VariantID = ?",
             {CDatabaseParam(id)});
        // The marker author code shows whether LoadVariant overwrote the fields.
        CVariant variant = Variant(0, 0);
        variant.SetAuthorCode("не прочитан");
        long column = 1;
        CString err;
        EXPECT_EQ(variant.LoadVariant(column, row, isNull, &err), 1) << err.GetString();
        // LoadVariant reads 9 columns, advancing column from 1 to 10.
        EXPECT_EQ(column, 10);
        return variant;
    }
};

TEST_F(VariantDb, RowsRoundTripWithAQuoteInTheAuthorsCode) {
    CVariant variant = Variant(base + 1, 12);
    // The author code holds a quote and SQL text, which must come back unchanged as plain data.
    variant.SetAuthorCode("'; DROP TABLE sc_Variants; --");
    variant.SetTestTypeFK(6);
    CString err;
    ASSERT_EQ(variant.InsertVariant(db, &err), 1) << err.GetString();
    CVariantArray::LastVariantID = 0;
    int isNull = -1;
    CVariant read = Load(base + 1, isNull);
    EXPECT_EQ(isNull, 0);
    EXPECT_EQ(read.GetAuthorCode(), variant.GetAuthorCode());
    EXPECT_EQ(read.GetVariantCode(), 12);
    EXPECT_EQ(read.GetTaskAmount(-1), 7);
    EXPECT_EQ(read.GetTaskAmountD(), 4);
    EXPECT_EQ(read.GetTestTypeFK(), 6);
    // Loading a row raises the counter to the row's ID, as reading from an archive does.
    EXPECT_EQ(CVariantArray::LastVariantID, base + 1);

    variant.SetVariantCode(13);
    variant.SetTaskAmountC(9);
    ASSERT_EQ(variant.UpdateVariant(db, &err), 1) << err.GetString();
    read = Load(base + 1, isNull);
    EXPECT_EQ(read.GetVariantCode(), 13);
    EXPECT_EQ(read.GetTaskAmountC(), 9);

    ASSERT_EQ(variant.DeleteVariant(db, &err), 1) << err.GetString();
    // After the delete the join yields only NULLs: isNull becomes 1 and the fields stay as they
    // were.
    read = Load(base + 1, isNull);
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(read.GetAuthorCode(), "не прочитан") << "a NULL row leaves the fields";
}

}  // namespace
}  // namespace VariantTest
