/*
 * Runs the DIRFN folder helpers on real temporary trees. It covers slash handling, recursive copy,
 * move, delete, find and count, creation checks, XDG-based special folders and file lists, plus a
 * few UTIL and OUF helpers. MakeTree builds a fixed tree of four files, nested folders and one
 * empty folder, and ExpectTree checks that a tree holds the same contents, so copy and move tests
 * can compare both sides. RecordingTarget stands in for the progress window and keeps every
 * WM_PROGRESS_DATA record it is sent, so tests can check the count, order and titles of the
 * reports.
 */
#include "DIRFN.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "FileFunctions.h"
#include "FoldersTestSupport.h"
#include "OUF.h"
#include "ProgressMessages.h"
#include "RecordingNotifier.h"

namespace fs = std::filesystem;

namespace {

// Keeps a copy of every progress record it is sent.
class RecordingTarget : public Platform::IMessageTarget {
public:
    // Post reports failure; progress is read only from Send.
    bool Post(UINT, WPARAM, LPARAM) override { return false; }
    LRESULT Send(UINT message, WPARAM, LPARAM lParam) override {
        // The PROGRESS_DATA that lParam points to is copied, so the record stays readable after
        // Send returns; any other message only bumps others.
        if (message == WM_PROGRESS_DATA)
            records.push_back(*reinterpret_cast<const PROGRESS_DATA*>(lParam));
        else
            ++others;
        return 0;
    }
    std::vector<PROGRESS_DATA> records;
    int others = 0;
};

// src/a.txt, src/b/c.txt, src/b/d/e.txt, src/b/d/f.txt, src/g (empty folder)
void MakeTree(const FoldersTest::TempDir& dir, const std::string& root = "src") {
    dir.Write(root + "/a.txt", "A");
    dir.Write(root + "/b/c.txt", "C");
    dir.Write(root + "/b/d/e.txt", "E");
    dir.Write(root + "/b/d/f.txt", "F");
    // g holds no file, so it is created on its own.
    fs::create_directories(dir.Path() / root / "g");
}

void ExpectTree(const FoldersTest::TempDir& dir, const std::string& root) {
    EXPECT_EQ(dir.Read(root + "/a.txt"), "A");
    EXPECT_EQ(dir.Read(root + "/b/c.txt"), "C");
    EXPECT_EQ(dir.Read(root + "/b/d/e.txt"), "E");
    EXPECT_EQ(dir.Read(root + "/b/d/f.txt"), "F");
    EXPECT_TRUE(fs::is_directory(dir.Path() / root / "g"));
}

// Files and folders count alike, so MakeTree's tree gives 7: a.txt, b, c.txt, d, e.txt, f.txt and
// g.
size_t EntriesBelow(const fs::path& folder) {
    size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it)
        ++n;
    return n;
}

}  // namespace

TEST(DIRFN, IOSlashAndStringLenInFlow) {
    struct {
        const char* path;
        int with;
        const char* result;
    } slashes[] = {
        {"C:\\a", 1, "C:\\a\\"},
        {"C:\\a\\", 1, "C:\\a\\"},
        {"C:\\a\\", 0, "C:\\a"},
        {"C:\\a", 0, "C:\\a"},
        {"", 1, ".\\"},
        {"", 0, "."},
        {"/tmp/x/", 1, "/tmp/x/"},
        {"/tmp/x/", 0, "/tmp/x"},
        {"/", 0, "/"},
        {"C:\\a\\\\", 0, "C:\\a\\"},
    };
    // With 1, a backslash is added unless a separator of either kind already ends the path. With
    // 0, one trailing separator is removed, but '/' alone stays. An empty path becomes '.', and of
    // two trailing backslashes only one goes.
    for (const auto& c : slashes)
        EXPECT_EQ(DIRFN::IOSlash(c.path, c.with), c.result) << c.path << " " << c.with;

    struct {
        int length;
        unsigned bytes;
    } lengths[] = {{0, 1}, {254, 255}, {255, 258}, {300, 303}, {65533, 65536}, {65534, 65541}};
    ULONGLONG total = 10;
    ULONGLONG expected = 10;
    for (const auto& c : lengths) {
        CString text('x', c.length);
        EXPECT_EQ(OUF::StringLenInFlow(total, text), c.bytes) << c.length;
        expected += c.bytes;
    }
    // total started at 10 and gained every returned count.
    EXPECT_EQ(total, expected);
}

TEST(DIRFN, TreeCopyReportsEveryFileInOrder) {
    FoldersTest::TempDir dir;
    MakeTree(dir);
    RecordingTarget window;
    CString error;
    // Flags are 0, and the nested target out/copy does not exist beforehand.
    ASSERT_EQ(DIRFN::CopyDirectory(dir.Text("src"), dir.Text("out/copy"), 0, &window, &error), 1)
        << error.GetString();
    ExpectTree(dir, "out/copy");
    ExpectTree(dir, "src");
    EXPECT_EQ(EntriesBelow(dir.Path() / "out/copy"), EntriesBelow(dir.Path() / "src"));
    // There is one record per file, numbered 1 to 4 against a range of 4; the empty folder g gets
    // none.
    ASSERT_EQ(window.records.size(), 4u);
    for (size_t i = 0; i < window.records.size(); ++i) {
        EXPECT_EQ(window.records[i].title, "Копирование файлов");
        EXPECT_EQ(window.records[i].range, 4);
        EXPECT_EQ(window.records[i].position, int(i + 1));
    }
    // a.txt is reported first, and its path is joined with a backslash.
    EXPECT_EQ(window.records[0].text, dir.Text("src") + "\\a.txt");
    EXPECT_EQ(window.others, 0);

    // Without a window nothing is sent, also not to the window of the call before.
    ASSERT_EQ(DIRFN::CopyDirectory(dir.Text("src"), dir.Text("out/second"), 0, nullptr, &error), 1);
    // The count stays at 4.
    EXPECT_EQ(window.records.size(), 4u);
    ExpectTree(dir, "out/second");
}

TEST(DIRFN, CopyOverExistingFilesNeedsTheOverwriteFlag) {
    FoldersTest::TempDir dir;
    MakeTree(dir);
    dir.Write("dst/b/c.txt", "old");
    CString error;
    // With flags 0, an existing target file stops the copy with a message naming the source file,
    // and the old content stays.
    EXPECT_EQ(DIRFN::CopyDirectory(dir.Text("src"), dir.Text("dst"), 0, nullptr, &error), 0);
    EXPECT_EQ(error.Left(error.Find('\n')),
              "Ошибка копирования файла '" + dir.Text("src") + "\\b\\c.txt'.");
    EXPECT_EQ(dir.Read("dst/b/c.txt"), "old");

    // Making the target read-only shows that flags 1 | 2 together replace even a file that cannot
    // be written.
    fs::permissions(dir.Path() / "dst/b/c.txt", fs::perms::owner_read);
    error.Empty();
    ASSERT_EQ(DIRFN::CopyDirectory(dir.Text("src"), dir.Text("dst"), 1 | 2, nullptr, &error), 1)
        << error.GetString();
    ExpectTree(dir, "dst");
}

TEST(DIRFN, CopyIntoItsOwnSubtreeIsRefusedAndLeavesNothing) {
    FoldersTest::TempDir dir;
    MakeTree(dir);
    const size_t before = EntriesBelow(dir.Path());
    for (bool move : {false, true}) {
        CString error;
        RecordingTarget window;
        const CString target = dir.Text("src/b/new/deeper");
        // Both the copy and the rename into src's own subtree are refused before anything is
        // created or reported.
        const int result = move
                               ? DIRFN::RenameDirectory(dir.Text("src"), target, 0, &window, &error)
                               : DIRFN::CopyDirectory(dir.Text("src"), target, 0, &window, &error);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, CString(move ? "Нельзя переименовать директорию '"
                                      : "Нельзя скопировать директорию '") +
                             dir.Text("src") + "\\' саму в себя.\n");
        EXPECT_EQ(EntriesBelow(dir.Path()), before) << "probe or created target left behind";
        EXPECT_TRUE(window.records.empty());
        ExpectTree(dir, "src");
    }
    CString error;
    // Copying a folder onto itself is refused too, and nothing new appears.
    EXPECT_EQ(DIRFN::CopyDirectory(dir.Text("src"), dir.Text("src"), 0, nullptr, &error), 0);
    EXPECT_EQ(EntriesBelow(dir.Path()), before);
}

TEST(DIRFN, MoveReportsProgressAndRemovesTheSource) {
    FoldersTest::TempDir dir;
    MakeTree(dir);
    // A read-only source file does not stop flag 8 from moving it and removing the source folder.
    fs::permissions(dir.Path() / "src/b/d/e.txt", fs::perms::owner_read);
    RecordingTarget window;
    CString error;
    ASSERT_EQ(DIRFN::RenameDirectory(dir.Text("src"), dir.Text("moved"), 8, &window, &error), 1)
        << error.GetString();
    ExpectTree(dir, "moved");
    EXPECT_FALSE(fs::exists(dir.Path() / "src"));
    ASSERT_EQ(window.records.size(), 4u);
    EXPECT_EQ(window.records.back().title, "Перемещение файлов");
    EXPECT_EQ(window.records.back().position, 4);
}

TEST(DIRFN, MissingSourceIsReportedOutermostFirst) {
    FoldersTest::TempDir dir;
    CString error;
    EXPECT_EQ(DIRFN::CopyDirectory(dir.Text("none"), dir.Text("out"), 0, nullptr, &error), 0);
    // The outer context line comes first, then the inner message, each ending in a newline; the
    // target is not created.
    EXPECT_EQ(error, "Ошибка проверки существования исходной директории.\nДиректория '" +
                         dir.Text("none") + "\\' не существует.\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));
}

TEST(DIRFN, SymbolicLinksAreNeverFollowed) {
    FoldersTest::TempDir dir;
    dir.Write("outside/keep.txt", "keep");
    dir.Write("tree/file.txt", "x");
    fs::create_directory_symlink(dir.Path() / "outside", dir.Path() / "tree/linkdir");
    fs::create_symlink(dir.Path() / "outside/keep.txt", dir.Path() / "tree/linkfile");

    CString error;
    long count = 0;
    ASSERT_EQ(DIRFN::GetFileAmountInDirectory(dir.Text("tree"), count, "*.*", 1, &error), 1);
    EXPECT_EQ(count, 3);  // the links count as entries, nothing below them

    ASSERT_EQ(DIRFN::CopyDirectory(dir.Text("tree"), dir.Text("copy"), 0, nullptr, &error), 1)
        << error.GetString();
    // The copy recreates the links as links and does not copy what they point to.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "copy/linkdir"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "copy/linkfile"));

    // Named itself, a link to a folder is removed, not emptied.
    ASSERT_EQ(DIRFN::DeleteDirectory(dir.Text("tree/linkdir"), 1, &error), 1) << error.GetString();
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "tree/linkdir")));
    EXPECT_EQ(dir.Read("outside/keep.txt"), "keep");

    // Deleting the tree removes its link without touching the file outside.
    ASSERT_EQ(DIRFN::DeleteDirectory(dir.Text("tree"), 1, &error), 1) << error.GetString();
    ASSERT_EQ(DIRFN::DeleteDirectory(dir.Text("copy"), 0, &error), 1) << error.GetString();
    EXPECT_FALSE(fs::exists(dir.Path() / "tree"));
    EXPECT_EQ(dir.Read("outside/keep.txt"), "keep");
}

TEST(DIRFN, DeleteFindAndCount) {
    FoldersTest::TempDir dir;
    MakeTree(dir);
    dir.Write(u8"src/b/Папка/x.dat", "1");
    CString error;
    int found = 0;
    // The folder lies two levels down: with 0 it is not found, with 1 it is, and the name matches
    // despite the different letter case.
    EXPECT_EQ(DIRFN::FindDirectory(dir.Text("src"), "пАПКА", found, 0, &error), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(DIRFN::FindDirectory(dir.Text("src"), "пАПКА", found, 1, &error), 1);
    EXPECT_EQ(found, 1);

    long count = 0;
    EXPECT_EQ(DIRFN::GetFileAmountInDirectory(dir.Text("src"), count, "*.*", 1, &error), 1);
    // A recursive count with *.* counts only files: the four from MakeTree plus x.dat.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(DIRFN::GetFileAmountInDirectory(dir.Text("src"), count, "*.TXT", 0, &error), 1);
    // Without recursion and with an upper-case mask, only a.txt matches.
    EXPECT_EQ(count, 1);

    EXPECT_EQ(DIRFN::DeleteDirectory(dir.Text("src"), 0, &error), 1);
    EXPECT_FALSE(fs::exists(dir.Path() / "src"));

    struct {
        const char* context;
        int result;
    } missing[] = {
        {"DeleteDirectory", DIRFN::DeleteDirectory(dir.Text("src"), 0, nullptr)},
        {"FindDirectory", DIRFN::FindDirectory(dir.Text("src"), "x", found, 1, nullptr)},
        {"GetFileAmountInDirectory",
         DIRFN::GetFileAmountInDirectory(dir.Text("src"), count, "*.*", 1, nullptr)},
    };
    // Each helper fails on the missing folder, even with a null error pointer.
    for (const auto& m : missing)
        EXPECT_EQ(m.result, 0) << m.context;
    error.Empty();
    DIRFN::DeleteDirectory(dir.Text("src"), 0, &error);
    // The message ends the path with a backslash.
    EXPECT_EQ(error, "Директория '" + dir.Text("src") + "\\' не существует.\n");
}

TEST(DIRFN, CreationAndTests) {
    FoldersTest::TempDir dir;
    CString error;
    // Backslash separators are accepted, and every missing level is created.
    EXPECT_EQ(DIRFN::CreateDirectoryA(dir.Text("a\\b\\c"), &error), 1);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));
    EXPECT_EQ(DIRFN::IsDirectoryExist(dir.Text("a/b/c")), 1);
    // IsFileExists is also true for a folder.
    EXPECT_TRUE(DIRFN::IsFileExists(dir.Text("a/b")));
    dir.Write("file", "x");
    EXPECT_EQ(DIRFN::IsDirectoryExist(dir.Text("file")), 0);
    EXPECT_EQ(DIRFN::CreateDirectoryA(dir.Text("file/sub"), &error), 0);
    // A path under a regular file cannot be created, and the message ends that path with a
    // backslash.
    EXPECT_EQ(error, "Ошибка создания директории '" + dir.Text("file/sub") + "\\'.\n");
    EXPECT_FALSE(DIRFN::CreateDirWithCheck(dir.Text("file/sub")));
    EXPECT_TRUE(DIRFN::CreateDirWithCheck(dir.Text("x/y")));
    error.Empty();
    EXPECT_FALSE(DIRFN::CheckDirAndCreate(dir.Text("file/sub"), error, true));
    EXPECT_FALSE(error.IsEmpty());
    // With false, the missing folder is only checked, so the call fails; with true, it is created.
    EXPECT_FALSE(DIRFN::CheckDirAndCreate(dir.Text("p/q"), error, false));
    EXPECT_TRUE(DIRFN::CheckDirAndCreate(dir.Text("p/q"), error, true));

    // A drive-letter path fails with a message about the drive.
    EXPECT_FALSE(DIRFN::ChangeCWD("C:\\Windows", error));
    EXPECT_EQ(error, "Не могу переключиться на диск C");
    EXPECT_FALSE(DIRFN::ChangeCWD(dir.Text("none"), error));
    EXPECT_EQ(error, "Не могу сменить директорию на " + dir.Text("none"));
}

TEST(DIRFN, SpecialFoldersLieInTheXdgFolders) {
    FoldersTest::TempDir dir;
    const char* oldHome = ::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    // HOME and XDG_CONFIG_HOME point into the temp folder, so this user-dirs.dirs, written in
    // UTF-8, decides the documents folder. The helpers return 1251 paths.
    dir.Write("config/user-dirs.dirs",
              CodePage::Cp1251ToUtf8("XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n"));

    const CString documents = DIRFN::GetMyDocumentPath();
    EXPECT_EQ(documents, dir.Text("Документы"));
    // Looking the documents folder up also creates it.
    EXPECT_TRUE(fs::is_directory(dir.Path() / u8"Документы"));
    CString path, error;
    ASSERT_TRUE(DIRFN::CreateBaseDir("Сессия", 2024, path, error)) << error.GetString();
    // CreateBaseDir nests QRO, then the year, then the name under the documents folder, joined
    // with backslashes.
    EXPECT_EQ(path, documents + "\\QRO\\2024\\Сессия");
    EXPECT_TRUE(fs::is_directory(dir.Path() / u8"Документы/QRO/2024/Сессия"));

    // Application data is the data folder, the one the logs lie in.
    ::setenv("XDG_DATA_HOME", (dir.Path() / u8"данные").c_str(), 1);
    // CSIDL_APPDATA maps to XDG_DATA_HOME, and that folder is created.
    EXPECT_EQ(DIRFN::GetSpecialFolder(path, CSIDL_APPDATA), 1);
    EXPECT_EQ(path, dir.Text("данные"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / u8"данные"));
    ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(DIRFN::GetRandomDirectory(path, "sub", 12, -1), 1);
    const CString prefix = DIRFN::GetTemporaryPath() + "sub\\";
    EXPECT_EQ(path.Left(prefix.GetLength()), prefix);
    EXPECT_EQ(path.GetLength(), prefix.GetLength() + 12);
    // The random part is exactly 12 characters, all from the listed set.
    EXPECT_EQ(path.Mid(prefix.GetLength())
                  .SpanIncluding("0123456789_~!@#$%^()[]ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "abcdefghijklmnopqrstuvwxyz")
                  .GetLength(),
              12);

    ::setenv("HOME", savedHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(DIRFN, FileListsTakeRegularFilesOnly) {
    FoldersTest::TempDir dir;
    dir.Write("list/b.xml", "");
    dir.Write("list/a.txt", "");
    dir.Write("list/sub/c.txt", "");
    const std::vector<CString> names = DIRFN::FileList(dir.Text("list"), true);
    // Only regular files are listed, so sub is left out. The names come sorted although they were
    // written in another order, and true gives bare names.
    EXPECT_EQ(names, (std::vector<CString>{"a.txt", "b.xml"}));
    const std::vector<CString> full = DIRFN::FileListSelect(dir.Text("list"), ".*\\.txt", false);
    // With false, the list holds full paths joined with a backslash.
    EXPECT_EQ(full, (std::vector<CString>{dir.Text("list") + "\\a.txt"}));
    EXPECT_TRUE(DIRFN::FileListSelect(dir.Text("list"), "a\\.txt", true).empty());  // whole path
    // A pattern that is not a valid regular expression gives an empty list.
    EXPECT_TRUE(DIRFN::FileListSelect(dir.Text("list"), "([", true).empty());
}

TEST(UTIL, HasAudioFileTable) {
    Platform::RecordingNotifier notifier;
    struct {
        long code;
        int result;
    } cases[] = {{1, 0}, {8, 0}, {9, 1}, {10, 1}, {11, 1}, {12, 0}, {13, 1}, {18, 0}, {14, 0}};
    // Codes 9, 10, 11 and 13 have an audio file; the other codes return 0.
    for (auto c : cases)
        EXPECT_EQ(UTIL::HasAudioFile(c.code), c.result) << c.code;
    // Exactly one of the codes is unknown to the helper and raises the single message box.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Неизвестный код предмета!\nHasAudioFile");
}

TEST(UTIL, EraseFileAndSafeRead) {
    FoldersTest::TempDir dir;
    dir.Write("secret.bin", std::string(100000, 's'));
    unsigned char* data = nullptr;
    ULONGLONG length = 0;
    CString error;
    // The reader allocates the buffer, which the caller frees with delete[], and length is the
    // file size in bytes.
    ASSERT_EQ(OUF::LCF_SAFETY_FILE_READ(dir.Text("secret.bin"), data, length, &error), 1);
    EXPECT_EQ(length, 100000u);
    EXPECT_EQ(data[99999], 's');
    delete[] data;

    EXPECT_TRUE(UTIL::EraseFile(dir.Text("secret.bin")));
    EXPECT_FALSE(fs::exists(dir.Path() / "secret.bin"));
    // Erasing a file that is already gone returns false.
    EXPECT_FALSE(UTIL::EraseFile(dir.Text("secret.bin")));

    EXPECT_EQ(OUF::LCF_SAFETY_FILE_READ(dir.Text("secret.bin"), data, length, &error), 0);
    // On failure the pointer is reset to nullptr, and the error names the file.
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(error, "Невозможно открыть файл " + dir.Text("secret.bin"));
}
