#include "CTextLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CException.h"
#include "CodePage.h"
#include "FoldersTestSupport.h"
#include "MarkedText.h"

namespace {

// Every line of the file, or the reason the reader gave for the one it refused.
std::vector<CString> ReadAll(const CString& path, CString& refusal) {
    CTextLineReader reader(path);
    std::vector<CString> lines;
    CString line;
    for (int read; (read = reader.ReadLine(line, refusal)) != 0;) {
        if (read < 0)
            break;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(CTextLineReader, EachMarkIsReadInItsEncodingAndGivesTheSame1251Lines) {
    // "К" and "Њ" are the UTF-16 units 0x041A and 0x040A: a Ctrl+Z or line feed byte inside a unit
    // neither ends the text nor splits the line.
    const std::u16string text = u"Петров КЊ;Ё;1\r\n\r\nend\n";
    const std::string utf8 = CodePage::Utf16ToUtf8(text);
    // clang-format off
    const struct { const char* what; std::string bytes; } cases[] = {
        {"1251",                 CodePage::Utf16ToCp1251(text)},
        {"1251 ended by Ctrl+Z", CodePage::Utf16ToCp1251(text) + "\x1A" "after"},
        {"utf-8 mark",           "\xEF\xBB\xBF" + utf8},
        {"utf-16 little-endian", QorTest::MarkedUtf16(text, false)},
        {"utf-16 big-endian",    QorTest::MarkedUtf16(text, true)},
    };
    // clang-format on
    const std::vector<CString> expected = {"Петров КЊ;Ё;1", "", "end"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FoldersTest::TempDir dir;
        dir.Write("text.csv", c.bytes);
        CString refusal;
        EXPECT_EQ(ReadAll(dir.Text("text.csv"), refusal), expected);
        EXPECT_TRUE(refusal.IsEmpty()) << refusal.GetString();
    }
}

TEST(CTextLineReader, LineThatCannotBeHadIn1251IsRefusedWithItsNumber) {
    // clang-format off
    const struct { std::string bytes; std::vector<CString> before; const char* expected; } cases[] = {
        {QorTest::MarkedUtf16(u"a;b\r\n\u4E2D\r\n"), {"a;b"},
         "Ошибка в строке 2: символ, которого нет в кодовой странице 1251."},
        {QorTest::MarkedUtf16(u"a;\U0001F600", true), {},
         "Ошибка в строке 1: символ, которого нет в кодовой странице 1251."},
        {QorTest::MarkedUtf16(u"a;b\r\nc") + "d", {"a;b"},
         "Ошибка в строке 2: текст не в кодировке UTF-16, объявленной в начале файла."},
        {"\xEF\xBB\xBF" "a\n\xCE\xF2\n", {"a"},
         "Ошибка в строке 2: текст не в кодировке UTF-8, объявленной в начале файла."},
        {"\xEF\xBB\xBF" "a\r\nb\r\nc\xD0", {"a", "b"},
         "Ошибка в строке 3: текст не в кодировке UTF-8, объявленной в начале файла."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        FoldersTest::TempDir dir;
        dir.Write("text.csv", c.bytes);
        CString refusal;
        EXPECT_EQ(ReadAll(dir.Text("text.csv"), refusal), c.before);
        EXPECT_EQ(refusal, c.expected);
    }
}

// Nothing is read past a line that did not decode.
TEST(CTextLineReader, ReadingStopsAfterTheRefusedLine) {
    FoldersTest::TempDir dir;
    dir.Write("text.csv",
              "\xEF\xBB\xBF"
              "a\n\xCE\xF2\nb\n");
    CTextLineReader reader(dir.Text("text.csv"));
    CString line, reason;
    EXPECT_EQ(reader.ReadLine(line, reason), 1);
    EXPECT_EQ(reader.ReadLine(line, reason), -1);
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(reader.ReadLine(line, reason), 0);
    EXPECT_EQ(reader.GetLineNumber(), 2);
}

TEST(CTextLineReader, MissingFileThrowsTheFileException) {
    FoldersTest::TempDir dir;
    bool thrown = false;
    try {
        CTextLineReader reader(dir.Text("missing.csv"));
    } catch (CException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}
