// The subject's administration members in memory: range texts in place of lists, the subject's
// own task amounts, variant ranges with the subject's amounts, alternatives and variant pairs.
#include <gtest/gtest.h>

#include <functional>

#include "AdminFixtures.h"
#include "CDatabase.h"
#include "CSubject.h"
#include "CSubjectProperties.h"

namespace SubjectAdminTest {
namespace {

using namespace SCHEME;
using namespace AdminFixtures;
using Shape3 = std::vector<std::array<long, 3>>;

// Every test starts from subject 70 (code 7, test type 6). Its own amounts are two type-A tasks
// and one type-B task, and its variants 1, 2, 3 and 5 each have that same shape. Code 4 is left
// out, so a range such as "2-4" names a variant the subject lacks.
class SubjectAdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        subject.SetSubjectID(70);
        subject.SetTestTypeFK(6);
        subject.SetSubjectCode(7);
        subject.SetSubjectName("История");
        subject.SetTaskAmountA(2);
        subject.SetTaskAmountB(1);
        for (long code : {1, 2, 3, 5})
            subject.GetVariants()->Add(MakeVariant(ids, 70, code, {2, 1, 0, 0}));
    }

    // Looks a task up by variant code, task type code (0 for A, 1 for B, as the cases use them)
    // and task number. The tests call through the result directly, so they rely on the task
    // existing.
    _smart_ptr_t<CTask> Task(long code, long type, long number) {
        return TaskOf(*subject.GetVariants(), code, type, number);
    }

    Ids ids{100};
    CSubject subject;
    // Never opened; each edit below gets it and is expected to succeed or fail on the variants in
    // memory alone.
    CDatabase closed;
    CString error;
};

TEST_F(SubjectAdminTest, RangeTextsNameTheVariantsAndTasks) {
    // After the two texts come check type 9, number param 1, an empty string param and three
    // categories. "1-2,5" names variants 1, 2 and 5, so variant 3's task A2 keeps check type 0.
    // Only task "2" is named, so each task A1 is untouched.
    ASSERT_TRUE(
        subject.ChangeTaskParams(0, CString("1-2,5"), CString("2"), 9, 1, "", 3, closed, &error))
        << error;
    for (long code : {1, 2, 5})
        EXPECT_EQ(Task(code, 0, 2)->GetCheckTypeCode(), 9);
    EXPECT_EQ(Task(3, 0, 2)->GetCheckTypeCode(), 0);
    EXPECT_EQ(Task(1, 0, 1)->GetCheckTypeCode(), 0);

    // The last argument is the source variant. Variant 1's settings are copied onto variant 3,
    // which gets the check type 9 it missed above.
    ASSERT_TRUE(subject.ApplyTaskParams(0, CString("3"), 1, closed, &error));
    EXPECT_EQ(Task(3, 0, 2)->GetCheckTypeCode(), 9);
    // Gives variant 1's task B1 anchor 4 so the copy to "2-3" shows on variant 3. It does not show
    // on variant 5, which the text does not name.
    Task(1, 1, 1)->SetAnchorNumber(4);
    ASSERT_TRUE(subject.ApplyTaskAnchor(1, CString("2-3"), 1, closed, &error));
    EXPECT_EQ(Task(3, 1, 1)->GetAnchorNumber(), 4);
    EXPECT_EQ(Task(5, 1, 1)->GetAnchorNumber(), 0);

    // Variant 4 does not exist, so the whole text is refused. The message pads the variant code to
    // three digits and names the subject by its two-digit code and its name.
    EXPECT_FALSE(subject.ApplyTaskAnchor(1, CString("2-4"), 1, closed, &error));
    EXPECT_EQ(error, "Вариант №004 не существует в предмете '07 - История'");

    // Anchor 4 is already held by task B1 of variants 1 and 3, yet this succeeds. Variant 5 has a
    // single B task, so number 2 is refused.
    ASSERT_TRUE(subject.ChangeTaskAnchor(1, 5, 1, 4, closed, &error));
    EXPECT_FALSE(subject.ChangeTaskAnchor(1, 5, 2, 4, closed, &error));
    EXPECT_EQ(error, "Некорректный номер задания.");
    // The arguments are type, variant, task number and flag, so this marks task A1 of variant 5.
    ASSERT_TRUE(subject.ChangeTaskIncorrect(0, 5, 1, 1, closed, &error));
    EXPECT_EQ(Task(5, 0, 1)->GetIsIncorrect(), 1);
}

TEST_F(SubjectAdminTest, TaskAmountsOfVariantsAndOfTheSubject) {
    // The fourth argument says whether the subject's own amount follows. With 0 the subject keeps
    // no type-C tasks while variants 1 to 3 get two each. Variant 5 is not in the text and keeps
    // none.
    ASSERT_TRUE(subject.ChangeTaskAmount(2, CString("1-3"), 0, 2, closed, &error)) << error;
    EXPECT_EQ(subject.GetTaskAmountC(), 0);
    EXPECT_EQ(subject.GetVariants()->GetByCode(3)->GetTaskAmountC(), 2);
    // Shape gives (type, number, main number) triples. The two new C tasks take main numbers 4 and
    // 5, after B1 at 3.
    EXPECT_EQ(Shape(*subject.GetVariants()->GetByCode(3)),
              (Shape3{{0, 1, 1}, {0, 2, 2}, {1, 1, 3}, {2, 1, 4}, {2, 2, 5}}));
    EXPECT_EQ(subject.GetVariants()->GetByCode(5)->GetTaskAmountC(), 0);

    // With the flag at 1 the subject's type-A amount drops to 1 along with variant 5's. B1's main
    // number falls from 3 to 2 once A2 is gone.
    ASSERT_TRUE(subject.ChangeTaskAmount(0, std::vector<long>{5}, 1, 1, closed, &error));
    EXPECT_EQ(subject.GetTaskAmountA(), 1);
    EXPECT_EQ(subject.GetTaskAmountB(), 1);
    EXPECT_EQ(Shape(*subject.GetVariants()->GetByCode(5)), (Shape3{{0, 1, 1}, {1, 1, 2}}));
}

TEST_F(SubjectAdminTest, VariantRangeTextTakesTheSubjectsAmounts) {
    // Variants 1 and 5 are deleted and 2 and 3 are kept. Variant 4 is made from the subject's own
    // amounts (A2, B1) under subject 70, and the stored range text is rebuilt from the codes.
    ASSERT_TRUE(subject.ChangeVariantRange(CString("2-4"), closed, &error)) << error;
    const auto variants = subject.GetVariants();
    ASSERT_EQ(variants->Size(), 3u);
    EXPECT_EQ(subject.GetVariantRange(), "2-4");
    EXPECT_EQ(Shape(*variants->GetByCode(4)), (Shape3{{0, 1, 1}, {0, 2, 2}, {1, 1, 3}}));
    EXPECT_EQ(variants->GetByCode(4)->GetSubjectFK(), 70);
}

TEST_F(SubjectAdminTest, RangeTextOfTooManyCodesIsRefusedAndChangesNothing) {
    // The text runs from 1 to the largest 64-bit signed value, far past the 100000-code limit the
    // message names.
    const CString huge("1-9223372036854775807");
    const std::function<int()> edits[] = {
        [&] { return subject.ChangeVariantRange(huge, closed, &error); },
        [&] { return subject.ChangeTaskAmount(0, huge, 1, 1, closed, &error); },
        [&] { return subject.ApplyTaskParams(0, huge, 1, closed, &error); },
        [&] { return subject.ApplyTaskAnchor(0, huge, 1, closed, &error); },
        [&] {
            return subject.ChangeTaskParams(0, huge, CString("1"), 9, 1, "", 3, closed, &error);
        },
        [&] {
            return subject.ChangeTaskParams(0, CString("1"), huge, 9, 1, "", 3, closed, &error);
        },
    };
    for (const auto& edit : edits) {
        // Cleared on each pass so that every edit must write the message itself.
        error.Empty();
        EXPECT_EQ(edit(), 0);
        EXPECT_EQ(error, "Диапазон '1-9223372036854775807' содержит больше 100000 номеров.");
    }
    // After all six refusals, the range text, the subject's A amount and the task settings are as
    // SetUp left them.
    EXPECT_EQ(subject.GetVariantRange(), "1-3,5");
    EXPECT_EQ(subject.GetTaskAmountA(), 2);
    EXPECT_EQ(Task(1, 0, 2)->GetCheckTypeCode(), 0);
}

// ChangeAlternative takes a code, a value, a comment and a removal flag.
TEST_F(SubjectAdminTest, AlternativesAreAddedChangedAndRemovedByCode) {
    CSubjectProperties& properties = *subject.GetSubjectProperties();
    // Passed by reference to each GetByTypeCode lookup.
    long index = -1;
    // Removing code 3 before it exists adds nothing.
    EXPECT_EQ(subject.ChangeAlternative(3, "Немецкий", "первый", 1), 0);
    EXPECT_EQ(properties.Size(), 0u);
    EXPECT_EQ(subject.ChangeAlternative(3, "Немецкий", "первый", 0), 0);
    ASSERT_EQ(properties.Size(), 1u);
    EXPECT_EQ(subject.ChangeAlternative(4, "Французский", "", 0), 0);
    // A second call for code 3 keeps the comment given first ("первый"). A later call's value does
    // replace the stored one, as the checks below show.
    EXPECT_EQ(subject.ChangeAlternative(3, "Немецкий", "второй", 0), 0);
    const CSubjectProperty* german =
        properties.GetByTypeCode(SubjectPropertyType::Alternative, index, 3);
    ASSERT_TRUE(german);
    EXPECT_EQ(german->GetComment(), "первый");
    EXPECT_EQ(subject.ChangeAlternative(3, "Испанский", "", 0), 0);
    EXPECT_EQ(
        properties.GetByTypeCode(SubjectPropertyType::Alternative, index, 3)->GetPropertyValue(),
        "Испанский");

    // With the flag set, code 3 goes and code 4 stays.
    EXPECT_EQ(subject.ChangeAlternative(3, "", "", 1), 0);
    EXPECT_FALSE(properties.GetByTypeCode(SubjectPropertyType::Alternative, index, 3));
    EXPECT_TRUE(properties.GetByTypeCode(SubjectPropertyType::Alternative, index, 4));

    // Marking the subject oral brings the property count to two while only alternative 4 is left.
    // RemoveAllAlternatives then empties the list and leaves it flagged as changed.
    subject.SetIsOral(1);
    ASSERT_EQ(properties.Size(), 2u);
    subject.RemoveAllAlternatives();
    EXPECT_EQ(properties.Size(), 0u);
    EXPECT_TRUE(properties.HasChanges());
}

TEST_F(SubjectAdminTest, VariantPairsPutAVariantCodeFirst) {
    struct Case {
        long first, second, wantFirst, wantSecond;
    };
    // clang-format off
    const Case cases[] = {
        {4, 5, 5, 4},   // only the second is a variant
        {3, 5, 5, 3},   // both are
        {5, 4, 5, 0},   // only the first is
        {4, 6, 0, 4},   // neither is
    };
    // clang-format on
    for (const Case& c : cases) {
        // TransformVariant rewrites its arguments, so each case works on copies. In these cases
        // the resulting first is the second input if that is a variant, else the first input if
        // that is one, else 0. The resulting second is the first input, except when only the first
        // is a variant, where it becomes 0.
        long first = c.first, second = c.second;
        subject.TransformVariant(first, second);
        EXPECT_EQ(first, c.wantFirst) << c.first << "," << c.second;
        EXPECT_EQ(second, c.wantSecond) << c.first << "," << c.second;
    }
}

}  // namespace
}  // namespace SubjectAdminTest
