/*
 * Checks the file-backed registry emulation. Each root key is kept in its own REGEDIT4 text file,
 * named after the root, in a folder taken from the environment. Each call parses the file again,
 * and each change rewrites the whole root file through SafeSaveFileLayer under a lock file. So
 * values survive across handles and processes, a failed save leaves the old file byte for byte,
 * and a malformed file is reported and never written. The fixture gives every test a registry
 * folder that does not exist yet, and it removes any file-layer override after the test. The
 * helpers follow the Windows API conventions for size queries, enumeration and error codes.
 */
#include "Registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CodePage.h"
#include "SafeSaveFileLayer.h"
#include "EnvGuard.h"
#include "TempDir.h"

namespace RegistryTest {
namespace {

std::string Bytes(const char* text) {
    // Windows REG_SZ data usually includes the terminating NUL, so most expected texts are built
    // with it. Cases that leave it out use plain literals.
    return std::string(text, std::strlen(text) + 1);  // with the terminating NUL
}

class RegistryTest : public ::testing::Test {
protected:
    // A test that fails midway must not leave its failing file layer in place for later tests.
    void TearDown() override { QorPlatform::Internal::SetSafeSaveFileLayer(nullptr); }

    std::string FilePath(const char* root = "HKEY_CURRENT_USER") const {
        return m_dir + "/" + root + ".reg";
    }
    static std::string ReadFile(const std::string& path) { return QorTest::ReadBytes(path); }
    void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(m_dir);
        QorTest::WriteBytes(path, bytes);
    }
    std::set<std::string> Listing() const { return QorTest::EntryNames(m_dir); }

    // KEY_ALL_ACCESS is the default because several tests write through the key they create.
    static HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    static void Set(HKEY key, const char* name, DWORD type, const std::string& data) {
        ASSERT_EQ(RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS)
            << Platform::GetRegistryErrorText().GetString();
    }
    // The whole value, read with the size protocol.
    static bool Get(HKEY key, const char* name, DWORD& type, std::string& data) {
        DWORD size = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.assign(size, '\0');
        return RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                               &size) == ERROR_SUCCESS &&
               size == data.size();
    }

    QorTest::TempDir m_temp{"qor-registry"};
    const std::string m_dir = m_temp.File("reg");  // not there yet: the first change creates it
    QorTest::RegistryDirGuard m_registry{m_dir};
};

struct TypedValue {
    const char* name;
    DWORD type;
    std::string data;
};

// Covers text with and without its NUL, empty and zero-length text, line breaks, a text over 64
// KiB, short and full DWORDs, all byte values, empty binary, multi-strings, QWORD, names with
// backslash, quote and bracket characters, and the default value with its empty name.
std::vector<TypedValue> EveryKindOfValue() {
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    std::string longText(70000, 'Ж');
    longText += "\"кавычки\" и \\обратные\\ черты";
    return {
        {"Текст", REG_SZ, Bytes("Значение с \"кавычками\" и C:\\Папка\\")},
        {"Без нуля", REG_SZ, "7701"},  // connection settings write texts without their NUL
        {"Пустой текст", REG_SZ, Bytes("")},
        {"Ноль байт", REG_SZ, ""},
        {"Строки", REG_SZ, Bytes("первая\r\nвторая")},
        {"Длинный", REG_SZ, Bytes(longText.c_str())},
        {"Число", REG_DWORD, std::string("\x2a\x00\x00\x00", 4)},
        {"Максимум", REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
        {"Короткое число", REG_DWORD, std::string("\x02\x01", 2)},
        {"Двоичное", REG_BINARY, allBytes},
        {"Пароль", REG_BINARY, ""},
        {"Список", REG_MULTI_SZ, std::string("а\0б\0\0", 5)},
        {"Восемь", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"ИМЯ с \\ и \" и ]", REG_SZ, Bytes("x")},
        {"", REG_SZ, Bytes("по умолчанию")},
    };
}

TEST_F(RegistryTest, EveryValueTypeSurvivesTheFile) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Проект\\Global Settings");
    const std::vector<TypedValue> values = EveryKindOfValue();
    for (const TypedValue& v : values)
        Set(key, v.name, v.type, v.data);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Every query parses the file again, so this reads what was saved; names fold case.
    HKEY again = nullptr;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\ПРОЕКТ\\global settings", 0, KEY_READ, &again),
        ERROR_SUCCESS);
    for (const TypedValue& v : values) {
        // Querying with the name in upper case checks that value names match without regard to
        // case.
        CString upper(v.name);
        upper.MakeUpper();
        DWORD type = 0;
        std::string data;
        ASSERT_TRUE(Get(again, upper, type, data)) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        EXPECT_EQ(data, v.data) << v.name;
    }

    // Names come back as created, in the order created.
    char name[64];
    // The enumeration index follows the order of creation, and each name keeps its original case.
    // The returned size is the name's length without the NUL.
    for (DWORD i = 0; i < values.size(); ++i) {
        DWORD nameSize = sizeof name;
        ASSERT_EQ(RegEnumValue(again, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_STREQ(name, values[i].name);
        EXPECT_EQ(nameSize, std::strlen(values[i].name));
    }
    DWORD nameSize = sizeof name;
    EXPECT_EQ(RegEnumValue(again, static_cast<DWORD>(values.size()), name, &nameSize, nullptr,
                           nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(again);
}

// A new file, and one dropped in by hand with wider rights, hold scrambled passwords afterwards.
TEST_F(RegistryTest, RootFilesAreReadableByTheirOwnerOnly) {
    // In the first pass the first change creates the file. In the second pass a file put there by
    // hand with mode 0644 is rewritten with mode 0600, because it holds a password.
    for (bool droppedByHand : {false, true}) {
        if (droppedByHand) {
            WriteFile(FilePath(), "REGEDIT4\r\n");
            ASSERT_EQ(::chmod(FilePath().c_str(), 0644), 0);
        }
        HKEY key = Create(HKEY_CURRENT_USER, "Software\\Quillet\\SettingsDB");
        Set(key, "Password", REG_BINARY, std::string("\x01\x02", 2));
        RegCloseKey(key);
        struct stat st {};
        ASSERT_EQ(::stat(FilePath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << droppedByHand;
    }
}

// The written file must match a stored golden file byte for byte. Writing the golden file back and
// reading it shows that the format works in both directions.
TEST_F(RegistryTest, SmallFileMatchesGoldenBytes) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Quillet\\Quillet\\Settings");
    Set(key, "DepartmentCode", REG_SZ, Bytes("7701"));
    Set(key, "OuterColor", REG_DWORD, std::string("\x00\x00\x7f\x00", 4));
    Set(key, "ServerDB", REG_SZ, "srv");
    Set(key, "Папка", REG_SZ, Bytes("C:\\Set\\\"Тест\""));
    Set(key, "Password", REG_BINARY, std::string("\x01\xfe\x00\x7f", 4));
    Set(key, "", REG_SZ, Bytes("по умолчанию"));
    std::string image;
    // Forty bytes long enough that the hex list of the Image value runs over more than one line in
    // the file.
    for (int i = 0; i < 40; ++i)
        image += static_cast<char>(i * 7);
    Set(key, "Image", REG_BINARY, image);
    Set(key, "Список", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    RegCloseKey(key);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Quillet\\Пустой"));

    const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/reg/small/HKEY_CURRENT_USER.reg";
    EXPECT_EQ(ReadFile(FilePath()), ReadFile(golden));

    // And the golden file reads back to the same values.
    WriteFile(FilePath(), ReadFile(golden));
    HKEY read = nullptr;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quillet\\Quillet\\Settings", 0, KEY_READ, &read),
        ERROR_SUCCESS);
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(Get(read, "Image", type, data));
    EXPECT_EQ(data, image);
    ASSERT_TRUE(Get(read, "Папка", type, data));
    EXPECT_EQ(data, Bytes("C:\\Set\\\"Тест\""));
    RegCloseKey(read);
}

TEST_F(RegistryTest, QueryValueSizeProtocol) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Size");
    Set(key, "WithNul", REG_SZ, Bytes("abcd"));
    Set(key, "NoNul", REG_SZ, "abcd");
    Set(key, "Number", REG_DWORD, std::string("\x05\x00\x00\x00", 4));

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "WithNul", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The size counts the data as stored, so the NUL is counted only when it was written.
    EXPECT_EQ(size, 5u);  // Windows counts the stored NUL
    EXPECT_EQ(RegQueryValueEx(key, "NoNul", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);

    char buffer[8] = "xxxxxxx";
    // A 4-byte buffer is too small for the 5 stored bytes. The call gives ERROR_MORE_DATA and
    // reports the needed size of 5.
    size = 4;
    EXPECT_EQ(
        RegQueryValueEx(key, "WithNul", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    size = sizeof buffer;
    EXPECT_EQ(
        RegQueryValueEx(key, "WithNul", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_STREQ(buffer, "abcd");

    DWORD number = 0;
    size = sizeof number;
    EXPECT_EQ(
        RegQueryValueEx(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(type, REG_DWORD);

    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // A data buffer without a size pointer is invalid. With every output null, the call still
    // succeeds and only checks that the value exists.
    EXPECT_EQ(
        RegQueryValueEx(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&number), nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, "Number", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

    // Enumeration names: the size counts the NUL going in and leaves it out coming back.
    RegCloseKey(Create(key, "Ключи"));
    char name[6];
    // The name "Ключи" is 5 single-byte characters, so a size of 5 leaves no room for the NUL and
    // fails, while 6 succeeds and returns 5.
    DWORD nameSize = 5;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    nameSize = 6;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(nameSize, 5u);
    EXPECT_STREQ(name, "Ключи");
    DWORD subKeys = 0, values = 0, longestName = 0, longestData = 0;
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              &longestName, &longestData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 1u);
    EXPECT_EQ(values, 3u);
    // The longest value name is "WithNul" with 7 characters, and the longest data is the 5 bytes
    // of "abcd" with its NUL.
    EXPECT_EQ(longestName, 7u);
    EXPECT_EQ(longestData, 5u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, KeysKeepTheirCaseAndSortWithoutIt) {
    DWORD disposition = 0;
    HKEY key = nullptr;
    // A trailing backslash is accepted. The second create, in other case, opens the same key
    // instead of making a new one.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Ключ\\", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY same = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\КЛЮЧ", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &same, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    for (const char* name : {"beta", "Альфа", "Alpha", "яблоко", "Бета"})
        RegCloseKey(Create(same, name));

    std::vector<std::string> names;
    char name[32];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LONG code = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (code == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(code, ERROR_SUCCESS);
        names.push_back(name);
    }
    // Subkeys are listed sorted without regard to case, with Latin letters before Cyrillic. Each
    // name keeps the case it was created with.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Альфа", "Бета", "яблоко"}));
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_READ, &software), ERROR_SUCCESS);
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(software, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Ключ");
    RegCloseKey(software);
    RegCloseKey(same);
    RegCloseKey(key);
}

TEST_F(RegistryTest, OpenDeleteAndAccessErrors) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Нет", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // A leading backslash or an empty part of the path is a bad path name, not a missing key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_BAD_PATHNAME);
    // Closing a handle that was never issued, or writing to a root that the emulation does not
    // serve, gives ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(uintptr_t{12345})), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(HKEY_USERS, "x", 0, REG_SZ, nullptr, 0), ERROR_INVALID_HANDLE);

    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Tree");
    HKEY child = Create(parent, "Child");
    Set(child, "v", REG_DWORD, std::string(4, '\0'));

    // A key opened for reading cannot be written, as on Windows.
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyEx(parent, "Child", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(readOnly, "v"), ERROR_ACCESS_DENIED);

    // A key with subkeys cannot be deleted. Value and key names are found without regard to case,
    // so "V" and "CHILD" match.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Tree"),
              ERROR_ACCESS_DENIED);  // has subkeys
    EXPECT_EQ(RegDeleteValue(child, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(child, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(parent, "CHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(parent, "Child"), ERROR_FILE_NOT_FOUND);

    // Handles of a deleted key report it until they are closed.
    DWORD size = 0;
    // The handles still count as open after their key is deleted. Every use reports
    // ERROR_KEY_DELETED until the handle is closed, and after that the handle is invalid.
    EXPECT_EQ(RegQueryValueEx(readOnly, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueEx(child, "v", 0, REG_BINARY, nullptr, 0), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
    RegCloseKey(child);
    RegCloseKey(parent);
}

// QOR_REGISTRY_DIR wins when it is set. Otherwise an absolute XDG_CONFIG_HOME plus the program's
// folder name is used, and a relative one falls back to HOME/.config.
TEST_F(RegistryTest, FolderComesFromEnvironment) {
    EXPECT_EQ(Platform::GetRegistryFolder(), m_dir);
    ::unsetenv("QOR_REGISTRY_DIR");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    EXPECT_EQ(Platform::GetRegistryFolder(), "/xdg/config/Quillet");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as XDG says
    EXPECT_EQ(Platform::GetRegistryFolder(), std::string(std::getenv("HOME")) + "/.config/Quillet");
    // The environment is restored for later tests, and QOR_REGISTRY_DIR is set again so the
    // fixture's guard finds what it set.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("QOR_REGISTRY_DIR", m_dir.c_str(), 1);
}

TEST_F(RegistryTest, MalformedFileIsReportedAndNeverOverwritten) {
    struct Case {
        std::string text;
        int line;
        const char* reason;
    };
    // Each case gives the file text, the line number that must be reported and the reason that
    // must appear in the message. The UTF-16 case has 7 bytes, so its last character is only half
    // there.
    const Case cases[] = {
        {"Windows Registry Editor Version 4.00\r\n", 1, "нет заголовка REGEDIT4"},
        {std::string("\xFF\xFE"
                     "R\0E\0G",
                     7),
         1, "текст UTF-16 оборван на половине символа"},
        {"\xEF\xBB\xBFREGEDIT4\r\n\xC0\r\n", 2, "файл с меткой UTF-8 не в кодировке UTF-8"},
        {"Windows Registry Editor Version "
         "5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"s\"=hex(2):41,00,00\r\n",
         3, "нечётная длина текста UTF-16"},
        {"REGEDIT4\r\n\r\n\"a\"=\"b\"\r\n", 3, "значение вне раздела"},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n", 3, "раздел другого корня реестра"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"a\"=\"b\r\n", 3, "не закрыты кавычки"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"a\"=\"C:\\Set\"\r\n", 3,
         "неверная escape-последовательность"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"n\"=dword:1234567890\r\n", 3,
         "неверное число dword"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"h\"=hex:01,2g\r\n", 3,
         "неверный байт в данных значения"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"h\"=hex:01,\\\r\n", 3,
         "данные значения не закончены"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\r\n\"h\"=hex:01,\\\r\n  02,\r\n", 4,
         "неверный байт в данных значения"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A\\\\B]\r\n", 2, "пустое имя раздела"},
        {"REGEDIT4\r\n[-HKEY_CURRENT_USER\\A]\r\n", 2, "удаление разделов не поддерживается"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"a\"=-\r\n", 3,
         "удаление значений не поддерживается"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"a\" \"b\"\r\n", 3,
         "нет знака '=' после имени значения"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\nmusor\n", 3, "неверная строка"},
    };
    std::string deep = "REGEDIT4\r\n[HKEY_CURRENT_USER";
    for (int i = 0; i < 513; ++i)
        deep += "\\k";
    deep += "]\r\n";
    const Case tooDeep = {deep, 2, "слишком глубокая вложенность разделов"};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(tooDeep);
    for (const Case& c : all) {
        WriteFile(FilePath(), c.text);
        CString expected;
        expected.Format("Ошибка в файле реестра '%s', строка %d: %s.", FilePath().c_str(), c.line,
                        c.reason);
        HKEY key = nullptr;
        // Reads, creates and writes all fail with ERROR_BADDB and the same message, and the file
        // stays exactly as it was written.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_BADDB) << c.text;
        EXPECT_EQ(Platform::GetRegistryErrorText(), expected) << c.text;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr),
                  ERROR_BADDB);
        EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "v", 0, REG_BINARY, nullptr, 0), ERROR_BADDB);
        EXPECT_EQ(Platform::GetRegistryErrorText(), expected);
        EXPECT_EQ(ReadFile(FilePath()), c.text);
    }
    // The other root's file is not affected.
    HKEY machine = Create(HKEY_LOCAL_MACHINE, "SOFTWARE");
    EXPECT_EQ(Platform::GetRegistryErrorText(), "");
    RegCloseKey(machine);
}

TEST_F(RegistryTest, HandWrittenFileIsRead) {
    // Bare LF line ends, comments, blank lines, spaces around brackets and around '=', keywords in
    // lower or mixed case, a continued hex list and both spellings of the default value name (""
    // and @) are all accepted.
    WriteFile(FilePath("HKEY_LOCAL_MACHINE"),
              "REGEDIT4\n"
              "; written by hand\n"
              "\n"
              "  [hkey_local_machine\\SOFTWARE\\X]  \n"
              "\"Hex\"=HEX:0A,b, \\\n"
              "    FF\n"
              "\"Num\" = DWORD:2A\n"
              "\"\"=\"default\"\n"
              "[HKEY_LOCAL_MACHINE\\software\\x\\Y]\n"
              "@=\"y\"\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(Get(key, "Hex", type, data));
    EXPECT_EQ(type, REG_BINARY);
    // "0A,b, \" continues onto the next line, and the one-digit byte b reads as 0x0b.
    EXPECT_EQ(data, "\x0a\x0b\xff");
    ASSERT_TRUE(Get(key, "num", type, data));
    EXPECT_EQ(data, std::string("\x2a\0\0\0", 4));
    ASSERT_TRUE(Get(key, nullptr, type, data));
    EXPECT_EQ(data, Bytes("default"));
    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyEx(key, "y", 0, KEY_READ, &sub), ERROR_SUCCESS);
    ASSERT_TRUE(Get(sub, "", type, data));
    EXPECT_EQ(data, Bytes("y"));
    RegCloseKey(sub);
    RegCloseKey(key);
}

// UTF-16 text as regedit writes it: little-endian behind its mark.
std::string Utf16File(std::u16string_view text) {
    // Each UTF-16 unit is written as its low byte and then its high byte, after the FF FE mark.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Regedit's hex list of a text's UTF-16 bytes ("25,00,...").
std::u16string HexOfUtf16(std::u16string_view text) {
    std::u16string out;
    const char16_t* digits = u"0123456789abcdef";
    for (char16_t c : text) {
        // Each character gives two hex bytes, low byte first, separated by commas as regedit
        // writes them.
        for (unsigned byte : {unsigned(c & 0xFF), unsigned(c >> 8)}) {
            if (!out.empty())
                out += u',';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

TEST_F(RegistryTest, RegeditUnicodeExportIsReadInTheCodePage) {
    using namespace std::string_view_literals;
    // A version 5.00 file holds hex(2), hex(7) and hex(1) data as UTF-16 bytes. The reader must
    // convert them, like the quoted texts, to the 1251 code page.
    const std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Центр]\r\n"  // Центр
        u"\"Имя\"=\"Значение \\\"б\\\"\"\r\n"
        u"\"Путь\"=hex(2):" +
        HexOfUtf16(u"%Папка%\\x\0"sv) +
        u"\r\n"
        u"\"Список\"=hex(7):" +
        HexOfUtf16(u"а\0бв\0\0"sv) +
        u"\r\n"
        u"\"Hex1\"=hex(1):" +
        HexOfUtf16(u"д\0"sv) +
        u"\r\n"
        u"\"Число\"=dword:0000002a\r\n"
        u"\"Байты\"=hex:01,ff\r\n"
        u"\"Other\"=\"中€\"\r\n";
    WriteFile(FilePath(), Utf16File(text));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Центр", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS)
        << Platform::GetRegistryErrorText().GetString();
    const TypedValue expected[] = {
        {"Имя", REG_SZ, Bytes("Значение \"б\"")},
        {"Путь", REG_EXPAND_SZ, Bytes("%Папка%\\x")},
        {"Список", REG_MULTI_SZ, std::string("а\0бв\0\0", 6)},
        {"Hex1", REG_SZ, Bytes("д")},
        {"Число", REG_DWORD, std::string("\x2a\0\0\0", 4)},
        {"Байты", REG_BINARY, "\x01\xff"},
        // What 1251 lacks comes as '?', as the ANSI calls give it; the euro sign it has.
        {"Other", REG_SZ, Bytes("?\x88")},
    };
    for (const TypedValue& v : expected) {
        DWORD type = 0;
        std::string data;
        ASSERT_TRUE(Get(key, v.name, type, data)) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        EXPECT_EQ(data, v.data) << v.name;
    }
    // A change writes the whole root back as REGEDIT4 in 1251.
    Set(key, "Новое", REG_SZ, Bytes("да"));
    RegCloseKey(key);
    const std::string file = ReadFile(FilePath());
    EXPECT_EQ(file.rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_NE(
        file.find("[HKEY_CURRENT_USER\\Software\\Центр]\r\n\"Имя\"=\"Значение \\\"б\\\"\"\r\n"),
        std::string::npos);
    EXPECT_NE(file.find("\"Новое\"=\"да\"\r\n"), std::string::npos);
}

TEST_F(RegistryTest, Regedit4SavedAsUtf8IsReadInTheCodePage) {
    // The file's text in UTF-8 behind its mark; hex data of a REGEDIT4 file stays as it is.
    WriteFile(FilePath(), "\xEF\xBB\xBF" + CodePage::Cp1251ToUtf8(
                                               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Центр]\r\n"
                                               "\"Имя\"=\"Значение\"\r\n"
                                               "\"Путь\"=hex(2):cf,e0,ef,00\r\n"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Центр", 0, KEY_READ, &key), ERROR_SUCCESS)
        << Platform::GetRegistryErrorText().GetString();
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(Get(key, "Имя", type, data));
    EXPECT_EQ(data, Bytes("Значение"));
    ASSERT_TRUE(Get(key, "Путь", type, data));
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(data, Bytes("Пап"));
    RegCloseKey(key);
}

// Fails the k-th file call of every save from then on.
class FailAtCall : public QorPlatform::Internal::SafeSaveFileLayer {
public:
    explicit FailAtCall(int k) : m_k(k) {}
    // Every file call counts toward the same counter, and only the call where it reaches k fails.
    // With one new layer per save, each save fails at a different step.
    int MakeTemp(char* t) override { return Hit() ? Refuse() : SafeSaveFileLayer::MakeTemp(t); }
    int StatPath(const char* p, struct stat* s) override {
        return Hit() ? Refuse() : SafeSaveFileLayer::StatPath(p, s);
    }
    ssize_t Write(int fd, const void* d, size_t n) override {
        return Hit() ? Refuse() : SafeSaveFileLayer::Write(fd, d, n);
    }
    int Sync(int fd) override { return Hit() ? Refuse() : SafeSaveFileLayer::Sync(fd); }
    int ChangeMode(int fd, mode_t m) override {
        return Hit() ? Refuse() : SafeSaveFileLayer::ChangeMode(fd, m);
    }
    int Close(int fd) override {
        if (!Hit())
            return SafeSaveFileLayer::Close(fd);
        // The descriptor is closed even when failure is reported, so the save sees a failed close
        // of a real descriptor.
        SafeSaveFileLayer::Close(fd);
        return Refuse();
    }
    int Rename(const char* a, const char* b) override {
        return Hit() ? Refuse() : SafeSaveFileLayer::Rename(a, b);
    }
    // True once k calls have been made. A save that succeeds without this having happened made
    // fewer than k file calls, so every step has been tried.
    bool Fired() const { return m_calls >= m_k; }

private:
    bool Hit() { return ++m_calls == m_k; }
    static int Refuse() {
        errno = EIO;
        return -1;
    }
    int m_k;
    int m_calls = 0;
};

TEST_F(RegistryTest, TornWriteLeavesOldValuesReadable) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Torn");
    Set(key, "Old", REG_SZ, Bytes("старое"));
    // A large binary value makes a save need more than one write call, so failures in the middle
    // of writing are tried too.
    Set(key, "Image", REG_BINARY, std::string(100000, '\x5a'));  // several writes per save
    const std::string before = ReadFile(FilePath());
    const std::set<std::string> files = Listing();

    // k goes up by one each time, so each file call of a save fails once in turn. The directory
    // listing must not change, so no temporary file is left behind.
    for (int k = 1;; ++k) {
        FailAtCall layer(k);
        QorPlatform::Internal::SetSafeSaveFileLayer(&layer);
        LONG code = RegSetValueEx(key, "Old", 0, REG_SZ, reinterpret_cast<const BYTE*>("new"), 4);
        CString error = Platform::GetRegistryErrorText();
        QorPlatform::Internal::SetSafeSaveFileLayer(nullptr);
        EXPECT_EQ(Listing(), files) << "k=" << k;

        DWORD type = 0;
        std::string data;
        ASSERT_TRUE(Get(key, "Old", type, data)) << "k=" << k;
        // A save that succeeds while the layer has fired can only be one where a failure after the
        // rename is ignored. The old value is put back, and the loop goes on with the next call.
        if (code == ERROR_SUCCESS) {
            // Only the folder sync after the rename may fail without failing the change.
            EXPECT_EQ(data, Bytes("new"));
            if (!layer.Fired())
                break;
            Set(key, "Old", REG_SZ, Bytes("старое"));
            continue;
        }
        EXPECT_EQ(code, ERROR_REGISTRY_IO_FAILED);
        EXPECT_NE(error.Find("ошибка ввода-вывода"), -1) << error.GetString();
        // A failed save reports an I/O error and leaves the old values readable and the file byte
        // for byte as before. The loop stops by k 100 at the latest.
        EXPECT_EQ(data, Bytes("старое")) << "k=" << k;
        ASSERT_TRUE(Get(key, "Image", type, data));
        EXPECT_EQ(data.size(), 100000u);
        EXPECT_EQ(ReadFile(FilePath()), before);
        ASSERT_LT(k, 100);
    }
    RegCloseKey(key);
}

// Runs `body` in a child process; true when it exited with 0.
template <class Body>
bool InChild(Body body) {
    pid_t pid = ::fork();
    // The child ends with _exit, so the parent's exit handlers and stdio buffers are not run a
    // second time in the child.
    if (pid == 0)
        ::_exit(body() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(RegistryTest, ValueWrittenByOneProcessIsReadByAnother) {
    ASSERT_TRUE(InChild([] {
        HKEY key = nullptr;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Проект", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        // Four bytes with no NUL are written, so the parent expects exactly "7701" without a
        // terminator.
        return RegSetValueEx(key, "Код", 0, REG_SZ, reinterpret_cast<const BYTE*>("7701"), 4) ==
               ERROR_SUCCESS;
    }));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Проект", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(Get(key, "Код", type, data));
    EXPECT_EQ(data, "7701");

    // An open handle sees what another process writes after it was opened.
    Set(key, "Код", REG_SZ, "7702");
    // The child opens the key after the parent's change and must see "7702". It also writes a
    // value at the machine root that the parent then reads through a root handle.
    EXPECT_TRUE(InChild([] {
        HKEY k = nullptr;
        char buffer[8] = {};
        DWORD size = sizeof buffer;
        return RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Проект", 0, KEY_READ, &k) ==
                   ERROR_SUCCESS &&
               RegQueryValueEx(k, "Код", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                               &size) == ERROR_SUCCESS &&
               size == 4 && std::string(buffer) == "7702" &&
               RegSetValueEx(HKEY_LOCAL_MACHINE, "Из потомка", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>("\1\0\0\0"), 4) == ERROR_SUCCESS;
    }));
    HKEY root = nullptr;
    // A null subkey path opens the root itself.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &root), ERROR_SUCCESS);
    EXPECT_TRUE(Get(root, "из потомка", type, data));
    RegCloseKey(root);
    RegCloseKey(key);
}

// Four processes each write 25 values at once. All 100 values must be there with the right
// numbers, so no save overwrites another's change.
TEST_F(RegistryTest, ConcurrentProcessesLoseNoWrites) {
    constexpr int kProcesses = 4, kValues = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        if (pid == 0) {
            HKEY key = nullptr;
            if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                               nullptr, &key, nullptr) != ERROR_SUCCESS)
                ::_exit(1);
            for (int i = 0; i < kValues; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "p%d-v%d", p, i);
                // Each value encodes its writer and index, so p*1000+i finds any value that was
                // lost or swapped.
                DWORD value = static_cast<DWORD>(p * 1000 + i);
                if (RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                  4) != ERROR_SUCCESS)
                    ::_exit(2);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, static_cast<DWORD>(kProcesses * kValues));
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kValues; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%d-v%d", p, i);
            DWORD value = 0, size = 4;
            ASSERT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                      &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(value, static_cast<DWORD>(p * 1000 + i));
        }
    // Only the root file and its lock file may remain, with no temporary files left over from the
    // saves.
    EXPECT_EQ(Listing(),
              (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
    RegCloseKey(key);
}

}  // namespace
}  // namespace RegistryTest
