/*
 * Exercises the file classes against a real temporary folder: binary files, the stdio line reader
 * and writer, memory files, and the cause and text of each failure. Paths are built in code page
 * 1251 and turned into UTF-8 only where the standard library touches the disk, through Disk, Bytes
 * and Put. Failures are checked in both forms the classes use. Open with a CFileException
 * out-parameter returns false. The constructors and other members throw a heap-allocated
 * exception, and each catch must Delete it.
 */
#include "CFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CFileException.h"
#include "CMemFile.h"
#include "CStdioFile.h"
#include "CodePage.h"
#include "TempDir.h"

namespace CFileTest {
namespace {

// A private folder per test, left behind when the test fails so its files can be looked at.
class FileTest : public ::testing::Test {
protected:
    // A 1251 path inside the folder.
    CString Path(const char* name) const {
        // Joins the temp folder, converted from UTF-8 to 1251, with a 1251 name, giving the kind
        // of path the classes under test take.
        return CString(CodePage::Utf8ToCp1251(m_dir)) + "/" + name;
    }
    // Turns a 1251 path back into the UTF-8 name the file carries on disk, for use with the
    // standard library.
    static std::string Disk(const CString& path) { return CodePage::Cp1251ToUtf8(path.str()); }
    // Reads the file's bytes in binary mode, so they can be compared exactly with what the classes
    // wrote.
    static std::string Bytes(const CString& path) {
        std::ifstream in(Disk(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Seeds a file with exact bytes without going through the classes under test; the temporary
    // stream closes at the end of the statement.
    static void Put(const CString& path, const std::string& bytes) {
        std::ofstream(Disk(path), std::ios::binary) << bytes;
    }

    // Declared before m_dir because members initialize in declaration order, so the folder exists
    // when its path is copied.
    QorTest::TempDir m_temp{"qorfile"};
    const std::string m_dir = m_temp.Path().string();
};

// Wraps an exception's text in a CString so the tests can compare it with ==.
CString Message(CException* e) {
    char text[512];
    e->GetErrorMessage(text, sizeof text);
    return text;
}

TEST_F(FileTest, WriteReadSeekAndLength) {
    CString path = Path("data.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Seek returns the new position: a 10-byte file minus 4 from the end gives 6.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, 8), 4u);  // short only at the end
    EXPECT_STREQ(buf, "6789");
    // The position was 10; shrinking the file to 3 pulls it back to the new end, as the next check
    // shows.
    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, 8), 3u);
    EXPECT_EQ(file.SeekToEnd(), 3u);
    file.Close();
    EXPECT_EQ(Bytes(path), "012");
    // Close resets the handle to hFileNull, the same value checked after a failed Open.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate) {
    CString path = Path("log.txt");
    Put(path, "old");
    {
        // modeCreate with modeNoTruncate opens the existing file as it is, and SeekToEnd moves
        // past its three bytes so the write lands after them.
        CFile keep(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        keep.SeekToEnd();
        keep.Write("+new", 4);
    }
    EXPECT_EQ(Bytes(path), "old+new");
    { CFile wipe(path, CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(Bytes(path), "");
}

TEST_F(FileTest, CyrillicAndBackslashPathsMapToUtf8OnDisk) {
    CString path = Path("Отчёт 2026.txt");
    CString windowsStyle = path;
    // Backslashes work as separators, while GetFilePath still returns the path exactly as it was
    // given.
    windowsStyle.Replace('/', '\\');
    {
        CFile file(windowsStyle, CFile::modeCreate | CFile::modeWrite);
        file.Write("x", 1);
        EXPECT_EQ(file.GetFileName(), "Отчёт 2026.txt");
        EXPECT_EQ(file.GetFileTitle(), "Отчёт 2026");
        EXPECT_EQ(file.GetFilePath(), windowsStyle);
    }
    EXPECT_TRUE(
        std::filesystem::exists(m_dir + "/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 2026.txt"));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    EXPECT_EQ(status.m_size, 1u);
    // A regular file must not carry the directory attribute bit.
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
}

TEST_F(FileTest, OpenFailureTellsMissingFileFromMissingFolder) {
    struct Case {
        CString path;
        UINT flags;
        int cause;
        CString message;
    };
    CString missingFile = Path("нет.b2p");
    CString missingFolder = Path("нет/файл.b2p");
    // A real folder, so opening it as a file fails for a reason other than a missing path.
    mkdir(Disk(Path("folder")).c_str(), 0700);
    // A missing file in an existing folder gives fileNotFound. A path through a missing folder
    // gives badPath, both for reading and for creating. Opening a folder for reading gives
    // accessDenied.
    const Case cases[] = {
        {missingFile, CFile::modeRead, CFileException::fileNotFound,
         "Файл '" + missingFile + "' не найден."},
        {missingFolder, CFile::modeRead, CFileException::badPath,
         "Путь к файлу '" + missingFolder + "' не найден."},
        {missingFolder, CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         "Путь к файлу '" + missingFolder + "' не найден."},
        {Path("folder"), CFile::modeRead, CFileException::accessDenied,
         "Нет доступа к файлу '" + Path("folder") + "'."},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        // Open reports the failure through the out-parameter without throwing; the streamed path
        // names the failing case.
        EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path.GetString();
        EXPECT_EQ(error.m_cause, c.cause) << c.path.GetString();
        EXPECT_EQ(error.m_strFileName, c.path);
        // The raw errno is kept next to the mapped cause.
        EXPECT_GT(error.m_lOsError, 0);
        EXPECT_EQ(Message(&error), c.message);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);

        // The constructor form of the same open must throw a heap-allocated CFileException with
        // the same cause and text.
        try {
            CFile thrown(c.path, c.flags);
            ADD_FAILURE() << "opened " << c.path.GetString();
        } catch (CException* e) {
            auto* fe = dynamic_cast<CFileException*>(e);
            ASSERT_NE(fe, nullptr);
            EXPECT_EQ(fe->m_cause, c.cause);
            EXPECT_EQ(Message(e), c.message);
            e->Delete();
        }
    }
    // Read-only opens of a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(Disk(missingFile)));
}

TEST(CFileException, CausesAndMessagesWithAndWithoutName) {
    struct Case {
        int osError;
        int cause;
        const char* named;
        const char* unnamed;
    };
    const Case cases[] = {
        {ENOENT, CFileException::fileNotFound, "Файл 'a.txt' не найден.", "Файл не найден."},
        {EACCES, CFileException::accessDenied, "Нет доступа к файлу 'a.txt'.",
         "Нет доступа к файлу."},
        {ENOSPC, CFileException::diskFull, "Недостаточно места на диске для файла 'a.txt'.",
         "Недостаточно места на диске."},
        {EMFILE, CFileException::tooManyOpenFiles,
         "Слишком много открытых файлов, файл 'a.txt' не открыт.",
         "Слишком много открытых файлов."},
        {EIO, CFileException::hardIO, "Ошибка ввода-вывода при работе с файлом 'a.txt'.",
         "Ошибка ввода-вывода при работе с файлом."},
        {ENOTDIR, CFileException::badPath, "Путь к файлу 'a.txt' не найден.",
         "Путь к файлу не найден."},
        {EPROTO, CFileException::genericException,
         "Ошибка при работе с файлом 'a.txt'. Код ошибки системы: 71.",
         "Ошибка при работе с файлом. Код ошибки системы: 71."},
    };
    for (const Case& c : cases) {
        // ErrnoToException maps each errno to a cause. An errno with no cause of its own, like
        // EPROTO, falls to genericException, and the message then quotes the raw code, 71 here.
        EXPECT_EQ(CFileException::ErrnoToException(c.osError), c.cause) << c.osError;
        // The second constructor leaves out the file name, which switches each message to its
        // unnamed wording.
        CFileException named(c.cause, c.osError, "a.txt"), unnamed(c.cause, c.osError);
        EXPECT_EQ(Message(&named), c.named);
        EXPECT_EQ(Message(&unnamed), c.unnamed);
    }
}

TEST_F(FileTest, WriteToFullDiskThrowsDiskFull) {
    // /dev/full opens normally but fails every write with ENOSPC; systems without it skip the
    // test.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    CFile file("/dev/full", CFile::modeWrite);
    try {
        // Write must throw right away; FAIL marks a write that returned without an error.
        file.Write("abc", 3);
        FAIL() << "the write was taken";
    } catch (CException* e) {
        auto* fe = dynamic_cast<CFileException*>(e);
        ASSERT_NE(fe, nullptr);
        EXPECT_EQ(fe->m_cause, CFileException::diskFull);
        EXPECT_EQ(Message(e), "Недостаточно места на диске для файла '/dev/full'.");
        e->Delete();
    }
}

TEST_F(FileTest, WritingAFileOpenedForReadingIsAccessDenied) {
    CString path = Path("ro.txt");
    Put(path, "keep");
    CFile file(path, CFile::modeRead);
    try {
        // Writing through a read-only handle throws accessDenied and must leave the file's bytes
        // as they were.
        file.Write("x", 1);
        FAIL();
    } catch (CException* e) {
        EXPECT_EQ(dynamic_cast<CFileException*>(e)->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    EXPECT_EQ(Bytes(path), "keep");
}

TEST_F(FileTest, SeekBeforeStartThrowsBadSeek) {
    CFile file(Path("a"), CFile::modeCreate | CFile::modeReadWrite);
    try {
        // A position before the start is refused with badSeek instead of being clamped to zero.
        file.Seek(-1, CFile::begin);
        FAIL();
    } catch (CException* e) {
        EXPECT_EQ(dynamic_cast<CFileException*>(e)->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

// The framework's rename never replaced a file; log rotation counts on a failed rename.
TEST_F(FileTest, RenameRefusesToReplaceAndRemoveReportsMissingFile) {
    CString a = Path("x.qrlb"), b = Path("x.qrlb.1"), c = Path("x.qrlb.2");
    Put(a, "new");
    Put(b, "old");
    try {
        // The target already exists, so Rename must throw accessDenied and leave both files
        // untouched.
        CFile::Rename(a, b);
        FAIL() << "renamed over an existing file";
    } catch (CException* e) {
        EXPECT_EQ(dynamic_cast<CFileException*>(e)->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    EXPECT_EQ(Bytes(a), "new");
    EXPECT_EQ(Bytes(b), "old");
    // With the target absent, the rename succeeds and the old name disappears.
    CFile::Rename(b, c);
    EXPECT_EQ(Bytes(c), "old");
    EXPECT_FALSE(std::filesystem::exists(Disk(b)));

    CFile::Remove(c);
    EXPECT_FALSE(std::filesystem::exists(Disk(c)));
    try {
        // Removing a file that is already gone throws fileNotFound and names the path in its
        // message.
        CFile::Remove(c);
        FAIL();
    } catch (CException* e) {
        EXPECT_EQ(dynamic_cast<CFileException*>(e)->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(Message(e), "Файл '" + c + "' не найден.");
        e->Delete();
    }
}

TEST(CFileName, PartsOfPath) {
    struct Case {
        const char* path;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"C:\\Данные\\пакет.b2p", "пакет.b2p", "пакет"},
        {"/tmp/a.b.c", "a.b.c", "a.b"},
        {"noext", "noext", "noext"},
        {"dir/", "", ""},
    };
    // The name is the part after the last slash or backslash, and the title drops only the last
    // dot's suffix, so 'a.b.c' gives title 'a.b'. A trailing separator leaves both empty.
    for (const Case& c : cases) {
        CFile file;
        // SetFilePath alone is enough here; no file is opened.
        file.SetFilePath(c.path);
        EXPECT_EQ(file.GetFileName(), c.name) << c.path;
        EXPECT_EQ(file.GetFileTitle(), c.title) << c.path;
    }
}

TEST_F(FileTest, StdioTextModeWritesCrLfAndKeepsCyrillic) {
    CString path = Path("text.csv");
    {
        CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("Иванов;Пётр\n");
        file.WriteString("a\r\n");  // text mode adds its own CR, as it always did
        file.WriteString("last");
        // Text mode writes each LF as CR LF. The first line is 11 bytes plus CR LF, 13 in all.
        // 'a', CR and CR LF add 4, and 'last' adds 4 more, for 21.
        EXPECT_EQ(file.GetPosition(), 21u);
        file.Close();
    }
    EXPECT_EQ(Bytes(path), std::string("\xC8\xE2\xE0\xED\xEE\xE2;\xCF\xB8\xF2\xF0\r\na\r\r\nlast"));
}

TEST_F(FileTest, StdioTextModeReadsLinesWithoutLineEnds) {
    CString path = Path("lines.txt");
    // Only LF ends a line. A CR right before it is dropped, and a CR anywhere else stays in the
    // text, as the expected lines show.
    Put(path, "первая\r\nвторая\n\r\n\rsolo cr\r\nbare cr\rend");
    CStdioFile file(path, CFile::modeRead | CFile::typeText);
    const char* expected[] = {"первая", "вторая", "", "\rsolo cr", "bare cr\rend"};
    CString line;
    for (const char* e : expected) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, e);
    }
    // At end of file ReadString returns false and empties the line, and it keeps returning false
    // on later calls.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_FALSE(file.ReadString(line));
}

TEST_F(FileTest, StdioLineEndSplitAcrossBufferStillReadsAsOneLineEnd) {
    CString path = Path("long.txt");
    std::string first(4095, 'x');  // the CR is the buffer's last byte, its LF the next one's first
    Put(path, first + "\r\nnext\r\n");
    // No type flag is given, yet the CR before LF is still dropped, as the 4095-byte length of the
    // first line shows.
    CStdioFile file(path, CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // The split CR must not stay at the end of the first line, nor turn into an empty line before
    // 'next'.
    EXPECT_EQ(line.GetLength(), 4095);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(file.ReadString(line));
}

TEST_F(FileTest, StdioCtrlZEndsTextButNotBinary) {
    CString path = Path("dos.txt");
    // In text mode Ctrl-Z ends the text, so nothing after 'b' is read.
    Put(path, "a\r\nb\x1A\r\nhidden\r\n");
    {
        CStdioFile text(path, CFile::modeRead | CFile::typeText);
        CString line;
        ASSERT_TRUE(text.ReadString(line));
        EXPECT_EQ(line, "a");
        ASSERT_TRUE(text.ReadString(line));
        EXPECT_EQ(line, "b");
        EXPECT_FALSE(text.ReadString(line));
    }
    CStdioFile binary(path, CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(binary.ReadString(line));
    // Binary mode keeps the CR and the Ctrl-Z as ordinary bytes and splits lines only at LF.
    EXPECT_EQ(line, "a\r");
    ASSERT_TRUE(binary.ReadString(line));
    EXPECT_EQ(line, "b\x1A\r");
}

TEST_F(FileTest, StdioBinaryModeLeavesBytesAlone) {
    CString path = Path("raw.bin");
    CStdioFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    // In binary mode the five bytes go out as written, with no CR added before the bare LF.
    file.WriteString("a\nb\r\n");
    file.SeekToBegin();
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "a\nb\r\n");
    file.Close();
    EXPECT_EQ(Bytes(path), "a\nb\r\n");
}

TEST_F(FileTest, StdioReadStringIntoBufferKeepsLineFeed) {
    CString path = Path("fgets.txt");
    Put(path, "abc\r\ndefgh");
    CStdioFile file(path, CFile::modeRead);
    char buf[4];
    // The buffer form keeps at most size minus one bytes and stops after an LF, and CR LF comes
    // back as a single LF. With a 4-byte buffer that gives 'abc', then the lone LF, then 'def' and
    // 'gh'; end of file gives nullptr.
    EXPECT_STREQ(file.ReadString(buf, sizeof buf), "abc");
    EXPECT_STREQ(file.ReadString(buf, sizeof buf), "\n");
    EXPECT_STREQ(file.ReadString(buf, sizeof buf), "def");
    EXPECT_STREQ(file.ReadString(buf, sizeof buf), "gh");
    EXPECT_EQ(file.ReadString(buf, sizeof buf), nullptr);
}

// Appending a line to a log: open without truncating, go to the end, write, read back.
TEST_F(FileTest, StdioAppendThenReadBackInOneFile) {
    CString path = Path("journal.log");
    Put(path, "one\r\n");
    CStdioFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "one");
    file.SeekToEnd();
    file.WriteString("two\n");
    // 'one' with CR LF is 5 bytes, and 'two\n' goes out as 'two' with CR LF, 5 more, for 10 in
    // all.
    EXPECT_EQ(file.GetLength(), 10u);
    file.SeekToBegin();
    // Skips the first line so that the next read lands on the appended one.
    file.ReadString(line);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "two");
}

TEST(CMemFile, GrowsReadsBackAndDetaches) {
    CMemFile file(16);
    std::string data(1000, 'q');
    file.Write(data.data(), 1000);
    // Seeking 10 bytes past the 1000-byte end is allowed, and the write at 1010 makes the length
    // 1011.
    file.Seek(1010, CFile::begin);
    file.Write("!", 1);  // the gap reads as zeros
    EXPECT_EQ(file.GetLength(), 1011u);
    file.Seek(998, CFile::begin);
    char buf[16];
    // From 998 only 13 bytes remain: two 'q', ten gap bytes and '!'.
    ASSERT_EQ(file.Read(buf, sizeof buf), 13u);
    EXPECT_EQ(std::string(buf, 13), std::string("qq") + std::string(10, '\0') + "!");
    ULONGLONG length = file.GetLength();
    // Detach hands the block to the caller, who frees it with free, and leaves the file empty.
    BYTE* block = file.Detach();
    EXPECT_EQ(length, 1011u);
    EXPECT_EQ(block[0], 'q');
    std::free(block);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFile, AttachedFixedBufferCannotGrow) {
    BYTE buffer[4] = {'a', 'b', 'c', 'd'};
    // A file wrapped this way takes the caller's 4 bytes as its content, and writes go straight
    // into that buffer.
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u);
    char buf[4];
    EXPECT_EQ(file.Read(buf, 4), 4u);
    file.SeekToBegin();
    file.Write("AB", 2);
    EXPECT_EQ(buffer[0], 'A');
    try {
        // From position 2, three more bytes would need 5, and this buffer cannot grow, so a
        // CMemoryException is thrown.
        file.Write("xyz", 3);
        FAIL() << "wrote past a buffer that cannot grow";
    } catch (CException* e) {
        EXPECT_NE(dynamic_cast<CMemoryException*>(e), nullptr);
        e->Delete();
    }
}

// The caller's buffer is the caller's: growing moves to a block of the file's own.
TEST(CMemFile, GrowingPastAttachedBufferLeavesItIntact) {
    BYTE buffer[4] = {0, 0, 0, 0};
    CMemFile file;
    file.Attach(buffer, sizeof buffer, 8);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("12345678", 8);
    // The 8-byte write does not fit in 4 bytes, and the caller's buffer still holds its zeros, so
    // nothing was written into it.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), std::string(4, '\0'));
    BYTE* block = file.Detach();
    EXPECT_NE(block, buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 8), "12345678");
    std::free(block);
}

}  // namespace
}  // namespace CFileTest
