/*
 * Table-driven tests for the answer-splitting helpers and the number-reading helpers of
 * Checks::Internal. Each table row is checked in turn, and its input text is printed on failure.
 * Texts turns a CItemArray into plain strings so gtest can compare and print whole lists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "AnswerList.h"
#include "NumberText.h"

using namespace Checks::Internal;

namespace {

using Items = std::vector<std::string>;

// Copies each item's str() in order, so both order and duplicates count in a comparison.
Items Texts(const CItemArray& items) {
    Items out;
    for (const CString& item : items)
        out.push_back(item.str());
    return out;
}

TEST(AnswerList, SplitByDelimiterKeepsEmptyAndBlankPieces) {
    // The rows show the rules: an empty piece before or between delimiters is kept, but a trailing
    // delimiter adds none. Spaces are not trimmed, "" gives no items and "," gives one empty item.
    const struct {
        const char* text;
        Items expected;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},    {",a", {"", "a"}}, {"a,", {"a"}},
        {"1, 2", {"1", " 2"}},       {"", {}},          {",", {""}},
        {"кот,пёс", {"кот", "пёс"}},
    };
    for (const auto& c : cases) {
        // Starts with a "stale" item that no expected list contains, so the split must replace the
        // array's contents rather than append to them.
        CItemArray items{CString("stale")};
        SplitByDelimiter(c.text, ',', items, false);
        EXPECT_EQ(Texts(items), c.expected) << c.text;
    }
}

TEST(AnswerList, SplitNumberLetterPairs) {
    const struct {
        const char* text;
        Items expected;
    } cases[] = {
        {"1АБ2В", {"1А", "1Б", "2В"}},  // one group per digit
        {"12А", {"2А"}},                // numbers are single digits
        {"А1Б", {"1Б"}},                // a group of one character adds nothing
        {"1А,Б", {"1А", "1,", "1Б"}},   // separators are not skipped
        {"", {}},
        {"7", {}},
    };
    for (const auto& c : cases) {
        CItemArray items;
        // With the last argument false, pairs come back in the order they are formed; the test
        // below shows that true yields a sorted list without duplicates.
        SplitNumberLetterPairs(c.text, items, false);
        EXPECT_EQ(Texts(items), c.expected) << c.text;
    }
}

TEST(AnswerList, SortUniqueOrdersByUnsignedBytes) {
    CItemArray items;
    SplitSymbols("яbaяa", items, true);
    EXPECT_EQ(Texts(items), (Items{"a", "b", "я"}));  // 'я' is 0xFF, after every Latin letter

    CItemArray key;
    CItemArray answer;
    SplitSymbols("1234", key, true);
    SplitSymbols("4219", answer, true);
    // Key 1234 and answer 4219 share 1, 2 and 4, so the count is 3 in either direction. An empty
    // key finds nothing.
    EXPECT_EQ(CountFoundItems(key, answer), 3);
    EXPECT_EQ(CountFoundItems(answer, key), 3);
    EXPECT_EQ(CountFoundItems(CItemArray{}, answer), 0);
}

// The rows require leading whitespace to be skipped and a sign to be honoured only directly before
// a digit. Reading stops at the first non-digit, so "03.5" gives 3, and text with no digits gives
// 0. Out-of-range values clamp to the type's limits.
TEST(NumberText, IntegersReadLikeTheRunTimeLibrary) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"  -12x", -12},
        {"+7", 7},
        {"\t\n42", 42},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"03.5", 3},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},  // beyond the range stops at the limit
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLong(c.text), c.expected) << c.text;
    // The same clamping applies at the 64-bit limits. 4294967296, which is 2^32, checks that no
    // 32-bit truncation happens.
    EXPECT_EQ(ReadInt64("9223372036854775808"), INT64_MAX);
    EXPECT_EQ(ReadInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ReadInt64("4294967296"), 4294967296LL);
}

// A number may start with the point (".5"), may take an exponent ("1e3x" gives 1000), and ignores
// trailing text. Text that starts with a letter gives 0.
TEST(NumberText, DoublesUseThePoint) {
    EXPECT_DOUBLE_EQ(ReadDouble(" -2.5"), -2.5);
    EXPECT_DOUBLE_EQ(ReadDouble(".5"), 0.5);
    EXPECT_DOUBLE_EQ(ReadDouble("1e3x"), 1000.0);
    EXPECT_DOUBLE_EQ(ReadDouble("2,5"), 2.0);  // a comma ends the number
    EXPECT_DOUBLE_EQ(ReadDouble(""), 0.0);
    EXPECT_DOUBLE_EQ(ReadDouble("x1"), 0.0);
}

// strtod alone read "0x10" as 16 and "nan" as a NaN that no comparison accepts.
TEST(NumberText, DoublesReadNoHexadecimalInfinityOrNan) {
    // Hexadecimal, infinity and NaN forms all read as 0. An incomplete exponent is dropped, so
    // "1e" and "1e+x" read as 1. "5." is accepted, and "-." has no digits, so it reads as 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"0x10", 0.0},    {"-0x1p4", -0.0}, {"inf", 0.0},  {"-INFINITY", 0.0}, {"nan", 0.0},
        {" +1.5e2", 150}, {"1e", 1.0},      {"1e+x", 1.0}, {"5.", 5.0},        {"-.", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReadDouble(c.text), c.expected) << c.text;
}

}  // namespace
