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

// A file of `bytes` reads as `lines`, none refused.
void ExpectLines(const std::string& bytes, const std::vector<CString>& lines) {
    FoldersTest::TempDir dir;
    dir.Write("text.csv", bytes);
    CString refusal;
    EXPECT_EQ(ReadAll(dir.Text("text.csv"), refusal), lines);
    EXPECT_TRUE(refusal.IsEmpty()) << refusal.GetString();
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
        ExpectLines(c.bytes, expected);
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

// A Ctrl+Z that ends a marked file came out as a last line "\x1A"; unmarked text ends there.
TEST(CTextLineReader, CtrlZEndingAMarkedFileWasReadAsALine) {
    // clang-format off
    const struct { const char* what; std::string bytes; std::vector<CString> lines; } cases[] = {
        {"utf-8 after the last line",  "\xEF\xBB\xBF" "a\r\nb\r\n\x1A",          {"a", "b"}},
        {"utf-8 ending the last line", "\xEF\xBB\xBF" "a\r\nb\x1A",              {"a", "b"}},
        {"utf-16",                     QorTest::MarkedUtf16(u"a\r\nb\r\n\x1A"),  {"a", "b"}},
        {"utf-16 big-endian",          QorTest::MarkedUtf16(u"a\r\nb\x1A", true), {"a", "b"}},
        {"within the text it is data", "\xEF\xBB\xBF" "a\x1A\r\nb",              {"a\x1A", "b"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectLines(c.bytes, c.lines);
    }
}

// Marked text is read block by block: a character the blocks split decodes as one, and a line
// that does not decode far into the file is named by its number.
TEST(CTextLineReader, MarkedTextReadInBlocksKeepsCharactersAndLineNumbers) {
    const size_t block = CTextLineReader::kBlockSize;
    const std::string utf8Mark = "\xEF\xBB\xBF";
    // A long second line with `character` so placed that the first `before` of its bytes end the
    // first block of the text after the mark.
    auto straddling = [&](const std::string& character, size_t before) {
        return "first\r\n" + std::string(block - 7 - before, 'x') + character + "y\r\nlast\r\n";
    };
    const CString xs(std::string(block - 7 - 1, 'x'));
    const CString xs2(std::string(block - 7 - 2, 'x'));
    std::string numbered;  // 10,000 lines, twice a block
    for (int i = 1; i <= 10000; ++i)
        numbered += "line " + std::to_string(100000 + i) + "\r\n";
    std::u16string numberedWide(numbered.begin(), numbered.end());
    const char* const notIn1251 = "символ, которого нет в кодовой странице 1251";
    const char* const notUtf8 = "текст не в кодировке UTF-8, объявленной в начале файла";
    const char* const notUtf16 = "текст не в кодировке UTF-16, объявленной в начале файла";
    // clang-format off
    const struct { const char* what; std::string bytes; size_t lines; CString second; int line; const char* why; } cases[] = {
        {"2-byte split 1+1",  utf8Mark + straddling("\xD0\x94", 1),         3, xs + "Дy",  0, nullptr},
        {"3-byte split 1+2",  utf8Mark + straddling("\xE2\x84\x96", 1),     3, xs + "№y",  0, nullptr},
        {"3-byte split 2+1",  utf8Mark + straddling("\xE2\x84\x96", 2),     3, xs2 + "№y", 0, nullptr},
        {"4-byte split 2+2",  utf8Mark + straddling("\xF0\x9F\x98\x80", 2), 1, "",         2, notIn1251},
        {"4-byte split 3+1",  utf8Mark + straddling("\xF0\x9F\x98\x80", 3), 1, "",         2, notIn1251},
        {"broken across",     utf8Mark + straddling("\xD0", 1),             1, "",         2, notUtf8},
        {"utf-16 pair split", QorTest::MarkedUtf16(u"f\r\n" + std::u16string(block / 2 - 4, u'x') + u"\U0001F600y\r\n"),
                                                                            1, "",         2, notIn1251},
        {"utf-8 far in",      utf8Mark + numbered + "\xC4\xE0\r\nnext\r\n", 10000, "line 100002", 10001, notUtf8},
        {"utf-16 far in",     QorTest::MarkedUtf16(numberedWide + u"end") + "x", 10000, "line 100002", 10001, notUtf16},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FoldersTest::TempDir dir;
        dir.Write("text.csv", c.bytes);
        CString refusal;
        const std::vector<CString> lines = ReadAll(dir.Text("text.csv"), refusal);
        ASSERT_EQ(lines.size(), c.lines);
        if (lines.size() > 1) {
            EXPECT_EQ(lines[1], c.second);
        }
        if (c.why) {
            CString expected;
            expected.Format("Ошибка в строке %d: %s.", c.line, c.why);
            EXPECT_EQ(refusal, expected);
        } else {
            EXPECT_EQ(lines.back(), "last");
            EXPECT_TRUE(refusal.IsEmpty()) << refusal.GetString();
        }
    }
}
