// The appeal station's settings: stored in the profile or under a registry root, defaults for
// empty folders, clearing and assignment, and the boxes of a project without options.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CKorvaneSettings.h"
#include "CObjectAppendix.h"
#include "CProjectOptions.h"
#include "CodePage.h"
#include "EnvGuard.h"
#include "KORVANESETTINGS.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "RelocatedCopy.h"
#include "TempDir.h"
#include "UtilRegistry.h"

namespace KorvaneSettingsTest {
namespace {

// Project options naming the key QorKorvane, which the registry path below uses as
// SOFTWARE\QorKorvane\KorvaneSettings\.
const char kOptions[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>QorKorvane"
    "</registry_key><version>1</version></options>\r\n";
const char kKeyPath[] = "SOFTWARE\\QorKorvane\\KorvaneSettings\\";

// TearDown also clears the CObjectAppendix default folder, because loading hands the view folder
// on to it and that would leak into later tests.
class KorvaneSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profileKey = Profile::GetRegistryKey();
        Profile::SetRegistryKey("QorTest");
    }
    void TearDown() override {
        Profile::SetRegistryKey(m_profileKey);
        CObjectAppendix::SetDefaultFolder(CString());
    }

    /// The settings read settings.xml beside the program (and create it when missing) once they
    /// have a registry root, so those tests run again in a copy of this program with its own file.
    bool RanInCopy(const std::string& options = kOptions) {
        // Callers return at once when this answers true and run the test body only when it answers
        // false.
        copyFolder.Write("settings.xml", options);
        return QorTest::RanInRelocatedCopy(copyFolder.Path(), {});
    }

    // Every field gets a distinct value, the user's credentials included, so tests can tell which
    // ones reach the store; ImageSheets has no trailing separator so that one added on saving
    // shows.
    CKorvaneSettings Filled(HKEY section) const {
        CKorvaneSettings s(section);
        s.SetNetworkServer("appeals.local");
        s.SetUserID(42);
        s.SetUserLogin("оператор-7");
        s.SetUserPassword("Пароль-станции");
        s.SetSqlLogin("sql-вход");
        s.SetSqlPassword("Пароль-базы");
        s.SetDesktopProjects(temp.Text("Проекты/"));
        s.SetImageSheets(temp.Text("Бланки"));
        s.SetPrintList(1);
        s.SetPrintAll(0);
        s.SetNotPrintR(1);
        s.SetAnotherSheetsC(1);
        s.SetPrintAddComplect(true);
        s.SetViewAppendix(temp.Text("Просмотр/"));
        return s;
    }

    /// Every byte of the registry store.
    std::string Store() const {
        // The bytes of every file in the redirected store are joined, so a search finds a text
        // whichever file holds it.
        std::string bytes;
        for (const auto& file : std::filesystem::directory_iterator(temp.Path() / "registry"))
            bytes += QorTest::ReadBytes(file.path());
        return bytes;
    }
    void ExpectNothingOfTheUserIn(const std::string& store) const {
        // The user's login and both passwords must never be written to the store; a found text is
        // named in the failure message.
        for (const char* text : {"оператор-7", "Пароль-станции", "sql-вход", "Пароль-базы"})
            EXPECT_EQ(store.find(text), std::string::npos) << CString(text).GetString();
    }

    // Compares only the fields a save stores; the user fields and PrintAddComplect are checked by
    // ExpectNoUser.
    static void ExpectStoredValues(const CKorvaneSettings& a, const CKorvaneSettings& b) {
        EXPECT_EQ(a.GetNetworkServer(), b.GetNetworkServer());
        EXPECT_EQ(a.GetDesktopProjects(), b.GetDesktopProjects());
        EXPECT_EQ(a.GetImageSheets(), b.GetImageSheets());
        EXPECT_EQ(a.GetPrintList(), b.GetPrintList());
        EXPECT_EQ(a.GetPrintAll(), b.GetPrintAll());
        EXPECT_EQ(a.GetNotPrintR(), b.GetNotPrintR());
        EXPECT_EQ(a.GetAnotherSheetsC(), b.GetAnotherSheetsC());
        EXPECT_EQ(a.GetViewAppendix(), b.GetViewAppendix());
    }
    // A loaded or fresh object has user ID 0, empty logins and passwords, and PrintAddComplect
    // false.
    static void ExpectNoUser(const CKorvaneSettings& s) {
        EXPECT_EQ(s.GetUserID(), 0);
        EXPECT_TRUE(s.GetUserLogin().IsEmpty());
        EXPECT_TRUE(s.GetUserPassword().IsEmpty());
        EXPECT_TRUE(s.GetSqlLogin().IsEmpty());
        EXPECT_TRUE(s.GetSqlPassword().IsEmpty());
        EXPECT_FALSE(s.GetPrintAddComplect());
    }

    QorTest::TempDir temp{"qor-korvane"};
    QorTest::TempDir copyFolder{"qor-korvane-copy"};
    QorTest::RegistryDirGuard registry{temp.File("registry")};
    QorTest::EnvGuard home{"HOME", temp.File("home")};
    QorTest::EnvGuard data{"XDG_DATA_HOME", temp.File("data")};
    // The cache folder fixes the fallback view folder, cache/ViewAppendix/, which tests expect
    // from DefaultFolder when no view folder was handed on.
    QorTest::EnvGuard cache{"XDG_CACHE_HOME", temp.File("cache")};
    Platform::RecordingNotifier notifier;
    CString error;

private:
    CString m_profileKey;
};

TEST_F(KorvaneSettingsTest, RoundTripThroughTheProfile) {
    // A null section selects the profile form of storage.
    CKorvaneSettings saved = Filled(nullptr);
    ASSERT_EQ(saved.SaveRegistry(&error), 1) << error.GetString();
    const char* section = "KorvaneSettings";
    EXPECT_EQ(Profile::GetProfileString(section, "NetworkServer"), "appeals.local");
    EXPECT_EQ(Profile::GetProfileString(section, "DesktopProjects"), temp.Text("Проекты/"));
    // The profile keeps both folders with a trailing separator.
    EXPECT_EQ(Profile::GetProfileString(section, "ImageSheets"), temp.Text("Бланки") + "\\");
    EXPECT_EQ(Profile::GetProfileInt(section, "PrintList", -1), 1u);
    EXPECT_EQ(Profile::GetProfileInt(section, "PrintAll", -1), 0u);
    EXPECT_EQ(Profile::GetProfileInt(section, "NotPrintR", -1), 1u);
    EXPECT_EQ(Profile::GetProfileInt(section, "AnotherSheetsC", -1), 1u);
    EXPECT_EQ(Profile::GetProfileString(section, "ViewAppendix"), temp.Text("Просмотр/"));
    ExpectNothingOfTheUserIn(Store());

    // The default folder is cleared first so the check after loading shows that loading itself set
    // it.
    CObjectAppendix::SetDefaultFolder(CString());
    CKorvaneSettings loaded;
    ASSERT_EQ(loaded.LoadRegistry(&error), 1);
    // The expected value takes the separator added on saving before every stored field is
    // compared.
    saved.SetImageSheets(temp.Text("Бланки") + "\\");
    ExpectStoredValues(loaded, saved);
    ExpectNoUser(loaded);
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"), temp.Text("Просмотр/"));

    // A profile written before the view folder was kept.
    ASSERT_TRUE(Profile::WriteProfileString(section, "ViewAppendix", nullptr));
    ASSERT_EQ(loaded.LoadRegistry(&error), 1);
    EXPECT_TRUE(loaded.GetViewAppendix().IsEmpty());
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"),
              temp.Text("cache/ViewAppendix/"));
    EXPECT_TRUE(error.IsEmpty()) << error.GetString();
    EXPECT_TRUE(notifier.Boxes().empty());
}

// Under a registry root the values are read back directly at kKeyPath plus the value name, without
// going through the settings class.
TEST_F(KorvaneSettingsTest, RoundTripThroughTheRegistry) {
    if (RanInCopy())
        return;
    CKorvaneSettings saved = Filled(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(saved.SaveRegistry(&error), 1) << error.GetString();
    const CString path = kKeyPath;
    CString text;
    int number = -1;
    // clang-format off
    const std::pair<const char*, CString> texts[] = {
        {"NetworkServer",   "appeals.local"},
        {"DesktopProjects", temp.Text("Проекты/")},
        {"ImageSheets",     temp.Text("Бланки")},
        {"ViewAppendix",    temp.Text("Просмотр/")},
    };
    const std::pair<const char*, int> numbers[] = {
        {"PrintList", 1}, {"PrintAll", 0}, {"NotPrintR", 1}, {"AnotherSheetsC", 1},
    };
    // clang-format on
    for (const auto& [name, value] : texts) {
        ASSERT_TRUE(Registry::GetValue(HKEY_LOCAL_MACHINE, path + name, text)) << name;
        EXPECT_EQ(text, value) << name;
    }
    for (const auto& [name, value] : numbers) {
        ASSERT_TRUE(Registry::GetValue(HKEY_LOCAL_MACHINE, path + name, number)) << name;
        EXPECT_EQ(number, value) << name;
    }
    ExpectNothingOfTheUserIn(Store());

    CObjectAppendix::SetDefaultFolder(CString());
    CKorvaneSettings loaded(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(loaded.LoadRegistry(&error), 1) << error.GetString();
    ExpectStoredValues(loaded, saved);
    ExpectNoUser(loaded);
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"), temp.Text("Просмотр/"));
    EXPECT_TRUE(notifier.Boxes().empty());

    // A store written before the view folder was kept loads with none.
    for (const auto& [name, value] : texts) {
        if (CString(name) != "ViewAppendix") {
            ASSERT_TRUE(Registry::SetValue(HKEY_CURRENT_USER, path + name, value));
        }
    }
    for (const auto& [name, value] : numbers) {
        ASSERT_TRUE(Registry::SetValue(HKEY_CURRENT_USER, path + name, value));
    }
    CKorvaneSettings older(HKEY_CURRENT_USER);
    older.SetViewAppendix("/old/view/");
    ASSERT_EQ(older.LoadRegistry(&error), 1) << error.GetString();
    EXPECT_TRUE(older.GetViewAppendix().IsEmpty());
    EXPECT_EQ(older.GetImageSheets(), temp.Text("Бланки"));
    EXPECT_TRUE(error.IsEmpty()) << error.GetString();
}

// ImageSheets is missing from the store, so loading returns 0 after NetworkServer and
// DesktopProjects; PrintList and ViewAppendix exist but are not read, and every later field keeps
// its preset value.
TEST_F(KorvaneSettingsTest, MissingImageSheetsStopsTheReadingAfterTheFirstTwo) {
    if (RanInCopy())
        return;
    const CString path = kKeyPath;
    ASSERT_TRUE(Registry::SetValue(HKEY_CURRENT_USER, path + "NetworkServer", CString("srv")));
    ASSERT_TRUE(Registry::SetValue(HKEY_CURRENT_USER, path + "DesktopProjects", CString("/p/")));
    ASSERT_TRUE(Registry::SetValue(HKEY_CURRENT_USER, path + "PrintList", 1));
    ASSERT_TRUE(Registry::SetValue(HKEY_CURRENT_USER, path + "ViewAppendix", CString("/v/")));
    CKorvaneSettings s(HKEY_CURRENT_USER);
    s.SetImageSheets("/old/images/");
    s.SetPrintList(0);
    s.SetPrintAll(1);
    s.SetNotPrintR(2);
    s.SetAnotherSheetsC(3);
    s.SetViewAppendix("/old/view/");
    // The earlier text shows that the failure message is put in front of what error held, not put
    // in its place.
    error = "earlier";
    EXPECT_EQ(s.LoadRegistry(&error), 0);
    EXPECT_EQ(error, CString("Ошибка в разделе ") + kKeyPath + " системного реестра.\nearlier");
    EXPECT_EQ(s.GetNetworkServer(), "srv");
    EXPECT_EQ(s.GetDesktopProjects(), "/p/");
    EXPECT_EQ(s.GetImageSheets(), "/old/images/");
    EXPECT_EQ(s.GetPrintList(), 0);
    EXPECT_EQ(s.GetPrintAll(), 1);
    EXPECT_EQ(s.GetNotPrintR(), 2);
    EXPECT_EQ(s.GetAnotherSheetsC(), 3);
    EXPECT_EQ(s.GetViewAppendix(), "/old/view/");
    // Nothing was corrected or created, and the view folder was not handed on.
    EXPECT_FALSE(std::filesystem::exists("/p"));
    EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"),
              temp.Text("cache/ViewAppendix/"));
}

/// Both forms answered 1 when nothing reached the store.
TEST_F(KorvaneSettingsTest, SaveFailureWasReportedAsSuccess) {
    if (RanInCopy())
        return;
    // A file named "blocked" stands where the store's folder would be, so no write can succeed;
    // both the profile and the registry form must return 0 and name their own path.
    temp.Write("blocked", "");
    QorTest::RegistryDirGuard blocked(temp.File("blocked/registry"));
    for (HKEY section : {HKEY(nullptr), HKEY_LOCAL_MACHINE}) {
        SCOPED_TRACE(section ? "registry" : "profile");
        CKorvaneSettings s = Filled(section);
        error.Empty();
        EXPECT_EQ(s.SaveRegistry(&error), 0);
        const CString path =
            section ? CString(kKeyPath) : Profile::GetSectionPath("KorvaneSettings");
        EXPECT_EQ(error, "Ошибка в разделе " + path + " системного реестра.\n");
        // A failed save does not hand on the view folder, so the default stays the cache one.
        EXPECT_EQ(CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\"),
                  temp.Text("cache/ViewAppendix/"));
    }
}

TEST_F(KorvaneSettingsTest, ClearKeepsTheSectionTheAdditionalSetAndTheViewFolder) {
    CKorvaneSettings s = Filled(HKEY_CURRENT_USER);
    // _Clear empties the stored folders and numbers but keeps the section, PrintAddComplect and
    // the view folder.
    s._Clear();
    EXPECT_EQ(s.GetSection(), HKEY_CURRENT_USER);
    EXPECT_TRUE(s.GetPrintAddComplect());
    EXPECT_EQ(s.GetViewAppendix(), temp.Text("Просмотр/"));
    EXPECT_TRUE(s.GetNetworkServer().IsEmpty());
    EXPECT_TRUE(s.GetDesktopProjects().IsEmpty());
    EXPECT_TRUE(s.GetImageSheets().IsEmpty());
    // The OR of the four numbers is 0 only when each one is 0.
    EXPECT_EQ(s.GetPrintList() | s.GetPrintAll() | s.GetNotPrintR() | s.GetAnotherSheetsC(), 0);
    // PrintAddComplect is reset so that ExpectNoUser can check the remaining user fields.
    s.SetPrintAddComplect(false);
    ExpectNoUser(s);

    // A default-built object has a null section, that is the profile form, and no desktop folder.
    const CKorvaneSettings fresh;
    EXPECT_EQ(fresh.GetSection(), nullptr);
    ExpectNoUser(fresh);
    EXPECT_TRUE(fresh.GetDesktopProjects().IsEmpty());
}

// Copy construction leaves empty folders empty and creates nothing, while assignment fills them
// with defaults under HOME and XDG_DATA_HOME and creates those folders.
TEST_F(KorvaneSettingsTest, AssignmentCorrectsTheTargetAndCreatesItsFolders) {
    const CKorvaneSettings empty(HKEY_CURRENT_USER);
    const CKorvaneSettings copy(empty);  // copies stay as they are
    EXPECT_TRUE(copy.GetDesktopProjects().IsEmpty());
    EXPECT_TRUE(copy.GetImageSheets().IsEmpty());
    // The guard only set HOME; the folder itself does not exist until the assignment below.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "home"));

    CKorvaneSettings target = Filled(nullptr);
    target = empty;
    // Assignment takes the source's section as well as its values.
    EXPECT_EQ(target.GetSection(), HKEY_CURRENT_USER);
    EXPECT_EQ(target.GetDesktopProjects(), temp.Text("home/"));
    EXPECT_EQ(target.GetImageSheets(), temp.Text("data/APPEAL/IMAGES/"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "home"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "data/APPEAL/IMAGES"));

    // Given folders are created with their parents; one that cannot be is kept as it is.
    temp.Write("file", "x");
    CKorvaneSettings given = Filled(nullptr);
    given.SetDesktopProjects(temp.Text("Проекты/2026/Весна"));
    given.SetImageSheets(temp.Text("file/Бланки/"));
    target = given;
    EXPECT_EQ(target.GetDesktopProjects(), temp.Text("Проекты/2026/Весна"));
    // The path is converted from code page 1251 to UTF-8 before asking the filesystem, and its
    // parents "Проекты" and "2026" had to be created too.
    EXPECT_TRUE(std::filesystem::is_directory(
        temp.Path() / CodePage::Cp1251ToUtf8(CString("Проекты/2026/Весна").str())));
    EXPECT_EQ(target.GetImageSheets(), temp.Text("file/Бланки/"));
    EXPECT_TRUE(notifier.Boxes().empty());
}

// One settings.xml for the copy, and whether loading the project options from it should fail.
struct OptionsCase {
    const char* name;
    const char* options;
    bool optionsFail;
};

// gtest prints a case by its name alone.
void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class KorvaneSettingsBoxesTest : public KorvaneSettingsTest,
                                 public ::testing::WithParamInterface<OptionsCase> {};

// With no usable registry key, both loading and saving show a warning box naming the method,
// preceded by the options error when the file itself failed, and still return 0.
TEST_P(KorvaneSettingsBoxesTest, ShownAndTheWorkGoesOn) {
    if (RanInCopy(GetParam().options))
        return;
    CString optionsError;
    // The options are loaded first so that their error text is known; the failed-file case expects
    // it as the first box.
    Options::CProjectOptions options(1, CString());
    EXPECT_EQ(options.Load(&optionsError), GetParam().optionsFail ? 0 : 1);
    for (const char* scope : {"CKorvaneSettings::LoadRegistry", "CKorvaneSettings::SaveRegistry"}) {
        SCOPED_TRACE(scope);
        // Only the boxes added by this call are compared, not those from earlier rounds.
        const size_t before = notifier.Boxes().size();
        CKorvaneSettings s(HKEY_CURRENT_USER);
        error.Empty();
        const int result =
            CString(scope).Find("Load") >= 0 ? s.LoadRegistry(&error) : s.SaveRegistry(&error);
        std::vector<CString> shown;
        for (size_t i = before; i < notifier.Boxes().size(); ++i)
            shown.push_back(notifier.Boxes()[i].text);
        std::vector<CString> expected;
        if (GetParam().optionsFail)
            expected.push_back(optionsError);
        expected.push_back(CString("Внимание! Настройки проекта не прочитаны!\n") + scope);
        EXPECT_EQ(shown, expected);
        // Without a key the path has an empty name in it, which the store refuses.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, "Ошибка в разделе SOFTWARE\\\\KorvaneSettings\\ системного реестра.\n");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Options, KorvaneSettingsBoxesTest,
    ::testing::Values(
        OptionsCase{"FailedFile", "<options><registry_key>QorKorvane</registry", true},
        OptionsCase{"EmptyKey",
                    "<options><registry_key></registry_key><version>1</version></options>",
                    false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

/// Places a value in raw storage, destroys it and gives the bytes its storage kept.
template <class T, class Fill>
std::string BytesLeftBy(Fill fill) {
    // Aligned local storage, so the object's bytes can still be read after its destructor ran.
    alignas(T) unsigned char storage[sizeof(T)];
    T* value = new (storage) T();
    fill(*value);
    value->~T();
    return std::string(reinterpret_cast<const char*>(storage), sizeof(storage));
}

TEST(KorvaneSettingsSecrets, PasswordsAreWipedWhenTheObjectGoes) {
    // Short passwords live inside the object itself, so their bytes can be looked at afterwards.
    const std::string settings = BytesLeftBy<CKorvaneSettings>([](CKorvaneSettings& s) {
        s.SetUserPassword("tajna-1");
        s.SetSqlPassword("tajna-2");
        s.SetUserLogin("login-1");
    });
    // "tajna-" matches both passwords, so one search covers the two.
    EXPECT_EQ(settings.find("tajna-"), std::string::npos);
    EXPECT_NE(settings.find("login-1"), std::string::npos);  // the check can see texts at all
    // The same check is made on the plain record.
    const std::string record = BytesLeftBy<KORVANESETTINGS>([](KORVANESETTINGS& s) {
        s.UserPassword = "tajna-1";
        s.SqlPassword = "tajna-2";
        s.UserLogin = "login-1";
    });
    EXPECT_EQ(record.find("tajna-"), std::string::npos);
    EXPECT_NE(record.find("login-1"), std::string::npos);
}

TEST(KorvaneSettingsRecord, NumbersStartAtZeroAndCopiesTakeEverything) {
    // A fresh record has zero numbers, PrintAddComplect false and an empty server.
    const KORVANESETTINGS fresh;
    EXPECT_EQ(fresh.UserID, 0);
    EXPECT_EQ(fresh.PrintList | fresh.PrintAll | fresh.NotPrintR, 0);
    EXPECT_FALSE(fresh.PrintAddComplect);
    EXPECT_TRUE(fresh.NetworkServer.IsEmpty());

    KORVANESETTINGS filled;
    filled.NetworkServer = "srv";
    filled.UserID = 5;
    filled.UserLogin = "u";
    filled.UserPassword = "p";
    filled.SqlLogin = "s";
    filled.SqlPassword = "q";
    filled.DesktopProjects = "/d/";
    filled.ImageSheets = "/i/";
    filled.PrintList = 1;
    filled.PrintAll = 2;
    filled.NotPrintR = 3;
    filled.PrintAddComplect = true;
    KORVANESETTINGS assigned;
    assigned = filled;
    // Both the copy-constructed and the assigned record must carry every field.
    for (const KORVANESETTINGS& copy : {KORVANESETTINGS(filled), assigned}) {
        EXPECT_EQ(copy.NetworkServer, "srv");
        EXPECT_EQ(copy.UserID, 5);
        // Joining the four texts checks each of them, in order, in one comparison: "u", "p", "s",
        // "q" give "upsq".
        EXPECT_EQ(copy.UserLogin + copy.UserPassword + copy.SqlLogin + copy.SqlPassword, "upsq");
        EXPECT_EQ(copy.DesktopProjects + copy.ImageSheets, "/d//i/");
        // The three numbers are packed as digits, so 1, 2 and 3 give 123 only when each one
        // arrived.
        EXPECT_EQ(copy.PrintList * 100 + copy.PrintAll * 10 + copy.NotPrintR, 123);
        EXPECT_TRUE(copy.PrintAddComplect);
    }
}

}  // namespace
}  // namespace KorvaneSettingsTest
