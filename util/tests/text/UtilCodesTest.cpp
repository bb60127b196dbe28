/*
 * Checks the UTIL helpers that turn codes into text and back. These cover five-position bit masks
 * in their field, option-number and category forms, subject and test-type names, score wording,
 * seeded random strings, spreadsheet cell names and the current-date forms. Category parsing runs
 * under a RecordingNotifier so the tests can see which error boxes were raised.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "RecordingNotifier.h"
#include "UtilText.h"

TEST(UtilBitMasks, FieldValuesAndOptionNumbers) {
    // Bit 0 is the first position of the five-character field, so 5 (bits 0 and 2) reads 10100;
    // bits 5 and up are dropped, which is why 0xE0 gives all zeros.
    EXPECT_EQ(UTIL::BitMaskToFieldValue(5), "10100");
    EXPECT_EQ(UTIL::FieldValueToBitMask("10100"), 5);
    EXPECT_EQ(UTIL::BitMaskToFieldValue(0xE0), "00000");
    // Only the first five characters count and anything but 1 reads as clear, so the sixth 1 and
    // the x add nothing.
    EXPECT_EQ(UTIL::FieldValueToBitMask("111111"), 31);
    EXPECT_EQ(UTIL::FieldValueToBitMask("1x"), 1);
    EXPECT_EQ(UTIL::FieldValueToBitMask(""), 0);
    for (int mask = 0; mask < 32; ++mask)
        EXPECT_EQ(UTIL::FieldValueToBitMask(UTIL::BitMaskToFieldValue(mask)), mask);

    // The value form lists the 1-based positions of the set bits; an empty mask gives 0, but a
    // mask set only above bit 4 gives an empty text.
    EXPECT_EQ(UTIL::BitMaskToValue(0), "0");
    EXPECT_EQ(UTIL::BitMaskToValue(31), "12345");
    EXPECT_EQ(UTIL::BitMaskToValue(5), "13");
    EXPECT_EQ(UTIL::BitMaskToValue(0x60), "");
}

TEST(UtilBitMasks, CategoryValues) {
    Platform::RecordingNotifier notifier;
    struct {
        const char* value;
        unsigned char mask;
    } cases[] = {{"", 0}, {"1", 1}, {"135", 21}, {"531", 21}, {" 25 ", 18}, {"11", 1}};
    // Digits 1 to 5 set bits 0 to 4 in any order, repeats add nothing and outer blanks are
    // skipped: 135 is 1+4+16 = 21, 25 is 2+16 = 18.
    for (const auto& c : cases) {
        unsigned char mask = 0xFF;
        EXPECT_EQ(UTIL::CategoryValueToBitMask(c.value, mask), 1) << c.value;
        EXPECT_EQ(mask, c.mask) << c.value;
    }
    EXPECT_TRUE(notifier.Boxes().empty());
}

// A bad scheme value used to end the process with exit code 0 right after the box; the caller
// now gets 0 and the station keeps its unsaved work.
TEST(UtilBitMasks, CategoryValueBadValueReportsInsteadOfEndingProcess) {
    Platform::RecordingNotifier notifier;
    for (const char* value : {"6", "1,2", "a", "1 2"}) {
        // A refused value leaves the mask as it was, here 0x40.
        unsigned char mask = 0x40;
        EXPECT_EQ(UTIL::CategoryValueToBitMask(value, mask), 0) << value;
        EXPECT_EQ(mask, 0x40) << value;
    }
    ASSERT_EQ(notifier.Boxes().size(), 4u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Некорректное число значение ключа.");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, MB_ICONERROR);
}

TEST(UtilBitMasks, FieldValueToCriteries) {
    struct {
        const char* value;
        const char* first;
        const char* second;
        const char* third;
    } cases[] = {
        {"10100", "10100", "-", "-"},     {"101002", "10100", "2", "-"},
        {"10100312", "10100", "3", "12"}, {"1010", "-", "-", "-"},
        {"1010031", "-", "-", "-"},       {"", "-", "-", "-"},
    };
    for (const auto& c : cases) {
        // Each output starts as a dash so a dash left behind shows it was not written; the table
        // accepts values of 5, 6 and 8 characters and leaves all three alone for 4 and 7.
        CString value(c.value), a("-"), b("-"), d("-");
        UTIL::FieldValueToCriteries(value, &a, &b, &d);
        EXPECT_EQ(a, c.first) << c.value;
        EXPECT_EQ(b, c.second) << c.value;
        EXPECT_EQ(d, c.third) << c.value;
    }
    CString value("10100"), a("-"), b("-");
    // With the third output missing nothing is written, though the value alone would be accepted.
    UTIL::FieldValueToCriteries(value, &a, &b, nullptr);
    EXPECT_EQ(a, "-");
}

TEST(UtilCodeTables, SubjectsAndTestTypes) {
    struct {
        int code;
        const char* name;
    } subjects[] = {
        {1, "Русский язык"},
        {51, "Русский язык"},
        {2, "Математика профильная"},
        {55, "Информатика и ИКТ"},
        {68, "Литература"},
        {29, "Английский язык(устный)"},
        {31, "Французский язык (устный)"},
        {52, "Математика"},
        {72, "Родная литература"},
        {14, "14"},
        {-3, "-3"},
    };
    // Codes 1 and 51 share a name, and codes with no name come back as their number, negative ones
    // included.
    for (auto s : subjects)
        EXPECT_EQ(UTIL::SubjectCodeToName(s.code), s.name) << s.code;

    struct {
        long code;
        const char* name;
    } types[] = {{3, "Сочинение(изложение)"},  {4, "ЛУМ"}, {5, "ЖАВ 11"}, {6, "РУН"}, {7, "ЖАВ"},
                 {8, "Национальные экзамены"}, {9, "9"},   {0, "0"}};
    for (auto t : types)
        EXPECT_EQ(UTIL::TestTypeCodeToName(t.code), t.name) << t.code;
}

TEST(UtilCodeTables, NumberWords) {
    struct {
        unsigned char number;
        const char* text;
    } cases[] = {
        {0, "0 (ноль) баллов"},
        {1, "1 (один) балл"},
        {4, "4 (четыре) балла"},
        {11, "11 (одиннадцать) баллов"},
        {14, "14 (четырнадцать) баллов"},
        {20, "20 (двадцать) баллов"},
        {21, "21 (двадцать один) балл"},
        {42, "42 (сорок два) балла"},
        {99, "99 (девяносто девять) баллов"},
        {100, "100 (сто) баллов"},
    };
    for (const auto& c : cases) {
        // The error text is written only on failure, so it keeps its stale value for 0..100.
        CString text("stale"), error("stale");
        EXPECT_EQ(UTIL::GetNumberVerbalDescription(c.number, text, &error), 1);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(error, "stale");
    }
    CString text("stale"), error("Причина.");
    // 101 is out of range: the text is emptied and the error replaced; a null error pointer still
    // gets 0.
    EXPECT_EQ(UTIL::GetNumberVerbalDescription(101, text, &error), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(error, "Число должно быть в диапазоне от 0 до 100.");
    EXPECT_EQ(UTIL::GetNumberVerbalDescription(255, text, nullptr), 0);
}

TEST(UtilOther, GenerateRandomStringRepeatsTheSeededSequence) {
    // Each call restarts the same sequence, so equal lengths give equal strings and a longer one
    // begins with the shorter.
    EXPECT_EQ(UTIL::GenerateRandomString(10), "cp8z9zn3km");
    EXPECT_EQ(UTIL::GenerateRandomString(10), "cp8z9zn3km");
    EXPECT_EQ(UTIL::GenerateRandomString(0), "");
    CString longest = UTIL::GenerateRandomString(255);
    EXPECT_EQ(longest.GetLength(), 255);
    EXPECT_EQ(longest.Left(10), "cp8z9zn3km");
    EXPECT_EQ(longest.SpanIncluding("abcdefghijklmnopqrstuvwxyz0123456789"), longest);
}

TEST(UtilOther, ExcelCellNames) {
    struct {
        long row, column;
        const char* name;
    } cases[] = {{1, 1, "A1"},           {1, 26, "Z1"},  {1, 27, "AA1"},
                 {5, 28, "AB5"},         {3, 52, "AZ3"}, {1, 702, "ZZ1"},
                 {65536, 53, "BA65536"}, {1, 0, ""},     {1, 703, ""}};
    // Columns run A..Z, then two letters: 27 is AA, 52 is 1*26+26 so AZ, 702 is 26*26+26 so ZZ;
    // column 0 and anything past 702 give an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(UTIL::GetExcelCellName(c.row, c.column), c.name) << c.column;
}

TEST(UtilOther, CurrentDateForms) {
    struct {
        short flags;
        const char* form;
    } cases[] = {
        {0, ""},
        {1, R"(\d{4}-\d{2}-\d{2})"},
        {2, R"(\d{2}:\d{2}:\d{2})"},
        {3, R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"},
        {4, R"(\.000)"},
        {5, R"(\d{4}-\d{2}-\d{2} \.000)"},
    };
    // Bit 1 asks for the date, bit 2 for the time and bit 4 for milliseconds, which come out as
    // .000; flags 0 give an empty text.
    for (auto c : cases)
        EXPECT_TRUE(std::regex_match(UTIL::GetCurrentDate(c.flags).str(), std::regex(c.form)))
            << c.flags << ": " << UTIL::GetCurrentDate(c.flags);
}

// Milliseconds were written after a blank ("hh:mm:ss .000"), a time no parser reads.
TEST(UtilOther, CurrentDateMillisecondsFollowTheTime) {
    // With the time asked for, the milliseconds follow it directly, with or without a date before.
    for (short flags : {6, 7}) {
        std::string text = UTIL::GetCurrentDate(flags).str();
        EXPECT_TRUE(
            std::regex_match(text, std::regex(R"((\d{4}-\d{2}-\d{2} )?\d{2}:\d{2}:\d{2}\.000)")))
            << text;
    }
}
