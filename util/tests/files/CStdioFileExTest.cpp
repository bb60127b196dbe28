/*
 * Tests CStdioFileEx reading UTF-16, UTF-8 and single-byte files into 1251 text, writing with or
 * without marks, and its static conversion helpers. ReadAll opens a file with a chosen code page
 * and collects every line; the UTF-16 and 1251 files are read with its default, -1 cast to
 * unsigned. Characters missing from the target code page become the filler character.
 */
#include "CStdioFileEx.h"

#include <gtest/gtest.h>

#include "CFileException.h"
#include "FoldersTestSupport.h"

namespace CStdioFileExTest {
namespace {

std::vector<CString> ReadAll(const CString& path, unsigned codePage = static_cast<unsigned>(-1)) {
    CStdioFileEx file;
    file.SetCodePage(codePage);
    std::vector<CString> lines;
    if (!file.Open(path, CFile::modeRead))
        return lines;
    CString line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

// "Привет, 中\r\nмир" with the CJK character that 1251 lacks.
const std::string kUtf8Text =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xE4\xB8\xAD\r\n"
    "\xD0\xBC\xD0\xB8\xD1\x80";
// The CJK character that 1251 lacks comes out as '#', the filler used when none is set.
const std::vector<CString> kLines = {"Привет, #", "мир"};

TEST(CStdioFileEx, ReadsEachEncodingInto1251WithTheFiller) {
    FoldersTest::TempDir dir;
    // UTF-16 LE with its mark.
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : CodePage::Utf8ToUtf16(kUtf8Text)) {
        // Each unit is written low byte first, as the FF FE mark announces.
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    dir.Write("utf16.txt", utf16);
    EXPECT_TRUE(CStdioFileEx::IsFileUnicode(dir.Text("utf16.txt")));
    EXPECT_EQ(ReadAll(dir.Text("utf16.txt")), kLines);

    dir.Write("bom.txt", "\xEF\xBB\xBF" + kUtf8Text);
    dir.Write("nobom.txt", kUtf8Text);
    // IsFileUnicode answers true only for the UTF-16 mark; a UTF-8 mark does not count.
    EXPECT_FALSE(CStdioFileEx::IsFileUnicode(dir.Text("bom.txt")));
    EXPECT_EQ(ReadAll(dir.Text("bom.txt"), 65001), kLines);
    // With code page 65001, a marked and an unmarked UTF-8 file give the same lines, with the mark
    // dropped.
    EXPECT_EQ(ReadAll(dir.Text("nobom.txt"), 65001), kLines);

    dir.Write("ansi.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0\n");
    // Both CRLF and a bare LF end a line.
    EXPECT_EQ(ReadAll(dir.Text("ansi.txt")), (std::vector<CString>{"Привет", "мир"}));
}

TEST(CStdioFileEx, Utf8WithoutMarkKeepsItsFirstBytes) {
    FoldersTest::TempDir dir;
    dir.Write("plain.txt", "abcdef\n");
    // Leading bytes are dropped only when they form the mark, so all six letters stay.
    EXPECT_EQ(ReadAll(dir.Text("plain.txt"), 65001), (std::vector<CString>{"abcdef"}));
}

TEST(CStdioFileEx, WritesTheMarkOnceAndConvertsTheText) {
    FoldersTest::TempDir dir;
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(dir.Text("u16.txt"),
                              CFile::modeCreate | CFile::modeWrite | CSTDIOFILEEX_UNICODE_TEXT));
        EXPECT_TRUE(file.IsFileUnicodeText());
        file.WriteString("Да\r\n");
        file.WriteString("ok");
        // The count covers both writes, 4 characters and then 2.
        EXPECT_EQ(file.GetCharCount(), 6u);
        file.Close();
        // Close resets the count to 0.
        EXPECT_EQ(file.GetCharCount(), 0u);
    }
    // The 14 bytes are the two-byte mark, written once, and then six two-byte units; \r\n is
    // written as given, not expanded.
    EXPECT_EQ(dir.Read("u16.txt"), std::string("\xFF\xFE\x14\x04\x30\x04\r\0\n\0o\0k\0", 14));
    EXPECT_EQ(ReadAll(dir.Text("u16.txt")), (std::vector<CString>{"Да", "ok"}));
    {
        CStdioFileEx file;
        file.SetCodePage(65001);
        ASSERT_TRUE(file.Open(dir.Text("u8.txt"), CFile::modeCreate | CFile::modeWrite));
        file.WriteString("Я\n");
        file.WriteString("Я");
        file.Close();
    }
    // The mark comes only before the first write, and \n is not turned into \r\n.
    EXPECT_EQ(dir.Read("u8.txt"), "\xEF\xBB\xBF\xD0\xAF\n\xD0\xAF");
    {
        CStdioFileEx file;
        file.SetCodePage(65001);
        file.SetWriteBOM(false);
        ASSERT_TRUE(file.Open(dir.Text("u8n.txt"), CFile::modeCreate | CFile::modeWrite));
        file.WriteString("Я");
        file.Close();
    }
    // SetWriteBOM(false) leaves just the two bytes of the letter.
    EXPECT_EQ(dir.Read("u8n.txt"), "\xD0\xAF");
    {
        // A code page without the letter: the filler stands in.
        CStdioFileEx file;
        file.SetCodePage(1252);
        file.SetFillerChar('*');
        ASSERT_TRUE(file.Open(dir.Text("1252.txt"), CFile::modeCreate | CFile::modeWrite));
        file.WriteString("aЯ\xE9");  // 0xE9 is 1251 "й": not in 1252 either
        file.Close();
    }
    // Both characters that 1252 lacks become '*'.
    EXPECT_EQ(dir.Read("1252.txt"), "a**");
}

TEST(CStdioFileEx, OpenFailureAndNullPath) {
    FoldersTest::TempDir dir;
    CStdioFileEx file;
    CFileException e;
    EXPECT_FALSE(file.Open(dir.Text("none.txt"), CFile::modeRead, &e));
    // A missing file makes Open fail and fills the exception with fileNotFound.
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(CStdioFileEx::IsFileUnicode(dir.Text("none.txt")));
    bool thrown = false;
    try {
        // A null path throws a heap CException pointer, which the catcher must Delete.
        file.SetFilePath(nullptr);
    } catch (CException* ex) {
        thrown = true;
        ex->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(CStdioFileEx, StaticConversions) {
    wchar_t wide[16];
    EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("Ёж", wide, 16, -1), 2u);
    EXPECT_EQ(std::wstring(wide), L"\u0401\u0436");
    // Room for two wide characters does not fit two plus the terminator, so the call returns 0.
    EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("Ёж", wide, 2, -1), 0u);
    EXPECT_EQ(CStdioFileEx::GetRequiredUnicodeLengthFromMultiByteString("\xD0\x81", 65001), 2);
    char narrow[8];
    EXPECT_EQ(
        CStdioFileEx::GetMultiByteStringFromUnicodeString(L"\u0401\u4E2D", narrow, 8, -1, '#'), 2);
    // The return value of 2 counts output characters without the terminator, and the CJK character
    // takes the given filler.
    EXPECT_EQ(std::string(narrow), "Ё#");
    // Required lengths include the terminator: U+0401 takes two UTF-8 bytes, and one more makes 3.
    EXPECT_EQ(CStdioFileEx::GetRequiredMultiByteLengthForUnicodeString(L"\u0401", 65001), 3);
    std::vector<char> buffer(1);
    // The one-element buffer is grown to fit, and the result of 3 counts the characters.
    EXPECT_EQ(CStdioFileEx::GetNewMultiByteStringFromUnicodeString(L"abc", buffer, 65001), 3);
    EXPECT_EQ(std::string(buffer.data()), "abc");
    std::vector<wchar_t> wbuffer;
    EXPECT_EQ(CStdioFileEx::GetNewUnicodeStringFromMultiByteString("abcd", wbuffer, -1), 4u);
    // A null source converts to nothing and returns 0.
    EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString(nullptr, wide, 16, -1), 0u);
}

}  // namespace
}  // namespace CStdioFileExTest
