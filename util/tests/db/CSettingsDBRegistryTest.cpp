/*
 * Tests how CSettingsDB writes and reads its connection settings through the file-backed registry,
 * and also covers Crypter scrambling and opening a CQorProjectSetting by name or type. Each
 * fixture test runs twice. In the test program, RanInCopy copies the executable into a temporary
 * folder with its own settings.xml and reruns only that test there, with QOR_RELOCATED_COPY set.
 * In the copy, SetUp writes the marker file, points the registry at the folder and builds the key
 * path from the loaded project options. The outer run passes only when the copy exits with 0 and
 * the marker file exists.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstdlib>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "CProjectOptions.h"
#include "CQorProjectSetting.h"
#include "CSettingsDB.h"
#include "EnvGuard.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "UtilRegistry.h"

namespace {

/// The settings read settings.xml beside the program (and create it when missing), while other
/// test programs in the same output folder need it absent. So each test runs again in a copy
/// of this program in a private folder with its own options file and registry folder.
class SettingsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the marker variable this is the outer run, which needs no registry folder or
        // options and returns at once.
        const char* marker = std::getenv("QOR_RELOCATED_COPY");
        if (!marker)
            return;
        // An exit status of 0 alone would also come from a filter that matched no test, so the
        // outer run also checks that this file exists.
        std::ofstream(marker) << "ran";  // tells the test program the copy ran this test
        registry.emplace(folder);
        Profile::SetRegistryKey("QorTest");
        Options::CProjectOptions project(1, CString());
        ASSERT_TRUE(project.Load());
        // base is the registry path of the project's entry with a trailing backslash, so value
        // names can be appended directly.
        base = "SOFTWARE\\" + project.RegistryEntry() + "\\";
    }

    /// In the test program itself: runs the current test in the copy and checks it passed.
    /// False inside the copy, where the test goes on.
    bool RanInCopy() {
        if (std::getenv("QOR_RELOCATED_COPY"))
            return false;
        namespace fs = std::filesystem;
        // /proc/self/exe resolves to the running program, which ties the relocation to Linux.
        fs::path program = fs::read_symlink("/proc/self/exe");
        fs::path copy = fs::path(folder) / "QorUtilTests";
        fs::copy_file(program, copy);
        // The options file gives the copy registry key QorTest and version 1, the same key SetUp
        // registers with Profile.
        std::ofstream(fs::path(folder) / "settings.xml")
            << "<?xml version=\"1.0\"?>\n<options><registry_key>QorTest</registry_key>"
               "<version>1</version></options>\n";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path marker = fs::path(folder) / "ran";
        // The libraries stay beside the real program.
        std::string command = "QOR_RELOCATED_COPY='" + marker.string() + "' LD_LIBRARY_PATH='" +
                              program.parent_path().string() + "' '" + copy.string() +
                              "' --gtest_filter=" + info->test_suite_name() + "." + info->name();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_TRUE(fs::exists(marker)) << "the copy did not run " << info->name();
        return true;
    }

    // The query timeout of 0 is outside the accepted range, so a save shows its correction. The
    // password and application name hold non-ASCII text and connection-string punctuation, so a
    // round trip also covers scrambling and encoding.
    CSettingsDB Filled(HKEY root) {
        CSettingsDB s(root);
        s.SetTypeDB(4);
        s.SetDriverDB(2);
        s.SetServerDB("srv");
        s.SetNameDB("Exams");
        s.SetFileDB("/data/base.mdb");
        s.SetLogin("operator");
        s.SetPassword("Пароль;'}");
        s.SetConnectTimeout(45);
        s.SetQueryTimeout(0);
        s.SetAppName("Станция");
        return s;
    }
    // Comparing through SETTINGSDB checks the plain field values of both sides, timeouts included.
    static void ExpectSame(const CSettingsDB& a, const CSettingsDB& b) {
        SETTINGSDB x = a, y = b;
        EXPECT_EQ(x.TypeDB, y.TypeDB);
        EXPECT_EQ(x.DriverDB, y.DriverDB);
        EXPECT_EQ(x.ServerDB, y.ServerDB);
        EXPECT_EQ(x.NameDB, y.NameDB);
        EXPECT_EQ(x.FileDB, y.FileDB);
        EXPECT_EQ(x.Login, y.Login);
        EXPECT_EQ(x.Password, y.Password);
        EXPECT_EQ(x.ConnectTimeout, y.ConnectTimeout);
        EXPECT_EQ(x.QueryTimeout, y.QueryTimeout);
        EXPECT_EQ(x.ApplicationName, y.ApplicationName);
    }

    QorTest::TempDir temp{"qor-reg"};
    const std::string folder = temp.Path().string();
    // It is emplaced only in the copy, so the outer run never redirects the registry.
    std::optional<QorTest::RegistryDirGuard> registry;
    CString base, error;
    // Collects message boxes instead of showing them. Any box recorded during a round trip is
    // turned into a failure below.
    Platform::RecordingNotifier boxes;
};

TEST_F(SettingsRegistryTest, SaveAndLoadUnderRoot) {
    if (RanInCopy())
        return;
    CSettingsDB saved = Filled(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(saved.SaveRegistry(&error), 1) << error.GetString();
    EXPECT_EQ(saved.GetQueryTimeout(), 15);  // corrected before writing

    CSettingsDB loaded(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(loaded.LoadRegistry(&error), 1) << error.GetString();
    ExpectSame(saved, loaded);
    for (const auto& box : boxes.Boxes())
        ADD_FAILURE() << box.text.GetString();

    // The password is stored scrambled, n bytes for n, and the file is the owner's alone.
    unsigned char* data = nullptr;
    DWORD length = 0;
    ASSERT_EQ(Registry::GetValue(HKEY_LOCAL_MACHINE, base + "Password", data, length), 1);
    // Nine characters go in and nine bytes are stored, yet the stored bytes differ from the plain
    // text.
    ASSERT_EQ(length, 9u);
    EXPECT_NE(std::string(reinterpret_cast<char*>(data), length), "Пароль;'}");
    delete[] data;
    struct stat st {};
    ASSERT_EQ(stat((folder + "/HKEY_LOCAL_MACHINE.reg").c_str(), &st), 0);
    // Only the owner's read and write bits are set on the store file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Text is stored without a terminating zero.
    DWORD type = 0;
    ASSERT_EQ(Registry::GetValue(HKEY_LOCAL_MACHINE, base + "ServerDB", data, length, type), 1);
    EXPECT_EQ(type, REG_SZ);
    // "srv" is three bytes, so a length of 3 means no terminating zero was written.
    EXPECT_EQ(length, 3u);
    delete[] data;
}

TEST_F(SettingsRegistryTest, MissingValueStopsTheChain) {
    if (RanInCopy())
        return;
    // Only TypeDB and DriverDB exist, so the load reads both and then fails at ServerDB, the next
    // value.
    Registry::SetValue(HKEY_LOCAL_MACHINE, base + "TypeDB", 7);
    Registry::SetValue(HKEY_LOCAL_MACHINE, base + "DriverDB", 1);
    CSettingsDB s = Filled(HKEY_LOCAL_MACHINE);
    error = "earlier";
    EXPECT_EQ(s.LoadRegistry(&error), 0);
    EXPECT_EQ(s.GetTypeDB(), 7);
    EXPECT_EQ(s.GetDriverDB(), 1);
    // The failing value is emptied, while NameDB and later values keep what Filled set, so the
    // load stops at the first missing value.
    EXPECT_TRUE(s.GetServerDB().IsEmpty());
    EXPECT_EQ(s.GetNameDB(), "Exams");
    EXPECT_EQ(s.GetQueryTimeout(), 0);  // no correction after a failed load
    // The new message goes in front of the text already in error, separated by a line break.
    EXPECT_EQ(error, "Ошибка в разделе " + base + " системного реестра.\nearlier");
}

TEST_F(SettingsRegistryTest, MalformedStoreFileIsNamedInTheError) {
    if (RanInCopy())
        return;
    const std::string file = folder + "/HKEY_LOCAL_MACHINE.reg";
    const std::string text = "REGEDIT4\r\n\r\n\"a\"=\"b\"\r\n";
    std::ofstream(file, std::ios::binary) << text;
    const CString expected = "Ошибка в разделе " + base + " системного реестра.\n" +
                             "Ошибка в файле реестра '" + CString(file.c_str()) +
                             "', строка 3: значение вне раздела.\n";
    CSettingsDB s(HKEY_LOCAL_MACHINE);
    error.Empty();
    EXPECT_EQ(s.LoadRegistry(&error), 0);
    EXPECT_EQ(error, expected);
    error.Empty();
    // Saving parses the same file first and fails with the same message, leaving the file byte for
    // byte as written.
    EXPECT_EQ(Filled(HKEY_LOCAL_MACHINE).SaveRegistry(&error), 0);
    EXPECT_EQ(error, expected);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST_F(SettingsRegistryTest, TimeoutsAndWrongTypesOnLoad) {
    if (RanInCopy())
        return;
    ASSERT_EQ(Filled(HKEY_LOCAL_MACHINE).SaveRegistry(&error), 1);
    // After a valid save, values are overwritten with a too-small connect timeout, the largest
    // allowed query timeout, a number where text belongs and an empty password.
    Registry::SetValue(HKEY_LOCAL_MACHINE, base + "ConnectTimeout", 4);
    Registry::SetValue(HKEY_LOCAL_MACHINE, base + "QueryTimeout", 600);
    Registry::SetValue(HKEY_LOCAL_MACHINE, base + "ServerDB", 12);  // a number where text belongs
    Registry::SetValue(HKEY_LOCAL_MACHINE, base + "Password", CString());  // empty binary
    CSettingsDB s(HKEY_LOCAL_MACHINE);
    // None of these fails the load. The 4 is corrected to 15, the 600 is kept, and the wrongly
    // typed or empty values come back empty.
    ASSERT_EQ(s.LoadRegistry(&error), 1) << error.GetString();
    EXPECT_EQ(s.GetConnectTimeout(), 15);
    EXPECT_EQ(s.GetQueryTimeout(), 600);
    EXPECT_TRUE(s.GetServerDB().IsEmpty());
    EXPECT_TRUE(s.GetPassword().IsEmpty());
}

TEST_F(SettingsRegistryTest, ProfileWithoutRoot) {
    if (RanInCopy())
        return;
    CSettingsDB fresh;
    // A default-constructed object finds nothing stored, yet the load succeeds with type and
    // driver 0 and both timeouts corrected to 15.
    EXPECT_EQ(fresh.LoadRegistry(&error), 1);
    EXPECT_EQ(fresh.GetTypeDB(), 0);
    EXPECT_EQ(fresh.GetDriverDB(), 0);
    EXPECT_TRUE(fresh.GetServerDB().IsEmpty());
    EXPECT_EQ(fresh.GetConnectTimeout(), 15);
    EXPECT_EQ(fresh.GetQueryTimeout(), 15);

    // Saving with a null root and loading with the default constructor reach the same store.
    CSettingsDB saved = Filled(nullptr);
    ASSERT_EQ(saved.SaveRegistry(&error), 1) << error.GetString();
    CSettingsDB loaded;
    ASSERT_EQ(loaded.LoadRegistry(&error), 1);
    ExpectSame(saved, loaded);
}

/// Both forms used to answer 1 when nothing reached the store.
TEST_F(SettingsRegistryTest, SaveFailureWasReportedAsSuccess) {
    if (RanInCopy())
        return;
    // A regular file stands where a folder is needed, so the registry folder below it cannot be
    // created and every write fails.
    std::string blocker = folder + "/file";
    std::ofstream(blocker) << "x";
    setenv("QOR_REGISTRY_DIR", (blocker + "/registry").c_str(), 1);
    CSettingsDB rooted = Filled(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(rooted.SaveRegistry(&error), 0);
    // The rooted form's error must start with the section message. The profile form only has to
    // mention the registry somewhere.
    EXPECT_EQ(error.Find("Ошибка в разделе " + base + " системного реестра."), 0);
    error.Empty();
    CSettingsDB profile = Filled(nullptr);
    EXPECT_EQ(profile.SaveRegistry(&error), 0);
    EXPECT_NE(error.Find("системного реестра."), -1);
    // Writing a scrambled value directly fails the same way and returns 0.
    EXPECT_EQ(Crypter::SetRegValue(HKEY_LOCAL_MACHINE, base + "Password", CString("x")), 0);
}

TEST(CrypterTest, ScramblingIsItsOwnInverse) {
    const unsigned char data[] = {'a', 'b', 'c', 0, 0xFF};
    unsigned char *once = nullptr, *twice = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Each byte is XORed with the key byte at its position modulo the key length. Byte 0 gives 'a'
    // ^ 'k', and the zero byte 3 gives 'k' itself.
    ASSERT_EQ(Crypter::Crypt("key", data, 5, once, n1), 1);
    EXPECT_EQ(once[0], 'a' ^ 'k');
    EXPECT_EQ(once[3], 'k');  // byte 3 takes key byte 0 again
    // Encrypt applies the same operation, so running it on the scrambled bytes restores the
    // original five.
    ASSERT_EQ(Crypter::Encrypt("key", once, n1, twice, n2), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(twice), n2),
              std::string(reinterpret_cast<const char*>(data), 5));
    delete[] once;
    delete[] twice;
    // The pointer starts non-null so the test can see that a zero length sets it to nullptr while
    // still returning 1.
    unsigned char* none = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(Crypter::Crypt("key", data, 0, none, n1), 1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Crypter::GetKey().GetLength(), 11);
}

TEST(CQorProjectSettingTest, OpenByNameAndType) {
    CQorProjectSetting p;
    CString error;
    // Names match exactly, so the lowercase spelling below is unknown.
    ASSERT_EQ(p.OpenProject(CString("Лумекс"), CQorProjectSetting::ProjectUse(5), error), 1);
    EXPECT_EQ(p.GetProjectTypeId(), CQorProjectSetting::ptLumex);
    EXPECT_EQ(p.GetProjectShortName(), "ЛУМ");
    EXPECT_EQ(p.GetProjectUse(), 5);

    // A failed lookup by name leaves the project opened before it in place.
    EXPECT_EQ(p.OpenProject(CString("лумекс"), CQorProjectSetting::puNone, error), 0);
    EXPECT_EQ(error, "Не известное называние проекта 'лумекс'");
    EXPECT_EQ(p.GetProjectName(), "Лумекс");  // a wrong name does not close

    // A failed lookup by type resets the project to none with an empty name.
    EXPECT_EQ(p.OpenProject(CQorProjectSetting::ProjectType(7), CQorProjectSetting::puNone, error),
              0);
    EXPECT_EQ(error, "Неизвестный тип проекта (7)");
    EXPECT_EQ(p.GetProjectTypeId(), CQorProjectSetting::ptNone);
    EXPECT_TRUE(p.GetProjectName().IsEmpty());
}

}  // namespace
