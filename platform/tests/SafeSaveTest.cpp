/*
 * Tests Platform::SaveFileAtomically by installing replacement file-call layers through
 * SetSafeSaveFileLayer. FaultLayer makes the k-th file call of a save fail or write only half, and
 * the tests loop k upward to reach each call in turn. BlockingLayer and RunAndKill run a save in a
 * forked child and kill it at call k, checking that the target then holds either the old or the
 * new bytes in full. Each test gets its own temporary folder, and TearDown clears the installed
 * layer.
 */
#include "SafeSave.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "CodePage.h"
#include "SafeSaveFileLayer.h"
#include "TempDir.h"

namespace SafeSaveTest {
namespace {

using QorPlatform::Internal::SafeSaveFileLayer;
using QorPlatform::Internal::SetSafeSaveFileLayer;

// A private folder per test; kept for a look when the test fails.
class SafeSaveTest : public ::testing::Test {
protected:
    // Clearing the layer here matters when an ASSERT ends a test early: its own reset never runs,
    // and a pointer to a destroyed stack layer would stay installed for the next test.
    void TearDown() override { SetSafeSaveFileLayer(nullptr); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    static std::string Read(const std::string& path) { return QorTest::ReadBytes(path); }
    static void Write(const std::string& path, const std::string& bytes) {
        QorTest::WriteBytes(path, bytes);
    }
    std::set<std::string> Listing() const { return QorTest::EntryNames(m_dir); }

    QorTest::TempDir m_temp{"qor-safesave"};
    // This must stay declared after m_temp, because members initialise in declaration order and
    // this line reads m_temp.
    const std::string m_dir = m_temp.Path().string();
};

// Fails (or shortens) the k-th file call of a save, counting from 1.
class FaultLayer : public SafeSaveFileLayer {
public:
    enum Mode { Fail, Short };
    FaultLayer(int k, Mode mode, int error = EIO) : m_k(k), m_mode(mode), m_error(error) {}

    int MakeTemp(char* t) override { return FailNow() ? Refuse() : SafeSaveFileLayer::MakeTemp(t); }
    int StatPath(const char* p, struct stat* s) override {
        return FailNow() ? Refuse() : SafeSaveFileLayer::StatPath(p, s);
    }
    // Write counts through Hit in both modes. In Short mode the k-th write passes only half of n,
    // so 65536 requested bytes become 32768, and the save must loop to write the rest. A 1-byte
    // write is passed whole.
    ssize_t Write(int fd, const void* d, size_t n) override {
        if (Hit()) {
            if (m_mode == Fail)
                return Refuse();
            return SafeSaveFileLayer::Write(fd, d, n > 1 ? n / 2 : n);
        }
        return SafeSaveFileLayer::Write(fd, d, n);
    }
    int Sync(int fd) override { return FailNow() ? Refuse() : SafeSaveFileLayer::Sync(fd); }
    int ChangeMode(int fd, mode_t m) override {
        return FailNow() ? Refuse() : SafeSaveFileLayer::ChangeMode(fd, m);
    }
    int Close(int fd) override {
        if (FailNow()) {
            SafeSaveFileLayer::Close(fd);  // Linux frees the descriptor even when close fails
            return Refuse();
        }
        return SafeSaveFileLayer::Close(fd);
    }
    int Rename(const char* a, const char* b) override {
        return FailNow() ? Refuse() : SafeSaveFileLayer::Rename(a, b);
    }
    int OpenFolder(const char* p) override {
        return FailNow() ? Refuse() : SafeSaveFileLayer::OpenFolder(p);
    }

    // This stays false when the save ended before its k-th file call, which is how the loops know
    // every call has been covered.
    bool Fired() const { return m_calls >= m_k; }

private:
    // m_calls counts every call, so it equals m_k exactly once, and all later calls go through
    // unchanged.
    bool Hit() { return ++m_calls == m_k; }
    bool FailNow() { return Hit() && m_mode == Fail; }
    // Setting errno lets the save build its error text from m_error, which is EIO unless given.
    int Refuse() {
        errno = m_error;
        return -1;
    }
    int m_k;
    Mode m_mode;
    int m_error;
    int m_calls = 0;
};

// Byte i is (i*131 + i/7) & 0xFF; for example, i=7 gives (917+1)&0xFF = 150. Shifted, repeated or
// cut data then differs from the expected string, and byte 0 is zero.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

TEST_F(SafeSaveTest, ReplacesContentsAndKeepsTheOldMode) {
    const std::string diskName = CodePage::Cp1251ToUtf8("пакет.b2p");  // names on disk are UTF-8
    std::string target = Path(diskName);
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    // The system names the file in 1251, with Windows separators.
    CString path(CodePage::Utf8ToCp1251(m_dir));
    // A backslash separator in a 1251 name must reach the UTF-8 file built by Path(diskName)
    // above.
    path += "\\пакет.b2p";
    CString error;
    // The length 9 keeps the embedded zero byte in the contents.
    ASSERT_TRUE(Platform::SaveFileAtomically(path, std::string("new\0bytes", 9), &error))
        << error.GetString();
    EXPECT_EQ(Read(target), std::string("new\0bytes", 9));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission and special bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(), std::set<std::string>{diskName});

    // A new file gets the mode plain creation would give, not the temporary file's 0600.
    mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(Platform::SaveFileAtomically(CString(Path("fresh").c_str()), "", &error));
    ASSERT_EQ(::stat(Path("fresh").c_str(), &info), 0);
    // The umask is read by setting and restoring it; with mask 022 the expected mode is 0666 &
    // ~022 = 0644.
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(Read(Path("fresh")), "");
}

TEST_F(SafeSaveTest, FailureAtEveryFileCallKeepsOldFileAndLeavesNoTemporary) {
    const std::string target = Path("data.bin");
    const std::string oldBytes = "old contents\r\n";
    const std::string newBytes = Pattern(200 * 1024);  // several buffered writes
    int failures = 0;
    // Each round restores the old bytes, then fails call k; the loop ends at the first k the save
    // never reaches.
    for (int k = 1;; ++k) {
        Write(target, oldBytes);
        FaultLayer layer(k, FaultLayer::Fail);
        SetSafeSaveFileLayer(&layer);
        CString error;
        BOOL saved = Platform::SaveFileAtomically(CString(target.c_str()), newBytes, &error);
        SetSafeSaveFileLayer(nullptr);

        // The listing is checked on both outcomes, so no temporary file may remain after any
        // failure.
        EXPECT_EQ(Listing(), std::set<std::string>{"data.bin"}) << "k=" << k;
        // A failed call may still end in a reported save; then the new bytes must be in place.
        if (saved) {
            EXPECT_EQ(Read(target), newBytes) << "k=" << k;
        } else {
            ++failures;
            EXPECT_EQ(Read(target), oldBytes) << "k=" << k;
            EXPECT_NE(error.Find(target.c_str()), -1) << "k=" << k << ": " << error.GetString();
            // EIO from Refuse must show up as this cause text.
            EXPECT_NE(error.Find("ошибка ввода-вывода"), -1) << error.GetString();
        }
        if (!layer.Fired()) {
            EXPECT_TRUE(saved);
            break;
        }
        // This bound stops the loop if Fired kept returning true.
        ASSERT_LT(k, 100);
    }
    EXPECT_GE(failures, 7);  // stat, mkstemp, writes, fsync, fchmod, close, rename
}

TEST_F(SafeSaveTest, ShortWritesAreCompleted) {
    const std::string target = Path("data.bin");
    const std::string newBytes = Pattern(150 * 1024);
    // Only the k-th write is halved and every other call passes, so each save must succeed with
    // the full bytes.
    for (int k = 1; k <= 12; ++k) {
        FaultLayer layer(k, FaultLayer::Short);
        SetSafeSaveFileLayer(&layer);
        CString error;
        EXPECT_TRUE(Platform::SaveFileAtomically(CString(target.c_str()), newBytes, &error))
            << "k=" << k << ": " << error.GetString();
        SetSafeSaveFileLayer(nullptr);
        EXPECT_EQ(Read(target), newBytes) << "k=" << k;
    }
}

TEST_F(SafeSaveTest, ErrorTextsNameFileAndCause) {
    const std::string target = Path("full.txt");
    Write(target, "old");
    FaultLayer layer(3, FaultLayer::Fail, ENOSPC);  // stat, mkstemp, first write
    SetSafeSaveFileLayer(&layer);
    CString error;
    EXPECT_FALSE(Platform::SaveFileAtomically(CString(target.c_str()), "new", &error));
    SetSafeSaveFileLayer(nullptr);
    // ENOSPC maps to its own cause text, with the path quoted as given.
    EXPECT_EQ(error,
              CString(("Ошибка записи файла '" + target + "': на диске нет места.").c_str()));

    // The missing subfolder must give the "path not found" text, with the backslash shown as '/'.
    CString missing((m_dir + "/").c_str());
    missing += "нет\\файл.txt";
    EXPECT_FALSE(Platform::SaveFileAtomically(missing, "x", &error));
    EXPECT_NE(error.Find("нет/файл.txt'"), -1) << error.GetString();
    EXPECT_NE(error.Find("путь не найден"), -1) << error.GetString();

    // A folder as the target and an empty path must both fail; the second also passes a null error
    // pointer.
    EXPECT_FALSE(Platform::SaveFileAtomically(CString(m_dir.c_str()), "x", &error));
    EXPECT_FALSE(Platform::SaveFileAtomically(CString(""), "x", nullptr));
    EXPECT_EQ(Read(target), "old");
}

TEST_F(SafeSaveTest, WriterThatGivesUpOrThrowsKeepsOldFile) {
    const std::string target = Path("doc.csv");
    Write(target, "old");
    CString error;
    // When the writer returns false, its own message is put after a newline following the text
    // that names the file.
    auto givesUp = [](Platform::SafeSaveSink& sink, CString* err) {
        sink.Write("partial");
        *err = "Ошибка в строке 3.";
        return false;
    };
    EXPECT_FALSE(Platform::SaveFileAtomically(CString(target.c_str()), givesUp, &error));
    EXPECT_NE(error.Find(target.c_str()), -1);
    EXPECT_NE(error.Find("\nОшибка в строке 3."), -1) << error.GetString();
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Listing(), std::set<std::string>{"doc.csv"});

    // The exception must pass out of SaveFileAtomically, and the temporary file must still be
    // removed.
    auto throws = [](Platform::SafeSaveSink& sink, CString*) -> bool {
        sink.Write("partial");
        throw std::runtime_error("writer");
    };
    EXPECT_THROW(Platform::SaveFileAtomically(CString(target.c_str()), throws, &error),
                 std::runtime_error);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Listing(), std::set<std::string>{"doc.csv"});
}

// Stops the process at call k and tells the parent, which then kills it.
class BlockingLayer : public SafeSaveFileLayer {
public:
    BlockingLayer(int k, int signalFd) : m_k(k), m_fd(signalFd) {}
    // The comma operator runs Stop first, so at call k the child blocks before the real call
    // happens.
    int MakeTemp(char* t) override { return Stop(), SafeSaveFileLayer::MakeTemp(t); }
    int StatPath(const char* p, struct stat* s) override {
        return Stop(), SafeSaveFileLayer::StatPath(p, s);
    }
    ssize_t Write(int fd, const void* d, size_t n) override {
        return Stop(), SafeSaveFileLayer::Write(fd, d, n);
    }
    int Sync(int fd) override { return Stop(), SafeSaveFileLayer::Sync(fd); }
    int ChangeMode(int fd, mode_t m) override {
        return Stop(), SafeSaveFileLayer::ChangeMode(fd, m);
    }
    int Close(int fd) override { return Stop(), SafeSaveFileLayer::Close(fd); }
    int Rename(const char* a, const char* b) override {
        return Stop(), SafeSaveFileLayer::Rename(a, b);
    }
    int OpenFolder(const char* p) override { return Stop(), SafeSaveFileLayer::OpenFolder(p); }

private:
    // On the k-th call this sends one byte and pauses forever until the parent's SIGKILL. If the
    // byte cannot be sent, the child exits with 3, and the parent's read sees end of file.
    void Stop() {
        if (++m_calls != m_k)
            return;
        char c = 'k';
        if (::write(m_fd, &c, 1) != 1)
            ::_exit(3);
        for (;;)
            ::pause();
    }
    int m_k, m_fd, m_calls = 0;
};

// Runs `child` in a forked process; the parent SIGKILLs it as soon as it writes to the pipe.
// Returns true when the child was killed, false when it finished first.
template <class Child>
bool RunAndKill(Child child) {
    // The parent closes its write end so that read returns 0 once the child exits without
    // signalling; otherwise read would block forever.
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    char c;
    // A read of 1 byte means the child is paused, so it is killed there; waitpid reaps it either
    // way.
    ssize_t n = ::read(fds[0], &c, 1);
    if (n == 1)
        ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return n == 1;
}

TEST_F(SafeSaveTest, KilledAtEveryFileCallLeavesOldOrNewBytes) {
    const std::string target = Path("big.b2p");
    const std::string oldBytes = Pattern(1000);
    const std::string newBytes = Pattern(300 * 1024);
    bool sawOld = false, sawNew = false;
    // Each round kills the save at call k and checks that the file is never partly written. The
    // first k that the save does not reach ends the loop after one complete save.
    for (int k = 1; k < 100; ++k) {
        Write(target, oldBytes);
        bool killed = RunAndKill([&](int fd) {
            BlockingLayer layer(k, fd);
            SetSafeSaveFileLayer(&layer);
            Platform::SaveFileAtomically(CString(target.c_str()), newBytes, nullptr);
        });
        std::string now = Read(target);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "k=" << k << " size " << now.size();
        (now == oldBytes ? sawOld : sawNew) = true;
        if (!killed)
            break;
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(SafeSaveTest, KilledWhileWritingLargeFileLeavesOldBytes) {
    const std::string target = Path("essay.zip");
    const std::string oldBytes = Pattern(4096);
    const std::string chunk = Pattern(64 * 1024);
    for (int stopAfter : {1, 40, 200}) {
        Write(target, oldBytes);
        bool killed = RunAndKill([&](int fd) {
            auto writer = [&](Platform::SafeSaveSink& sink, CString*) {
                // The writer signals after chunk stopAfter and keeps writing, so the kill lands
                // while the temporary file is still growing.
                for (int i = 0; i < 256; ++i) {  // 16 MB
                    if (!sink.Write(chunk))
                        return false;
                    if (i == stopAfter) {
                        char c = 'k';
                        if (::write(fd, &c, 1) != 1)
                            return false;
                    }
                }
                return true;
            };
            Platform::SaveFileAtomically(CString(target.c_str()), writer, nullptr);
        });
        EXPECT_TRUE(killed);
        std::string now = Read(target);
        // A complete new file is 256 × 65536 = 16777216 bytes; any other size means a partial
        // replacement.
        EXPECT_TRUE(now == oldBytes || now.size() == 256 * chunk.size())
            << "stopped after " << stopAfter << ", size " << now.size();
    }
}

}  // namespace
}  // namespace SafeSaveTest
