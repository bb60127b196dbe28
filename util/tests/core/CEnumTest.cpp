/*
 * Checks CEnum, a list of code and name items built with |, + or Add. It tests lookups by code,
 * index and exact name, the out_of_range text for a missing code or index, duplicate codes, and
 * independent copies. The pointer lookups and the underscored ones returning a reference both
 * throw for a missing code or index. ByName returns nullptr instead.
 */
#include "CEnum.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

const CEnum& Table101112() {
    static const CEnum table = CEnum::CItem(10, "Десять") | CEnum::CItem(11, "Одиннадцать") |
                               CEnum::CItem(12, "Двенадцать");
    return table;
}

// Runs call and returns its out_of_range message, or "no exception" when nothing is thrown. Other
// exception types pass through.
template <class F>
std::string OutOfRangeText(F call) {
    try {
        call();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(CEnum, LookupsFindItems) {
    const CEnum& t = Table101112();
    EXPECT_EQ(t.Size(), 3u);
    EXPECT_EQ(t.ByCode(11)->name, "Одиннадцать");
    EXPECT_EQ(t.ByCode_(10).name, "Десять");
    EXPECT_EQ(t.ByIndex(2)->code, 12);
    EXPECT_EQ(t.ByIndex_(0).code, 10);
    EXPECT_EQ(t.ByName("Двенадцать")->code, 12);
    EXPECT_EQ(t.Exists(12), 1);
    EXPECT_EQ(t.Exists(13), 0);
}

TEST(CEnum, MissingCodeOrIndexThrowsWithRange) {
    const CEnum& t = Table101112();
    const CEnum empty;
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {OutOfRangeText([&] { t.ByCode(5); }), "CEnum: out of range by code 5 (10..12)"},
        {OutOfRangeText([&] { t.ByCode_(-3); }), "CEnum: out of range by code -3 (10..12)"},
        {OutOfRangeText([&] { t.ByIndex(3); }), "CEnum: out of range by index 3 (0..3)"},
        {OutOfRangeText([&] { t.ByIndex_(3); }), "CEnum: out of range by index 3 (0..2)"},
        {OutOfRangeText([&] { empty.ByCode(1); }), "CEnum: out of range by code 1 (0..-1)"},
        {OutOfRangeText([&] { empty.ByIndex(0); }), "CEnum: out of range by index 0 (0..0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(CEnum, ByNameIsExactAndNeverThrows) {
    const CEnum& t = Table101112();
    // Case, letter case and a trailing space all make the name different.
    EXPECT_EQ(t.ByName("десять"), nullptr);
    EXPECT_EQ(t.ByName("ДЕСЯТЬ"), nullptr);
    EXPECT_EQ(t.ByName("Десять "), nullptr);
    EXPECT_EQ(CEnum().ByName("Десять"), nullptr);
}

TEST(CEnum, DuplicateCodeKeepsBothAndFindsTheFirst) {
    CEnum t(CEnum::CItem(1, "первый"));
    // Add returns the table itself, so + appends to it as well. The repeated code 1 is kept as an
    // item of its own.
    t.Add(CEnum::CItem(2, "второй")) + CEnum::CItem(1, "повтор");
    // The result is dropped, yet | still appends to t, which gives four items.
    t | CEnum::CItem(3, "третий");
    ASSERT_EQ(t.Size(), 4u);
    // ByCode finds the first item with code 1, while ByName reaches the duplicate.
    EXPECT_EQ(t.ByCode(1)->name, "первый");
    EXPECT_EQ(t.ByIndex(2)->name, "повтор");
    EXPECT_EQ(t.ByName("повтор"), t.ByIndex(2));
    long order = 0;
    const long expected[] = {1, 2, 1, 3};
    for (const CEnum::CItem& item : t)
        EXPECT_EQ(item.code, expected[order++]);
}

TEST(CEnum, CopyIsIndependent) {
    // a is a copy, so adding to it leaves the static table at three items.
    CEnum a = Table101112();
    a.Add(CEnum::CItem(13, "x"));
    EXPECT_EQ(a.Size(), 4u);
    EXPECT_EQ(Table101112().Size(), 3u);
}
