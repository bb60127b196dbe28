/*
 * Tests CRegistryEditorLCF against a real key under HKEY_CURRENT_USER. Each test first creates the
 * key holding a 2-byte binary value and a string stored with its NUL. The editor is opened on a
 * path, then reads and writes integers, strings and binary data; copies share the open key.
 * GetRegistrySection takes the first line of Registry.str beside the library and reports a missing
 * file through a message box, which RecordingNotifier captures.
 */
#include "CRegistryEditorLCF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FoldersTestSupport.h"
#include "ModulePath.h"
#include "RecordingNotifier.h"

namespace {

const char kKey[] = "Software\\QorTest\\Editor";

void CreateKey() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    const BYTE two[2] = {1, 2};
    RegSetValueEx(key, "Short", 0, REG_BINARY, two, 2);
    // Stores seven bytes, the text and its terminating NUL, so reading back must drop the NUL.
    RegSetValueEx(key, "WithNul", 0, REG_SZ, reinterpret_cast<const BYTE*>("Раздел\0"), 7);
    RegCloseKey(key);
}

}  // namespace

TEST(CRegistryEditorLCF, WritesAndReadsBackEachKind) {
    FoldersTest::TempDir dir;
    CreateKey();
    CRegistryEditorLCF editor;
    ASSERT_EQ(editor.OpenRegistryPath(HKEY_CURRENT_USER, kKey, 1), 1);
    // The full 32-bit value, high bit included, must round-trip as a DWORD.
    EXPECT_EQ(editor.WriteProfileInt("Number", 0xDEADBEEF), 1);
    EXPECT_EQ(editor.WriteProfileString("Text", "Значение"), 1);
    BYTE blob[3] = {0, 0xFF, 7};
    EXPECT_EQ(editor.WriteProfileBinary("Blob", blob, 3), 1);

    DWORD number = 0;
    EXPECT_EQ(editor.ReadProfileInt("Number", number), 1);
    EXPECT_EQ(number, 0xDEADBEEFu);
    CString text;
    EXPECT_EQ(editor.ReadProfileString("Text", text), 1);
    EXPECT_EQ(text, "Значение");
    EXPECT_EQ(editor.ReadProfileString("WithNul", text), 1);
    EXPECT_EQ(text, "Раздел");
    BYTE* data = nullptr;
    DWORD size = 0;
    // The editor allocates the returned buffer, which the caller frees with delete[].
    ASSERT_EQ(editor.ReadProfileBinary("Blob", data, size), 1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("\0\xFF\x07", 3));
    delete[] data;

    // The text is stored without a terminating NUL.
    DWORD stored = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegQueryValueEx(key, "Text", nullptr, nullptr, nullptr, &stored);
    RegCloseKey(key);
    // Eight stored bytes match the eight single-byte characters of "Значение", with no NUL after
    // them.
    EXPECT_EQ(stored, 8u);
}

TEST(CRegistryEditorLCF, RefusesWhatItCannotRead) {
    FoldersTest::TempDir dir;
    CreateKey();
    CRegistryEditorLCF editor;
    // Opening a missing key with a last argument of 0 fails and leaves nothing open.
    EXPECT_EQ(editor.OpenRegistryPath(HKEY_CURRENT_USER, "Software\\QorTest\\Missing", 0), 0);

    // Nothing open: reads succeed without touching, writes of numbers fail.
    DWORD number = 42;
    EXPECT_EQ(editor.ReadProfileInt("Number", number), 1);
    EXPECT_EQ(number, 42u);
    CString text = "прежний";
    EXPECT_EQ(editor.ReadProfileString("Text", text), 1);
    // With nothing open, the string read still returns 1 but empties the caller's text, while the
    // integer read leaves its target alone.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(editor.WriteProfileInt("Number", 1), 0);

    ASSERT_EQ(editor.OpenRegistryPath(HKEY_CURRENT_USER, kKey, 0), 1);
    // "Short" holds only two bytes, so reading it as a DWORD fails and leaves number untouched.
    EXPECT_EQ(editor.ReadProfileInt("Short", number), 0);
    EXPECT_EQ(number, 42u);
    BYTE* data = reinterpret_cast<BYTE*>(&number);
    DWORD size = 5;
    EXPECT_EQ(editor.ReadProfileBinary("Missing", data, size), 0);
    // A failed binary read leaves the caller's pointer as it was, so nothing was allocated for the
    // caller to free.
    EXPECT_EQ(data, reinterpret_cast<BYTE*>(&number));
    EXPECT_EQ(editor.ReadProfileString("Missing", text), 0);
}

TEST(CRegistryEditorLCF, CopiesShareTheKeyUntilTheLastLetsGo) {
    FoldersTest::TempDir dir;
    CreateKey();
    CRegistryEditorLCF copy;
    {
        CRegistryEditorLCF editor;
        ASSERT_EQ(editor.OpenRegistryPath(HKEY_CURRENT_USER, kKey, 1), 1);
        copy = editor;
        EXPECT_EQ(editor.CloseRegistryPath(), 1);
        // Both close calls return 1. The copy must still be able to use the key afterwards,
        // outside this scope.
        EXPECT_EQ(editor.CloseRegistryPathIfNeed(), 1);
    }
    EXPECT_EQ(copy.WriteProfileInt("Number", 5), 1);
    DWORD number = 0;
    EXPECT_EQ(copy.ReadProfileInt("Number", number), 1);
    EXPECT_EQ(number, 5u);
}

TEST(GetRegistrySection, FirstLineOfTheFileBesideTheLibrary) {
    Platform::RecordingNotifier notifier;
    const CString folder =
        Platform::ModuleFolder(reinterpret_cast<const void*>(&GetRegistrySection));
    ASSERT_FALSE(folder.IsEmpty());
    // The module folder comes in code page 1251 and is converted to UTF-8 to build a filesystem
    // path.
    const std::filesystem::path file =
        std::filesystem::path(CodePage::Cp1251ToUtf8(folder.str())) / "Registry.str";
    ASSERT_FALSE(std::filesystem::exists(file)) << "left over from another run";

    // Without the file the section is empty, and exactly one error box names the path it looked
    // for.
    EXPECT_TRUE(GetRegistrySection().IsEmpty());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Не найден файл ' " + folder + "/Registry.str'.");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, MB_ICONERROR);

    std::ofstream(file, std::ios::binary) << "Software\\Quillet\r\nsecond line\r\n";
    const CString section = GetRegistrySection();
    // The file is removed straight away, since the check above requires that it not exist at the
    // start of a run.
    std::filesystem::remove(file);
    EXPECT_EQ(section, "Software\\Quillet");
    // The first line comes back without its "\r\n", and no further box is shown.
    EXPECT_EQ(notifier.Boxes().size(), 1u);
}
