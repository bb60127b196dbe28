/*
 * Checks the profile functions that store program settings in the registry emulation. Each section
 * maps to the key Software\<registry key>\<profile name>\<section> under the current user. Texts
 * are stored with their NUL, numbers as REG_DWORD and binaries as REG_BINARY, and asking for an
 * entry of another type gives the default. The fixture sets the key and profile name before each
 * test and points the registry at a fresh temporary folder. Raw reads a stored value directly to
 * check both where it went and its bytes.
 */
#include "Profile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Registry.h"
#include "EnvGuard.h"
#include "TempDir.h"

namespace ProfileTest {
namespace {

class ProfileTest : public ::testing::Test {
protected:
    // Each test starts from the same registry key and profile name, because one test changes the
    // key to empty.
    void SetUp() override {
        Profile::SetRegistryKey("Проект");
        Profile::SetProfileName("Quillet");
    }

    // The raw value under the user root, to check where and how the profile stored it.
    static bool Raw(const char* keyPath, const char* name, DWORD& type, std::string& data) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        char buffer[512];
        DWORD size = sizeof buffer;
        // The value is read into a fixed 512-byte buffer. On any failure, data ends up empty and
        // false is returned.
        LONG code =
            RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        data.assign(buffer, code == ERROR_SUCCESS ? size : 0);
        return code == ERROR_SUCCESS;
    }

    // Members are built in declaration order, so m_dir takes the temporary path before the guard
    // points the registry at it.
    QorTest::TempDir m_temp{"qor-profile"};
    const std::string m_dir = m_temp.Path().string();
    QorTest::RegistryDirGuard m_registry{m_dir};
};

TEST_F(ProfileTest, MissingEntriesGiveTheDefaults) {
    // No registry file at all yet.
    EXPECT_EQ(Profile::GetProfileString("Settings", "DepartmentCode"), "");
    EXPECT_EQ(Profile::GetProfileString("Settings", "DepartmentCode", "7700"), "7700");
    EXPECT_EQ(Profile::GetProfileInt("Settings", "OuterColor", 0x7F0000), 0x7F0000u);
    EXPECT_EQ(static_cast<int>(Profile::GetProfileInt("Settings", "TestTypeCode", -1)), -1);
    // The outputs start with values that are not null or zero, to check that a failed read resets
    // them to nullptr and 0.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT size = 7;
    EXPECT_FALSE(Profile::GetProfileBinary("SettingsDB", "Password", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);

    // The section exists but holds other entries, or the entry has another type.
    ASSERT_TRUE(Profile::WriteProfileString("Settings", "Text", "12"));
    ASSERT_TRUE(Profile::WriteProfileInt("Settings", "Number", 12));
    // A text entry read as a number, or a number read as text, gives the default instead of a
    // conversion. The stored text "12" still yields 5.
    EXPECT_EQ(Profile::GetProfileInt("Settings", "Text", 5), 5u);
    EXPECT_EQ(Profile::GetProfileString("Settings", "Number", "нет"), "нет");
    EXPECT_FALSE(Profile::GetProfileBinary("Settings", "Text", &data, &size));
    EXPECT_EQ(Profile::GetProfileInt("Settings", "Missing", 59), 59u);
}

TEST_F(ProfileTest, EntriesLiveUnderSoftwareKeyProfileAndSection) {
    EXPECT_EQ(Profile::GetSectionPath("Settings"), "Software\\Проект\\Quillet\\Settings");
    ASSERT_TRUE(Profile::WriteProfileString("Settings", "DepartmentCode", "7701"));
    ASSERT_TRUE(Profile::WriteProfileInt("Settings", "InnerColor", 127));
    ASSERT_TRUE(Profile::WriteProfileInt("Settings", "SubjectCode", -1));

    // Texts are stored with their NUL, as the framework writes them.
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(Raw("Software\\Проект\\Quillet\\Settings", "DepartmentCode", type, data));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, std::string("7701", 5));
    // The path is opened with different case in every part, which shows that key lookup ignores
    // case. The DWORD 127 is stored as the little-endian bytes 7f 00 00 00.
    ASSERT_TRUE(Raw("SOFTWARE\\проект\\QUILLET\\settings", "InnerColor", type, data));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, std::string("\x7f\0\0\0", 4));

    EXPECT_EQ(Profile::GetProfileString("settings", "departmentcode"), "7701");
    EXPECT_EQ(Profile::GetProfileInt("Settings", "InnerColor", 0), 127u);
    // Writing -1 stores 0xFFFFFFFF, which reads back as -1 when cast to int.
    EXPECT_EQ(static_cast<int>(Profile::GetProfileInt("Settings", "SubjectCode", 0)), -1);

    // An empty registry key adds no level.
    Profile::SetRegistryKey("");
    EXPECT_EQ(Profile::GetSectionPath("Filter"), "Software\\Quillet\\Filter");
    ASSERT_TRUE(Profile::WriteProfileInt("Filter", "FilterIndex", 3));
    ASSERT_TRUE(Raw("Software\\Quillet\\Filter", "FilterIndex", type, data));
}

TEST_F(ProfileTest, BinaryEntriesRoundTripEveryByte) {
    // All 256 byte values in descending order, including NUL, check that binary data is not cut or
    // converted.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(255 - i);
    ASSERT_TRUE(Profile::WriteProfileBinary("SettingsDB", "Password",
                                            reinterpret_cast<const BYTE*>(bytes.data()), 256));
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(Profile::GetProfileBinary("SettingsDB", "Password", &data, &size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), bytes);
    // The caller owns the buffer returned by GetProfileBinary and frees it with delete[].
    delete[] data;

    // An empty password is an empty binary value, present and of size 0.
    ASSERT_TRUE(Profile::WriteProfileBinary("SettingsDB", "Password", nullptr, 0));
    ASSERT_TRUE(Profile::GetProfileBinary("SettingsDB", "Password", &data, &size));
    EXPECT_EQ(size, 0u);
    delete[] data;
}

TEST_F(ProfileTest, NullValueDeletesEntryAndNullEntryTheSection) {
    ASSERT_TRUE(Profile::WriteProfileString("Recent File List", "File1", "a.b2p"));
    ASSERT_TRUE(Profile::WriteProfileString("Recent File List", "File2", "b.b2p"));
    ASSERT_TRUE(Profile::WriteProfileString("Settings", "Keep", "1"));

    // A null value deletes just this entry, and the other entries in the section stay.
    EXPECT_TRUE(Profile::WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(Profile::GetProfileString("Recent File List", "File1", "нет"), "нет");
    EXPECT_EQ(Profile::GetProfileString("Recent File List", "File2"), "b.b2p");

    // A null entry name deletes the whole section key, which afterwards cannot be opened. Other
    // sections are not touched.
    EXPECT_TRUE(Profile::WriteProfileString("Recent File List", nullptr, nullptr));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, Profile::GetSectionPath("Recent File List"), 0,
                           KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Profile::GetProfileString("Settings", "Keep"), "1");
}

}  // namespace
}  // namespace ProfileTest
