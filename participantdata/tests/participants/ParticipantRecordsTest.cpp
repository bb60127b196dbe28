// Participants, selectors, paging and human tests in memory.
#include <gtest/gtest.h>

#include "CHumanTestArray.h"
#include "CParticipantArray.h"
#include "CParticipantSelector.h"
#include "CPropertyParticipant.h"

namespace ParticipantRecordsTest {
namespace {

// A new participant has no correction region, no active correction, no human test array, empty
// GUIDs and texts, and null register pointers.
TEST(ParticipantRecords, NewParticipantHasNoCorrectionPropertiesOrResults) {
    const CParticipant participant;
    EXPECT_EQ(participant.GetRegionCor(), 0);
    EXPECT_TRUE(participant.GetActiveCorrection().IsNull());
    EXPECT_FALSE(participant.GetHumanTests());
    EXPECT_EQ(participant.GetParticipantID().AsText(), CGuid::EmptyText);
    EXPECT_EQ(participant.GetSchoolFK().AsText(), CGuid::EmptyText);
    EXPECT_EQ(participant.GetSurname(), "");
    EXPECT_EQ(participant.GetREGION(), nullptr);
    EXPECT_EQ(participant.GetParticipantSex(), nullptr);
    // The participant type reports 33 fields.
    EXPECT_EQ(CParticipant::GetFieldsCount(), 33);
    CParticipant other;
    // Properties start as an empty map.
    EXPECT_TRUE(other.GetProperties().empty());
    const CPropertyParticipant properties;
    EXPECT_EQ(properties.m_Text15, "");
}

// Properties are keyed by code. Inserting code 7 a second time replaces 1 with 2 instead of adding
// a second entry.
TEST(ParticipantRecords, InsertPropertyTwiceKeepsOneEntryWithTheSecondValue) {
    CParticipant participant;
    participant.InsertProperty(7, 1);
    participant.InsertProperty(7, 2);
    participant.InsertProperty(3, 5);
    ASSERT_EQ(participant.GetProperties().size(), 2u);
    EXPECT_EQ(participant.GetProperties().at(7), 2);
    EXPECT_EQ(participant.GetProperties().at(3), 5);
}

// Create copies every value, including a surname changed in place, into a new shared record.
TEST(ParticipantRecords, CreateCopiesEveryValueIntoANewSharedRecord) {
    // The array is set through a shared copy made the way the loaders make one.
    CParticipant source;
    source.SetSurname("Иванов");
    source.InsertProperty(1, 1);
    // GetSurnameRef hands out the stored surname itself, so appending through it changes the
    // participant: "Иванов" becomes "Иванова".
    source.GetSurnameRef() += "а";
    _smart_ptr_t<CParticipant> shared = CParticipant::Create(source);
    EXPECT_EQ(shared->GetSurname(), "Иванова");
    EXPECT_EQ(shared->GetProperties().at(1), 1);
    // A source with no human test array gives a copy with none either.
    EXPECT_FALSE(shared->GetHumanTests()) << "a participant without results shares none";
}

// Each setter returns the same selector, so calls can be chained.
TEST(ParticipantRecords, SelectorSettersChainAndExamDatesKeepTheirOrder) {
    CParticipantSelector selector;
    EXPECT_EQ(selector.GetRowLimit(), 50);
    CParticipantSelector& same = selector.SetRegionCode(77).SetSurname("О'Нил").SetStart(1);
    EXPECT_EQ(&same, &selector);
    EXPECT_EQ(selector.GetRegionCode(), 77);
    EXPECT_EQ(selector.GetSurname(), "О'Нил");
    EXPECT_EQ(selector.GetStart(), 1);
    // ClearExamDates returns the selector too, so its result can be read at once.
    EXPECT_TRUE(selector.ClearExamDates().GetExamDates().empty());
    // The dates keep the order they were added in and are not sorted: the date in May sits between
    // the two dates in June.
    selector.AddExamDate("2026.06.01").AddExamDate("2026.05.28").AddExamDate("2026.06.03");
    const std::vector<CString> expected = {"2026.06.01", "2026.05.28", "2026.06.03"};
    EXPECT_EQ(selector.GetExamDates(), expected);
    // The copy has its own list: clearing the source afterwards leaves the copy with all 3 dates.
    const CParticipantSelector copy(selector);
    EXPECT_EQ(copy.GetExamDates(), expected);
    EXPECT_EQ(copy.GetSurname(), "О'Нил");
    selector.ClearExamDates();
    EXPECT_TRUE(selector.GetExamDates().empty());
    EXPECT_EQ(copy.GetExamDates().size(), 3u);
}

// GetEnoughAmount gives the smaller of the row limit and the count. A limit of 0 shows nothing.
// Limit 50 with 51 rows shows 50; limit 50 with 49 rows shows 49.
TEST(ParticipantRecords, PagingNeverShowsMoreThanTheLimit) {
    // clang-format off
    const struct { long limit; long count; long shown; } cases[] = {
        { 0,   0,  0}, { 0,  1, 0}, { 0, 100, 0},
        { 1,   0,  0}, { 1,  1, 1}, { 1,   2, 1},
        {50,   0,  0}, {50, 49, 49}, {50, 50, 50}, {50, 51, 50}, {50, 1000, 50},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", count " << c.count);
        CParticipantSelector selector;
        selector.SetRowLimit(c.limit);
        EXPECT_EQ(selector.GetEnoughAmount(c.count), c.shown);
        // A list adds records in order and stops before the first that IsEnough refuses.
        long added = 0;
        // IsEnough(k) refuses once k passes the limit. With limit 1 and count 2, k = 1 is added
        // and k = 2 stops the loop, so added ends at 1, matching GetEnoughAmount.
        for (long k = 1; k <= c.count && !selector.IsEnough(k); ++k)
            ++added;
        EXPECT_EQ(added, c.shown) << "IsEnough agrees with GetEnoughAmount";
    }
}

// The three name parts are joined by single spaces with empty parts dropped. The document goes in
// parentheses as series, then number, dropping an empty part. When both are empty, the parentheses
// are left out too.
TEST(ParticipantRecords, ToStringLeavesOutEmptyParts) {
    // clang-format off
    const struct { const char* surname; const char* name; const char* second; const char* series;
                   const char* number; const char* text; } cases[] = {
        {"Иванов", "Иван", "Иванович", "4500", "123456", "Иванов Иван Иванович (4500 123456)"},
        {"Иванов", "Иван", "",         "4500", "123456", "Иванов Иван (4500 123456)"},
        {"Иванов", "Иван", "Иванович", "",     "",       "Иванов Иван Иванович"},
        {"Иванов", "Иван", "",         "",     "123456", "Иванов Иван (123456)"},
        {"",       "",     "",         "",     "",       ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        CParticipant participant;
        participant.SetSurname(c.surname);
        participant.SetName(c.name);
        participant.SetSecondName(c.second);
        participant.SetDocumentSeries(c.series);
        participant.SetDocumentNumber(c.number);
        EXPECT_EQ(participant.ToString(), c.text);
    }
}

// A new human test has no answers, marks, complect, subtest or scaler, an empty ID, and unloaded
// form data.
TEST(HumanTestRecords, NewHumanTestHoldsNothing) {
    const CHumanTest test;
    EXPECT_FALSE(test.GetAnswers() || test.GetMarks() || test.GetComplect() || test.GetSubTest());
    EXPECT_EQ(test.GetScaler(), nullptr);
    EXPECT_EQ(test.GetHumanTestID().AsText(), CGuid::EmptyText);
    EXPECT_EQ(test.GetTovoData().IsLoaded(), 0);
    // Reserve indices -1 and 10, on either side of 0 to 9, also give empty text.
    for (long index : {-1L, 0L, 9L, 10L})
        EXPECT_EQ(test.GetReserve(index), "") << index;
}

// Setting the subtest it already holds leaves the strong count unchanged. Setting another subtest
// releases the first.
TEST(HumanTestRecords, SettingTheSameSubtestKeepsTheCounts) {
    CHumanTest test;
    _smart_ptr_t<CSubTest> subTest(new CSubTest);
    test.SetSubTest(subTest);
    // The count includes both the local pointer and the human test's hold on the subtest.
    const long before = subTest.GetCounter()->GetStrongCount();
    test.SetSubTest(subTest);
    EXPECT_EQ(subTest.GetCounter()->GetStrongCount(), before);
    EXPECT_EQ(test.GetSubTest().get(), subTest.get());
    _smart_ptr_t<CSubTest> other(new CSubTest);
    test.SetSubTest(other);
    // Only the local pointer remains, so the count is one lower.
    EXPECT_EQ(subTest.GetCounter()->GetStrongCount(), before - 1)
        << "the earlier subtest is dropped";
}

// The human test keeps its own copy of a scaler, at an address different from the argument. A
// second SetScaler replaces the first copy, and the values read back match the second scaler: type
// code 2 and one border.
TEST(HumanTestRecords, ScalerSetTwiceKeepsOnlyTheSecondCopy) {
    const CHumanTest::Scaler first(1, 2, {10, 20});
    const CHumanTest::Scaler second(2, 2, {30});
    {
        CHumanTest test;
        test.SetScaler(first);
        const CHumanTest::Scaler* held = test.GetScaler();
        ASSERT_NE(held, nullptr);
        EXPECT_NE(held, &first) << "its own copy";
        test.SetScaler(second);
        ASSERT_NE(test.GetScaler(), nullptr);
        EXPECT_EQ(test.GetScaler()->TestTypeCode, 2);
        EXPECT_EQ(test.GetScaler()->Borders.size(), 1u);
    }  // the copy is freed with the human test: ASan reports a leak otherwise
}

TEST(HumanTestRecords, CopiedFormDataOwnsItsVector) {
    CTOvoExtendedData data;
    data.GetAnswers().push_back({5, {"А", "Б"}, {}});
    CString name = "контейнер";
    data.SetContainerName(name);
    // The copy gets its own answers vector. Adding a value and an entry through the copy leaves
    // the source with 1 entry of 2 values.
    CTOvoExtendedData copy(data);
    copy.GetAnswers()[0].values.push_back("В");
    copy.GetAnswers().push_back({6, {}, {}});
    ASSERT_EQ(data.GetAnswers().size(), 1u);
    EXPECT_EQ(data.GetAnswers()[0].values.size(), 2u);
    EXPECT_EQ(copy.GetContainerName(), "контейнер");
    CTOvoExtendedData assigned;
    // Assignment copies the answers as well.
    assigned = data;
    EXPECT_EQ(assigned.GetAnswers()[0].code, 5);
}

// GetByNumber counts from 1. Numbers 0, -1 and 4 fall outside the three answers and give an empty
// pointer.
TEST(HumanTestRecords, AnswerByNumberGivesEmptyOutsideTheList) {
    CAnswerArray answers;
    for (const char* value : {"1", "2", "3"}) {
        _smart_ptr_t<CAnswer> answer(new CAnswer);
        answer->SetAnswerValue(value);
        answers.Add(answer);
    }
    EXPECT_EQ(answers.GetByNumber(1)->GetAnswerValue(), "1");
    EXPECT_EQ(answers.GetByNumber(3)->GetAnswerValue(), "3");
    for (long number : {0L, -1L, 4L})
        EXPECT_FALSE(answers.GetByNumber(number)) << number;
}

// CopyDeep gives the copy its own subtest and its own scaler. Changing the copy's exam date and
// subtest leaves the source's untouched.
TEST(HumanTestRecords, DeepCopyChangedWithoutTouchingItsSource) {
    CHumanTest source;
    source.SetExamDate("2026.06.01");
    _smart_ptr_t<CSubTest> subTest(new CSubTest);
    source.SetSubTest(subTest);
    source.SetScaler(CHumanTest::Scaler(4, 2, {10}));
    const _smart_ptr_t<CHumanTest> copy = source.CopyDeep();
    EXPECT_EQ(copy->GetExamDate(), "2026.06.01");
    ASSERT_TRUE(copy->GetSubTest());
    EXPECT_NE(copy->GetSubTest().get(), subTest.get()) << "the subtest is copied";
    ASSERT_NE(copy->GetScaler(), nullptr);
    EXPECT_NE(copy->GetScaler(), source.GetScaler());
    copy->SetExamDate("2026.06.02");
    copy->GetSubTest()->SetProcessCondition(9);
    EXPECT_EQ(source.GetExamDate(), "2026.06.01");
    // The source's subtest keeps the process condition 0 it started with.
    EXPECT_EQ(subTest->GetProcessCondition(), 0);
}

}  // namespace
}  // namespace ParticipantRecordsTest
