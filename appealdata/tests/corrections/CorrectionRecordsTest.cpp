// Corrections in memory: what each condition allows, the condition texts, the unchecked comment,
// the selector's limit and appendix copies that share their content.
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

#include "CCorrection.h"
#include "TempDir.h"

namespace {

// Expected permissions per condition: 10 allows all four actions, 12 allows only delete and
// process, and 100 and 101 allow none. The condition code is streamed into each failure message to
// show which row failed.
TEST(CorrectionRecords, EachCanFollowsTheCondition) {
    struct Row {
        long condition;
        int input, completeInput, remove, process;
    };
    // clang-format off
    const Row rows[] = {
        {10,  1, 1, 1, 1},
        {12,  0, 0, 1, 1},
        {100, 0, 0, 0, 0},
        {101, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        CCorrection correction;
        correction.SetConditionCode(row.condition);
        EXPECT_EQ(correction.CanInput(), row.input) << row.condition;
        EXPECT_EQ(correction.CanCompleteInput(), row.completeInput) << row.condition;
        EXPECT_EQ(correction.CanDelete(), row.remove) << row.condition;
        EXPECT_EQ(correction.CanProcess(), row.process) << row.condition;
    }
}

TEST(CorrectionRecords, ConditionTable) {
    struct Row {
        long code;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {10,  "Коррекция создана"},
        {12,  "Введены данные коррекции"},
        {100, "Коррекция удовлетворена"},
        {101, "Коррекция отклонена"},
        {102, "Коррекция применена (удовлетворена)"},
        {103, "Коррекция заблокирована"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(CorrectionConditionTexts().ByCode_(row.code).name, row.text) << row.code;
    // The table holds exactly the six codes listed. ByCode throws std::out_of_range for an absent
    // code such as 11, and both calls return the same object, so the table is one shared instance.
    EXPECT_EQ(CorrectionConditionTexts().Size(), std::size(rows));
    EXPECT_THROW(CorrectionConditionTexts().ByCode(11), std::out_of_range);
    EXPECT_EQ(&CorrectionConditionTexts(), &CorrectionConditionTexts());
}

TEST(CorrectionRecords, NewRecordsAndTheUncheckedComment) {
    CCorrection correction;
    // A new record has identity code -1 and a null id. Its appendix list already exists and points
    // back to the record.
    EXPECT_EQ(correction.GetIdentity().GetCode(), -1);
    EXPECT_TRUE(correction.GetCorrectionID().IsNull());
    ASSERT_TRUE(correction.GetAppendixes());
    EXPECT_EQ(&correction.GetAppendixes()->GetCorrection(), &correction);
    // The setter keeps an unclosed markup string exactly as given.
    correction.SetCorrectionComment("<chat><m>оборвано");
    EXPECT_EQ(correction.GetCorrectionComment(), "<chat><m>оборвано");
    // GetNewSurnameRef returns a writable reference, so assigning through it changes the stored
    // surname.
    correction.GetNewSurnameRef() = "Иванова";
    EXPECT_EQ(correction.GetNewSurname(), "Иванова");

    const CORRECTIONRESULT result;
    EXPECT_EQ(result.ConditionCode, 0);
    EXPECT_TRUE(result.Comment.IsEmpty());

    CCorrectionSelector selector;
    // The default row limit is 50. The copy constructor carries over both the surname and the
    // condition filter.
    EXPECT_EQ(selector.GetRowLimit(), 50);
    selector.SetSurname("Петров");
    selector.SetConditionCode(12);
    const CCorrectionSelector copy(selector);
    EXPECT_EQ(copy.GetSurname(), "Петров");
    EXPECT_EQ(copy.GetConditionCode(), 12);
}

TEST(CorrectionRecords, AppendixCopiesShareTheirContent) {
    QorTest::TempDir temp;
    temp.Write("scan.txt", "скан");
    CCorrectionAppendix appendix;
    EXPECT_TRUE(appendix.GetCorrectionAppendixID().IsNull());
    // A null error pointer is accepted.
    ASSERT_EQ(appendix.LoadFile(temp.Text("scan.txt"), nullptr), 1);
    appendix.SetFileName("scan.txt");
    const CCorrectionAppendix copy(appendix);
    // Copy construction and assignment share one content object, which the equal pointers prove,
    // instead of duplicating the bytes.
    EXPECT_EQ(copy.GetAppendixData().get(), appendix.GetAppendixData().get());
    CCorrectionAppendix assigned;
    assigned = appendix;
    EXPECT_EQ(assigned.GetAppendixData().get(), appendix.GetAppendixData().get());
    EXPECT_EQ(assigned.GetFileName(), "scan.txt");

    CORRECTIONAPPENDIX plain;
    // A default plain struct has null ids.
    EXPECT_TRUE(plain.CorrectionAppendixID.IsNull());
    EXPECT_TRUE(plain.CorrectionFK.IsNull());
}

}  // namespace
