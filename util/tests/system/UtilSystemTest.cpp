/*
 * Tests the UTIL system helpers on this platform. Registry values are read and written through a
 * store file kept in a temporary folder, and each failure sets a specific error text. The file
 * also covers process condition names, clipboard copying through Qt, desktop-entry shortcuts,
 * module version texts and KillLatestExcel. Calls return 1 on success and 0 on failure. When an
 * error text is passed, a failure overwrites whatever it held before.
 */
#include "UtilSystem.h"
#include "FoldersTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CodePage.h"
#include "EnvGuard.h"
#include "RecordingNotifier.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace UtilSystemTest {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Treats the literal as CP1251 and returns it as UTF-8, the form the names on disk are compared
// in.
std::string Utf8(const char* cp1251) {
    return CodePage::Cp1251ToUtf8(cp1251);
}

// Each test gets a temporary folder of its own.
class TempFolderTest : public ::testing::Test {
protected:
    QorTest::TempDir m_temp{"qor-system"};
    const fs::path m_dir = m_temp.Path();
};

class RegistryValueTest : public TempFolderTest {
protected:
    // Base members are built first, so m_dir already holds the folder that the registry store is
    // pointed at here.
    QorTest::RegistryDirGuard m_registry{m_dir.string()};
};

// A registry path needs a backslash between the key and the value name. Without one, every
// overload fails before the store is opened.
TEST_F(RegistryValueTest, PathWithoutBackslashFailsBeforeTouchingTheRegistry) {
    CString error = "earlier text";
    long number = 0;
    CString text;
    unsigned char* data = nullptr;
    // Size and type start at 1 so that their reset to zero can be seen.
    unsigned long size = 1, type = 1;
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "NoBackslash", number, &error), 0);
    EXPECT_EQ(error, "Некорректно задан путь в реестре.");
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "NoBackslash", text, &error), 0);
    // "Key" also has no backslash. The buffer overload clears the pointer, the size and the type.
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "Key", data, size, type, &error), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, 0u);
    error = "earlier text";
    EXPECT_EQ(UTIL::SetRegistryKeyValue(HKEY_CURRENT_USER, "NoBackslash", 5L, &error), 0);
    EXPECT_EQ(error, "Некорректно задан путь в реестре.");
    EXPECT_TRUE(fs::is_empty(m_dir)) << "nothing was written";
}

// The texts quote the key, meaning the part before the last backslash, or the value name,
// depending on which step failed.
TEST_F(RegistryValueTest, ReadErrorsNameKeyValueAndType) {
    ASSERT_EQ(UTIL::SetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Текст", CString("пять"),
                                        nullptr),
              1);
    ASSERT_EQ(UTIL::SetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Число", 5, nullptr), 1);
    long number = 0;
    int small = 0;
    CString text;
    CString error;
    // The array's initializers run in order and all write into the same error. The loop checks
    // only the results, and the texts are checked call by call below.
    struct Case {
        int result;
        const char* expected;
    } cases[] = {
        {UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Нет\\X", number, &error),
         "Ошибка открытия раздела 'SOFTWARE\\Нет' в реестре."},
        {UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Нет", text, &error),
         "Ошибка получения размера данных значения 'Нет'."},
        {UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Текст", number, &error),
         "Некорректный тип данных в реестре."},
        {UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Текст", small, &error),
         "Некорректный тип данных в реестре."},
        {UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Число", text, &error),
         "Некорректный тип данных в реестре."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.expected;
    }
    // Clearing the text first shows that each call writes its own message.
    error.Empty();
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Нет\\X", number, &error), 0);
    EXPECT_EQ(error, cases[0].expected);
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Нет", text, &error), 0);
    EXPECT_EQ(error, cases[1].expected);
    // A number stored as DWORD is refused when read as text.
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Число", text, &error),
              0);
    EXPECT_EQ(error, cases[4].expected);
    // A null error text gets the same results.
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Текст", number, nullptr),
              0);
}

TEST_F(RegistryValueTest, ErrorsOfAMalformedStoreFileCarryItsReason) {
    const fs::path file = m_dir / "HKEY_CURRENT_USER.reg";
    const std::string text = "REGEDIT4\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Qor]\r\nmusor\r\n";
    std::ofstream(file, std::ios::binary) << text;
    const CString reason =
        "\nОшибка в файле реестра '" + CString(file.c_str()) + "', строка 3: неверная строка.";
    CString error = "earlier";
    long number = 0;
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\N", number, &error), 0);
    EXPECT_EQ(error, "Ошибка открытия раздела 'SOFTWARE\\Qor' в реестре." + reason);
    error = "earlier";
    EXPECT_EQ(UTIL::SetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\N", 1L, &error), 0);
    EXPECT_EQ(error, "Ошибка открытия раздела 'SOFTWARE\\Qor' в реестре." + reason);
    // The failed write leaves the store file exactly as it was.
    EXPECT_EQ(ReadAll(file), text);
}

TEST_F(RegistryValueTest, ValuesRoundTripAsWindowsStoresThem) {
    const HKEY root = HKEY_LOCAL_MACHINE;
    ASSERT_EQ(
        UTIL::SetRegistryKeyValue(root, "SOFTWARE\\Qor\\Global Settings\\Минус", -1L, nullptr), 1);
    ASSERT_EQ(UTIL::SetRegistryKeyValue(root, "SOFTWARE\\Qor\\Global Settings\\Семь", 7, nullptr),
              1);
    ASSERT_EQ(UTIL::SetRegistryKeyValue(root, "SOFTWARE\\Qor\\Global Settings\\Папка",
                                        CString("C:\\Данные"), nullptr),
              1);

    long number = 0;
    int small = 0;
    ASSERT_EQ(
        UTIL::GetRegistryKeyValue(root, "SOFTWARE\\Qor\\Global Settings\\Минус", number, nullptr),
        1);
    // -1 is stored as a 32-bit DWORD and reads back as -1 because the value is sign-extended.
    EXPECT_EQ(number, -1) << "a DWORD reads as a 32-bit long would hold it";
    ASSERT_EQ(
        UTIL::GetRegistryKeyValue(root, "SOFTWARE\\Qor\\Global Settings\\Семь", small, nullptr), 1);
    EXPECT_EQ(small, 7);

    unsigned char* data = nullptr;
    unsigned long size = 0, type = 0;
    ASSERT_EQ(UTIL::GetRegistryKeyValue(root, "SOFTWARE\\Qor\\Global Settings\\Папка", data, size,
                                        type, nullptr),
              1);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "C:\\Данные")
        << "text is stored without a terminating zero";
    delete[] data;

    // Text ends at its first zero byte; an empty value reads as empty.
    unsigned char bytes[] = {'a', 'b', 0, 'c'};
    // The 4 bytes are stored with type REG_SZ, and the text read stops at the zero, giving "ab".
    ASSERT_EQ(UTIL::SetRegistryKeyValue(root, "SOFTWARE\\Qor\\Z", bytes, 4, REG_SZ, nullptr), 1);
    CString text;
    ASSERT_EQ(UTIL::GetRegistryKeyValue(root, "SOFTWARE\\Qor\\Z", text, nullptr), 1);
    EXPECT_EQ(text, "ab");
    // An empty value read back replaces "old" with an empty text.
    ASSERT_EQ(UTIL::SetRegistryKeyValue(root, "SOFTWARE\\Qor\\E", CString(), nullptr), 1);
    text = "old";
    ASSERT_EQ(UTIL::GetRegistryKeyValue(root, "SOFTWARE\\Qor\\E", text, nullptr), 1);
    EXPECT_EQ(text, "");
}

// A 2-byte DWORD is too short for a 4-byte read. The read fails and leaves number at its earlier
// 99.
TEST_F(RegistryValueTest, ShortDwordIsRefusedNotOverread) {
    unsigned char two[] = {1, 2};
    ASSERT_EQ(UTIL::SetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Short", two, 2,
                                        REG_DWORD, nullptr),
              1);
    long number = 99;
    CString error;
    EXPECT_EQ(UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, "SOFTWARE\\Qor\\Short", number, &error),
              0);
    EXPECT_EQ(error, "Некорректный тип данных в реестре.");
    EXPECT_EQ(number, 99);
}

// Codes that have a name map to fixed texts. Others, such as 7, 0 and -12, come back as their
// decimal digits.
TEST(ProcessConditionName, KnownCodesAndTheCodeItself) {
    struct Case {
        long code;
        const char* name;
    } cases[] = {
        {1, "В процессе формирования"},
        {6, "Оценённый результат"},
        {111, "Пересдача по двойке (программная обработка по списку)"},
        {203, "Отменен по письму Кирнадзора"},
        {208, "Удалён с экзамена (Не завершивший экзамен по неуважительной причине)"},
        {7, "7"},
        {0, "0"},
        {-12, "-12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UTIL::GetProcessConditionName(c.code), c.name) << c.code;
}

// Without an application object the copy cannot reach a clipboard, so it reports one OK message
// box through the notifier.
TEST(Clipboard, FailsClearlyWithoutGuiApplication) {
    // ctest runs every test in a process of its own; a whole-program run may have made one.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "this process already has an application object";
    Platform::RecordingNotifier notifier;
    UTIL::CopyToClipboard(nullptr, "без приложения");
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Невозможно открыть буфер обмена");
    EXPECT_EQ(notifier.Boxes()[0].type, static_cast<UINT>(MB_OK));
}

TEST(Clipboard, CopiesTextAndKeepsItForAnEmptyOne) {
    Platform::RecordingNotifier notifier;
    FoldersTest::App();
    // The text passes through CP1251 and ends up in the clipboard as the same characters.
    UTIL::CopyToClipboard(nullptr, "Выписка №5");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"Выписка №5"));
    UTIL::CopyToClipboard(nullptr, "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"Выписка №5"))
        << "an empty text leaves the clipboard as it was";
    EXPECT_TRUE(notifier.Boxes().empty());
}

// The ".lnk" link name becomes a ".desktop" file with the same base name. Its Exec line wraps the
// target in quotes and escapes $ and " twice, so \$ and \" are themselves escaped again as \\$ and
// \\\".
TEST_F(TempFolderTest, ShortcutIsADesktopEntryThatQuotesItsTarget) {
    const std::string folder = m_dir.string();
    CString error;
    ASSERT_EQ(UTIL::CreateShortcut("/opt/my app/run$1 \"x\".sh",
                                   CString(CodePage::Utf8ToCp1251(folder)) + "\\Ярлык.lnk",
                                   "Запуск станции", &error),
              1)
        << error.GetString();
    const fs::path link = m_dir / Utf8("Ярлык.desktop");
    ASSERT_TRUE(fs::exists(link));
    EXPECT_EQ(ReadAll(link),
              "[Desktop Entry]\nType=Application\n"
              "Exec=\"/opt/my app/run\\\\$1 \\\\\"x\\\\\".sh\"\n"
              "Name=" +
                  Utf8("Ярлык") + "\nComment=" + Utf8("Запуск станции") + "\n");
    struct stat st {};
    ASSERT_EQ(::stat(link.c_str(), &st), 0);
    // The entry is made executable by its owner.
    EXPECT_TRUE(st.st_mode & S_IXUSR);

    ASSERT_EQ(UTIL::CreateShortcut(CString(folder.c_str()),
                                   CString(folder.c_str()) + "/dir.desktop", "", &error),
              1);
    const std::string entry = ReadAll(m_dir / "dir.desktop");
    EXPECT_NE(entry.find("Type=Link\nURL=file://" + folder + "\n"), std::string::npos) << entry;
}

// The failures are a missing folder, an empty target, an empty link path and a newline inside the
// target. Each gives the same text and creates no file.
TEST_F(TempFolderTest, ShortcutFailuresGiveTheErrorText) {
    const CString folder(m_dir.string().c_str());
    const CString cases[][2] = {
        {"/bin/true", folder + "/missing/link.desktop"},
        {"", folder + "/a.desktop"},
        {"/bin/true", ""},
        {"/bin/\ntrue", folder + "/b.desktop"},
    };
    for (const auto& c : cases) {
        CString error = "earlier";
        EXPECT_EQ(UTIL::CreateShortcut(c[0], c[1], "", &error), 0) << c[1].GetString();
        EXPECT_EQ(error, "Ошибка создания ярлыка.");
    }
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// The test program and libQorUtil.so share one version text. Other programs, missing paths, an
// empty path, a folder and null all give an empty text.
TEST(VersionNames, OwnModulesCarryTheSystemVersion) {
    const std::string program = fs::canonical("/proc/self/exe").string();
    EXPECT_EQ(UTIL::GetAppVerInfo(program.c_str()), "14.2.140.1");
    EXPECT_EQ(UTIL::GetAppVerInfo(QOR_BIN_DIR "/libQorUtil.so"), "14.2.140.1");
    for (const char* other : {"/bin/sh", "/no/such/file", "", QOR_BIN_DIR})
        EXPECT_EQ(UTIL::GetAppVerInfo(other), "") << other;
    EXPECT_EQ(UTIL::GetAppVerInfo(nullptr), "");
    EXPECT_EQ(UTIL::GetOfficeVersionName(), "");
    // The system name is checked only where /etc/os-release can be read. The quotes around its
    // value must have been removed.
    if (std::ifstream("/etc/os-release")) {
        const CString name = UTIL::GetWindowsVersionName();
        EXPECT_FALSE(name.IsEmpty());
        EXPECT_EQ(name.Find('"'), -1);
    }
}

// Only checks that the call's message on standard error mentions the function's name.
TEST(KillLatestExcel, EndsNothingAndSaysSo) {
    testing::internal::CaptureStderr();
    UTIL::KillLatestExcel();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("KillLatestExcel"), std::string::npos) << said;
}

}  // namespace
}  // namespace UtilSystemTest
