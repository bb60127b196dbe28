// Cancellations in memory: the condition table, the request's comment check, the array's query
// texts and copies that keep their own maps but share records and appendices.
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

#include "CCancellation.h"

namespace {

// The table holds exactly these eleven codes, each found by ByCode_. SetConditionCode also points
// the record at the item with that code.
TEST(CancellationRecords, ConditionTable) {
    struct Row {
        long code;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {10,  "Отмена создана"},
        {12,  "Введены данные отмены"},
        {20,  "Отмена на обработке"},
        {30,  "Ожидание подтверждения отмены"},
        {32,  "Введено подтверждение отмены"},
        {40,  "Подтверждение отмены на обработке"},
        {52,  "Создано блокирование отмены"},
        {60,  "Блокирование отмены на обработке"},
        {100, "Отмена удовлетворена"},
        {101, "Отмена отклонена"},
        {103, "Отмена заблокирована"},
    };
    // clang-format on
    ASSERT_EQ(CancellationConditionTexts().Size(), std::size(rows));
    for (const Row& row : rows)
        EXPECT_EQ(CancellationConditionTexts().ByCode_(row.code).name, row.text) << row.code;

    CCancellation cancellation;
    cancellation.SetConditionCode(30);
    ASSERT_NE(cancellation.GetCondition(), nullptr);
    EXPECT_EQ(cancellation.GetCondition()->name, "Ожидание подтверждения отмены");
}

// An unknown condition code was stored before the look-up threw, leaving a code without its item.
TEST(CancellationRecords, UnknownConditionLeavesTheRecordAsItWas) {
    CCancellation cancellation;
    cancellation.SetConditionCode(30);
    // A code missing from the table throws std::out_of_range, and both the code and the item the
    // record held before remain.
    EXPECT_THROW(cancellation.SetConditionCode(11), std::out_of_range);
    EXPECT_EQ(cancellation.GetConditionCode(), 30);
    EXPECT_EQ(cancellation.GetCondition()->code, 30);
}

// Among these conditions only 10 and 12 allow completing input. A default record, whose condition
// was never set, gives 0.
TEST(CancellationRecords, InputCanBeCompletedBeforeProcessing) {
    struct Row {
        long condition;
        int canComplete;
    };
    // clang-format off
    const Row rows[] = {
        {10, 1}, {12, 1}, {20, 0}, {30, 0}, {32, 0}, {100, 0}, {101, 0}, {103, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        CCancellation cancellation;
        cancellation.SetConditionCode(row.condition);
        EXPECT_EQ(cancellation.CanCompleteInputCL(), row.canComplete) << row.condition;
    }
    EXPECT_EQ(CCancellation().CanCompleteInputCL(), 0);
}

// A new result has code 0 and an empty comment. Plain text and well-formed chat markup are
// accepted. An unclosed tag throws std::runtime_error with the "(Set)" message and keeps the
// previous comment.
TEST(CancellationRecords, ResultDefaultsAndCommentCheck) {
    CANCELLATIONRESULT result;
    EXPECT_EQ(result.ResultCode, 0);
    EXPECT_TRUE(result.GetCancellationCommentStruct().IsEmpty());
    struct Row {
        const char* comment;
        bool damaged;
    };
    // clang-format off
    const Row rows[] = {
        {"",                          false},
        {"просто текст",              false},
        {"<chat><m>да</m></chat>",    false},
        {"<chat><m>оборвано",         true},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Each row starts from a known previous comment, so a refused set can be seen keeping it.
        result.SetCancellationCommentStruct("прежний");
        if (row.damaged) {
            try {
                result.SetCancellationCommentStruct(row.comment);
                ADD_FAILURE() << row.comment;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Формат комментария был испорчен! (Set)");
            }
            EXPECT_EQ(result.GetCancellationCommentStruct(), "прежний");
        } else {
            result.SetCancellationCommentStruct(row.comment);
            EXPECT_EQ(result.GetCancellationCommentStruct(), row.comment);
        }
    }
    // A copy of the result carries its comment over.
    const CANCELLATIONRESULT copy(result);
    EXPECT_EQ(copy.GetCancellationCommentStruct(), result.GetCancellationCommentStruct());
}

// GetQuery copies the source text into the query text and returns a reference to the query itself,
// so the previous query is replaced.
TEST(CancellationRecords, QueryTakesTheSecondText) {
    CCancellationArray array;
    array.GetQueryRef() = "прежний";
    array.GetSourceRef() = "новый";
    CString& query = array.GetQuery();
    EXPECT_EQ(&query, &array.GetQueryRef());
    EXPECT_EQ(query, "новый");
    EXPECT_EQ(array.GetSourceRef(), "новый");
}

// The copy gets maps of its own that hold the same shared records, and it shares the appendix data
// pointer. Erasing from or clearing the copy's maps leaves the source's entries. Changing the
// copy's attachments does not change the source's region code.
TEST(CancellationRecords, CopiesOwnTheirMapsAndShareRecords) {
    CCancellation source;
    const CGuid id = CGuid::New();
    _smart_ptr_t<CParticipantInfo> info(new CParticipantInfo());
    info->SetResult(5);
    source.GetParticipantInfoRef()[id] = info;
    _smart_ptr_t<CParticipant> participant(new CParticipant());
    source.GetCache()[id] = participant;

    CCancellation copy(source);
    EXPECT_EQ(copy.GetAppendixes().get(), source.GetAppendixes().get());
    EXPECT_EQ(copy.GetParticipantInfoRef()[id].get(), info.get());
    EXPECT_EQ(copy.GetCache()[id].get(), participant.get());
    copy.GetParticipantInfoRef().erase(id);
    copy.GetCache().clear();
    copy.GetAttachments().UpdateForeignKey(7, id);
    EXPECT_EQ(source.GetParticipantInfoRef().size(), 1u);
    EXPECT_EQ(source.GetCache().size(), 1u);
    EXPECT_NE(source.GetAttachments().GetRegionCode(), 7);

    // Assigning a record to itself through a reference must keep its map and the entries in it.
    CCancellation& same = source;
    source = same;
    EXPECT_EQ(source.GetParticipantInfoRef().size(), 1u);
    EXPECT_EQ(source.GetParticipantInfoRef()[id].get(), info.get());
}

}  // namespace
