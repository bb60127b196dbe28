/*
 * Checks the UTIL text helpers through tables of inputs and expected answers. They cover
 * character-class tests, alphabet specifications with ranges, LIKE-style patterns, splitting and
 * joining lists, number ranges read from and written to text, and the transforms for names, roman
 * numerals, patronymics and phone numbers. Each loop streams the failing input, so a broken row
 * names itself.
 */
#include "UtilText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row for helpers taking two texts, an alphabet or pattern first, and the int they should
// return.
struct Case {
    const char* a;
    const char* b;
    int expected;
};

// Copies the array into a vector so whole lists compare in one expectation.
std::vector<CString> Items(const CStringArray& list) {
    return std::vector<CString>(list.begin(), list.end());
}

}  // namespace

TEST(UtilCharacterClasses, CyrillicLatinRoman) {
    struct {
        int (*test)(CString);
        const char* text;
        int expected;
    } cases[] = {
        {UTIL::IsCyr, "Иван ПЕТРОВ", 1},
        {UTIL::IsCyr, "  тест\t", 1},
        {UTIL::IsCyr, "ёж", 0},
        {UTIL::IsCyr, "Ёж", 0},
        {UTIL::IsCyr, "", 1},
        {UTIL::IsCyr, "тест1", 0},
        {UTIL::IsCyr, "Римский-Корсаков", 0},
        {UTIL::IsCyrEx, "Римский-Корсаков", 1},
        {UTIL::IsCyrEx, "-корсаков", 0},
        {UTIL::IsCyrEx, "корсаков-", 0},
        {UTIL::IsCyrEx, "-", 0},
        {UTIL::IsCyrEx, "ёж-ик", 0},
        {UTIL::IsLat, "Hello World", 1},
        {UTIL::IsLat, "Привет", 0},
        {UTIL::IsLat, "abc1", 0},
        {UTIL::IsLat, "", 1},
        {UTIL::IsRoman, "xiv", 1},
        {UTIL::IsRoman, "1IV", 1},
        {UTIL::IsRoman, "XIM", 0},
        {UTIL::IsRoman, " ", 1},
    };
    // IsCyr rejects ё in either case and the hyphen of a double name, yet accepts blanks and the
    // empty text; IsCyrEx allows a hyphen only between letters; IsRoman accepts the digit 1 and
    // blanks but not M.
    for (const auto& c : cases)
        EXPECT_EQ(c.test(c.text), c.expected) << c.text;
}

TEST(UtilCharacterClasses, NumbersAndDoubles) {
    struct {
        const char* text;
        int number;
        int decimalComma;
    } cases[] = {
        {"-12 345", 1, 1}, {"-", 1, 1},     {"1.5", 0, 1}, {"", 0, 0},      {"   ", 0, 0},
        {"-12,5", 0, 1},   {"12", 1, 1},    {",5", 0, 0},  {"5,", 0, 0},    {"-,5", 0, 0},
        {"-5,", 0, 0},     {"1,2,3", 0, 0}, {"--5", 0, 1}, {"1 , 5", 0, 1},
    };
    // IsNumber accepts blanks inside and a lone minus but not an empty or blank text; IsDouble
    // with a comma rejects a comma at either end or twice, yet accepts 1.5, --5 and 1 , 5.
    for (const auto& c : cases) {
        EXPECT_EQ(UTIL::IsNumber(c.text), c.number) << c.text;
        EXPECT_EQ(UTIL::IsDouble(',', c.text), c.decimalComma) << c.text;
    }
}

TEST(UtilCharacterClasses, NumberRanges) {
    struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 1},     {"1-3,7", 1}, {"2,5", 1}, {" 1 - 3 , 7 ", 1}, {"0", 0},   {"5-3", 0},
        {"1,,2", 0}, {"3,3", 0},   {"1-", 0},  {"-1", 0},          {"1;2", 0},
    };
    // Items must be positive and rise: 0, a falling range, an empty item and a repeated 3 all
    // fail, while blanks around items and the empty text pass.
    for (const auto& c : cases)
        EXPECT_EQ(UTIL::IsNumberRange(c.text), c.expected) << c.text;
}

TEST(UtilAlphabet, IsFromAlphabet) {
    const Case cases[] = {
        {"0-9", " 123 ", 1}, {"0-9", "12a", 0},    {"а-яё", "Ёлка", 1}, {"а-я", "ёлка", 0},
        {"0-9-", "1", 0},    {"-0-9", "1-2-3", 1}, {"0-9", "1-2", 0},   {"", "1", 0},
        {"", "", 1},         {"0-9-", "", 1},      {"А-Я", "щука", 1},  {"- а-яё", "жар-птица", 1},
        {"abc", "CAB", 1},   {"a-z", "я", 0},      {"z-a", "z", 1},     {"z-a", "b", 0},
        {"ab-", "a", 0},     {"--", "-", 0},       {"a-z", "a b", 0},
    };
    // Letters match in either case; a leading hyphen is literal while a trailing one makes the
    // alphabet invalid, so nothing matches; a reversed range holds its first character only; an
    // empty alphabet accepts only the empty text; outer blanks are dropped but an inner one must
    // be in the alphabet.
    for (const auto& c : cases)
        EXPECT_EQ(UTIL::IsFromAlphabet(c.a, c.b), c.expected) << c.a << " | " << c.b;
}

TEST(UtilAlphabet, RangesCompareAsSignedBytes) {
    // Across the Latin part and the Cyrillic block the signed order puts the Cyrillic letters
    // first, so such a range holds its first character only.
    EXPECT_EQ(UTIL::IsFromAlphabet("z-а", "z"), 1);
    EXPECT_EQ(UTIL::IsFromAlphabet("z-а", "{"), 0);
    EXPECT_EQ(UTIL::IsFromAlphabet("а-z", "0"), 1);  // 0xE0 (-32) up to 'z' passes 0..9
    // я is 0xFF, -1 as a signed byte, inside -32..122.
    EXPECT_EQ(UTIL::IsFromAlphabet("а-z", "я"), 1);
}

TEST(UtilAlphabet, TransformToAlphabet) {
    struct {
        const char* alphabet;
        const char* text;
        const char* result;
    } cases[] = {
        {"0-9", "Тел. 8 (495) 123", "8495123"},
        {"- а-яё", "Жар-Птица 2Ё", "жар-птица ё"},
        {"а-яё -", "Жар-Птица 2Ё", "жар-птица 2ё"},  // a trailing hyphen: invalid
        {"0-9-", "AB12", "ab12"},                    // invalid alphabet: only lower-cased
        {"", "AB12", "ab12"},
        {"a-z", "", ""},
    };
    for (const auto& c : cases) {
        CString text(c.text);
        // Lower-cases the text and drops characters outside the alphabet; with an invalid or empty
        // alphabet it only lower-cases.
        UTIL::TransformToAlphabet(c.alphabet, text);
        EXPECT_EQ(text, c.result) << c.alphabet << " | " << c.text;
    }
}

TEST(UtilAlphabet, IsStringInAlphabetAnswersOneWhenSomethingIsMissing) {
    const Case cases[] = {
        {",.", "a,b.", 0},  {"!", "abc", 1},    {"а-я", "тест", 1}, {"а-я", "мама", 0},
        {"а,яё", "кот", 0}, {"а,яё", "cat", 1}, {"", "abc", 0},     {"a", "abc", 1},
        {"Ж", "жук", 0},    {"?,!", "да?!", 0}, {"?,!", "да?", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTIL::IsStringInAlphabet(c.a, c.b), c.expected) << c.a << " | " << c.b;
}

TEST(UtilAlphabet, IsTextLike) {
    // Asks whether the first text starts the second, ignoring case; the empty text starts any.
    EXPECT_EQ(UTIL::IsTextLike("Ива", "иванов"), 1);
    EXPECT_EQ(UTIL::IsTextLike("", "x"), 1);
    EXPECT_EQ(UTIL::IsTextLike("иванов", "Ива"), 0);
    EXPECT_EQ(UTIL::IsTextLike("ива", "Петров"), 0);
}

TEST(UtilAlphabet, Like) {
    const Case cases[] = {
        {"a_c", "abc", 1},    {"a_c", "aXc", 1},     {"a_c", "ac", 0},
        {"[a-c]x", "bx", 1},  {"[a-c]x", "dx", 0},   {"[-a]", "-", 1},
        {"Abc", "abc", 0},    {"abc", "abc", 1},     {"a%c", "abbc", 1},
        {"a%c", "ac", 1},     {"a%", "a", 1},        {"%b", "ab", 1},
        {"%", "", 1},         {"", "", 1},           {"", "a", 0},
        {"a", "", 0},         {"[a-", "a", 0},       {"[a-]x", "ax", 0},
        {"[z-a]", "a", 0},    {"ab", " a  b ", 1},   {"[а-я]%", "Яма", 0},
        {"[а-я]%", "яма", 1}, {"%x%y%", "axbyc", 1}, {"%%%%%%%%%%z", "aaaaaaaaaaaaaaaaaaaaaaaa", 0},
    };
    // _ takes one character, % any run including none, [..] a set or range with a leading hyphen
    // literal; case counts, blanks in the text are passed over, and an unclosed or reversed set
    // matches nothing. The last row is a long run of % with no z to find.
    for (const auto& c : cases)
        EXPECT_EQ(UTIL::Like(c.a, c.b), c.expected) << c.a << " | " << c.b;
}

TEST(UtilLists, ParseAndCollect) {
    CStringArray list;
    list.Add("stale");
    // The list is cleared first; a trailing separator adds an empty last item, n separators give
    // n+1 items and the empty text one empty item.
    UTIL::ParseText("a;b;", list, ';');
    EXPECT_EQ(Items(list), (std::vector<CString>{"a", "b", ""}));
    UTIL::ParseText("", list, ';');
    EXPECT_EQ(Items(list), (std::vector<CString>{""}));
    UTIL::ParseText("Иванов", list, ';');
    EXPECT_EQ(Items(list), (std::vector<CString>{"Иванов"}));
    UTIL::ParseText(";;", list, ';');
    EXPECT_EQ(Items(list), (std::vector<CString>{"", "", ""}));

    CString text("stale");
    UTIL::ParseText("x|yy||z", list, '|');
    // CollectText joins with the separator, so parsing then collecting gives back the text, empty
    // items kept.
    UTIL::CollectText(list, text, '|');
    EXPECT_EQ(text, "x|yy||z");
    UTIL::CollectText(CStringArray(), text, '|');
    EXPECT_EQ(text, "");
}

TEST(UtilLists, NumberRangeOfArraySortsIt) {
    CDWordArray numbers;
    for (DWORD v : {5, 3, 4, 1})
        numbers.Add(v);
    // The array is sorted in place before it is written; following numbers shrink to a-b and
    // repeats collapse.
    EXPECT_EQ(UTIL::GetNumberRange(numbers), "1,3-5");
    EXPECT_EQ(std::vector<DWORD>(numbers.begin(), numbers.end()), (std::vector<DWORD>{1, 3, 4, 5}));

    struct {
        std::vector<DWORD> numbers;
        const char* text;
    } cases[] = {
        {{}, ""},        {{7}, "7"},         {{7, 1, 2, 3, 5, 6}, "1-3,5-7"},
        {{1, 3}, "1,3"}, {{2, 2, 3}, "2-3"}, {{9, 9}, "9"},
    };
    for (const auto& c : cases) {
        CDWordArray array;
        for (DWORD v : c.numbers)
            array.Add(v);
        EXPECT_EQ(UTIL::GetNumberRange(array), c.text);
    }
}

TEST(UtilLists, ReadingRangeTextIntoArray) {
    struct {
        const char* text;
        std::vector<DWORD> numbers;
    } cases[] = {
        {" 1 - 3 , 7 ", {1, 2, 3, 7}}, {"5-3", {}},      {"", {}},   {"3,1", {3, 1}},
        {"1,,3", {1, 0, 3}},           {"1,2,", {1, 2}}, {"x", {0}}, {"2-2", {2}},
    };
    for (const auto& c : cases) {
        CDWordArray numbers;
        numbers.Add(99);
        // Reading replaces the old content and answers 1 even for a bad item, which reads as 0; a
        // falling range adds nothing and a trailing comma no item.
        EXPECT_EQ(UTIL::GetNumberRange(CString(c.text), numbers), 1) << c.text;
        EXPECT_EQ(std::vector<DWORD>(numbers.begin(), numbers.end()), c.numbers) << c.text;
    }
}

TEST(UtilLists, RangeTextOfTooManyNumbersIsRefusedNotExpanded) {
    for (const char* text : {"0-100000", "1 - 9223372036854775807", "5,1-4294967295"}) {
        CDWordArray numbers;
        numbers.Add(99);
        // More than 100000 numbers is refused (0-100000 is 100001 of them): the array is emptied
        // and 0 returned.
        EXPECT_EQ(UTIL::GetNumberRange(CString(text), numbers), 0) << text;
        EXPECT_EQ(numbers.GetSize(), 0) << text;
    }
    CDWordArray numbers;
    EXPECT_EQ(UTIL::GetNumberRange(CString("1-100000"), numbers), 1);
    EXPECT_EQ(numbers.GetSize(), 100000);
}

TEST(UtilTransform, Normal) {
    struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"  Abc -  Def--gh\r\n", "abc- def-gh"},
        {"\b\tТекст\t\b", "текст"},
        {"A - B", "a-b"},
        {"\n\rЁЛКА\r\n", "ёлка"},
    };
    for (const auto& c : cases) {
        CString text(c.text);
        // Lower-cases, trims blanks and control characters at both ends and joins doubled hyphens;
        // blanks beside a hyphen go one pass each, so Abc -  Def becomes abc- def.
        UTIL::TransformToNormal(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(UtilTransform, FormatRegularRoman) {
    CString value("ab1c2d34");
    // Keeps only alphabet characters, lower-cased, and cuts to the length; 0 leaves the length
    // open.
    UTIL::TransformToFormat("0-9", 3, value);
    EXPECT_EQ(value, "123");
    value = "  Жар -  Птица  ";
    UTIL::TransformToFormat("", 0, value);
    EXPECT_EQ(value, "жар- птица");  // "- " is replaced before "  " is
    value = "ABCDEF";
    UTIL::TransformToFormat("A-C", 10, value);
    EXPECT_EQ(value, "abc");

    struct {
        const char* text;
        const char* result;
    } regular[] = {
        {"иванова - петрова", "Иванова-Петрова"},
        {"  ИВАН   петрович ", "Иван  Петрович"},  // one pass over "  "
        {"-анна-", "Анна"},
        {"мария--луиза", "Мария-Луиза"},
        {"", ""},
    };
    for (const auto& c : regular) {
        CString text(c.text);
        // Each part of a name gets a capital first letter and the rest lower case; hyphens at the
        // ends go, and doubled hyphens or blanks beside a hyphen merge.
        UTIL::TransformToRegular(text);
        EXPECT_EQ(text, c.result) << c.text;
    }

    CString roman("x1V m9");
    // Traced: x stays, 1 becomes I, V is lower-cased, the blank and 9 drop out, m stays.
    UTIL::TransformToRoman(roman);
    EXPECT_EQ(roman, "xIvm");
}

TEST(UtilTransform, SexAndPhone) {
    struct {
        const char* patronymic;
        long result;
    } cases[] = {
        {"Иванович", 0}, {"ИВАНОВНА", 1}, {"Оглы", 0}, {"кызы", 1}, {"Я", 7}, {"Смит", 7},
    };
    for (const auto& c : cases) {
        long result = 7;
        // Patronymics like Иванович and Оглы set 0, Ивановна and кызы set 1 in any case; any other
        // leaves the value at 7.
        UTIL::TransformSex(result, c.patronymic);
        EXPECT_EQ(result, c.result) << c.patronymic;
    }
    // Only the digits stay, those of the extension included.
    EXPECT_EQ(UTIL::CleanPhoneNumber("+7 (495) 123-45-67, доб. 8"), "749512345678");
    EXPECT_EQ(UTIL::CleanPhoneNumber("нет"), "");
}
