// The station in the inner use mode: the operator's log-in through the log-in object, which
// ends start-up with the client's text when it does not log in, and the new-package dialog and
// document over a scheme of that mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "AuthoriserDouble.h"
#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CMainFrame.h"
#include "CQuillet.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "StationProfile.h"
#include "StationText.h"
#include "UtilRegistry.h"

namespace InnerUseTest {
namespace {

// Name of the registry key under SOFTWARE where Start writes the inner use value; the same name is
// also passed to RanWithStationSettings.
constexpr char Key[] = "QorStationInnerUseTest";

// The members' declaration order matters: registry is built from dir, so dir must come first. data
// must also outlive each start-up, because it holds XDG_DATA_HOME, the folder that Logs reads.
class InnerUseTest : public ::testing::Test {
protected:
    /// The demo station in the inner use mode, in the relocated copy; false in the program that
    /// only ran the copy.
    bool Start() {
        QorTest::App();
        // A true result makes Start return false, and the test body then returns without checking
        // anything.
        if (QorTest::RanWithStationSettings(dir, Key))
            return false;
        // Writes 3 to the "Внутреннее использование" value. InnerUseDocTest shows that this same
        // value makes IsInnerUseMode() report 1.
        EXPECT_TRUE(Registry::SetValue(
            HKEY_LOCAL_MACHINE,
            CString("SOFTWARE\\") + Key + "\\Global Settings\\Внутреннее использование", 3L));
        // Points XDG_DATA_HOME at dir's "data" folder so the station's logs land where Logs looks.
        // The guard is kept in a member until the fixture is destroyed.
        data = std::make_unique<QorTest::EnvGuard>("XDG_DATA_HOME", dir.File("data"));
        // Any failed expectation above, such as the registry write, makes Start return false and
        // stops the test.
        return !HasFailure();
    }

    /// Every byte the station's log files hold.
    std::string Logs() const {
        std::string bytes;
        const std::filesystem::path folder = dir.File("data");
        // A start-up that wrote no log leaves no folder; the result is then empty, so every find
        // on it misses.
        if (!std::filesystem::exists(folder))
            return bytes;
        // Gathers every regular file under the folder in iteration order, which is unspecified.
        // That is enough for the find checks the test makes.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                bytes += QorTest::ReadBytes(entry.path().string());
        return bytes;
    }

    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    std::unique_ptr<QorTest::EnvGuard> data;
};

// Each case uses its own authoriser double. Start-up must then return FALSE after showing exactly
// one stop-icon box with that case's text.
TEST_F(InnerUseTest, LogInThatFailsEndsStartUpWithTheClientsText) {
    if (!Start())
        return;
    enum class Answer { Cancel, ComFailure, Raise };
    // clang-format off
    const struct { Answer answer; const char* box; } cases[] = {
        {Answer::Cancel,     "Отменено пользователем!"},
        {Answer::ComFailure, "Ошибка авторизации:\r\n:Код [-2147220985]: сбой службы"},
        {Answer::Raise,      "сбой службы"},
    };
    // clang-format on
    for (const auto& c : cases) {
        QorTest::AuthoriserDouble authoriser;
        // Cancel answers "Cancelled" with true. ComFailure makes "Authorized" fail with
        // 0x80040207; read as a signed 32-bit code, that is 2147746311 − 4294967296 = −2147220985,
        // the number in the expected box. Raise throws, so the box shows only the exception's
        // text.
        if (c.answer == Answer::Cancel)
            authoriser.result->Returns("Cancelled", DISPATCH_PROPERTYGET, Variant(true));
        else if (c.answer == Answer::ComFailure)
            authoriser.result->Fails("Authorized", DISPATCH_PROPERTYGET,
                                     static_cast<SCODE>(0x80040207), "сбой службы");
        else
            authoriser.result->On("Authorized", DISPATCH_PROPERTYGET,
                                  [](const std::vector<Variant>&, Variant*, EXCEPINFO*) -> HRESULT {
                                      throw std::runtime_error("сбой службы");
                                  });
        // The returned registration is kept alive for the whole start-up in this iteration.
        const auto registration = authoriser.Register();
        // Created before CQuillet so that every box shown during InitInstance is recorded.
        Platform::RecordingNotifier boxes;
        {
            CQuillet quillet;
            EXPECT_EQ(quillet.InitInstance(), FALSE);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, c.box);
            EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
        }
        // Reading the recorded Login call after quillet is destroyed proves start-up made it, even
        // though the log-in then failed.
        const DispatchCall* login = authoriser.Call("Login");
        ASSERT_NE(login, nullptr);
        ASSERT_EQ(login->args.size(), 2u);
        EXPECT_EQ(login->args[0].GetI4(), 2);  // the log-in through the log-in object
        EXPECT_EQ(login->args[1].GetI4(), 1101);
    }
    // The version text appears in the logs even though every start-up ended with FALSE.
    EXPECT_NE(Logs().find("Quillet 2026 (ОЛК9) v.14.2.140.01"), std::string::npos);
}

/// The demo scheme file stands in for the operator's database, with a second department.
class FileSchemes : public CSchemeDF {
public:
    explicit FileSchemes(CString file) : m_file(std::move(file)) {}

protected:
    // Stops with the file loader's error when the file fails to load. Otherwise it appends
    // department "7702" after the file's own departments, giving the dialog test its two entries.
    BOOL LoadInnerUse(CString* err) override {
        if (!GetScheme()->LoadFile(m_file, 0, err))
            return FALSE;
        SCHEME::CDepartment source;
        source.SetDepartmentCode("7702");
        source.SetDepartmentName("Второй центр");
        source.SetRegionCode(QorTest::Demo::RegionCode);
        GetScheme()->GetDepartments()->Add(SCHEME::CDepartment::Create(source));
        return TRUE;
    }

private:
    CString m_file;
};

class InnerUseDocTest : public ::testing::Test {
protected:
    bool Start() {
        QorTest::App();
        if (QorTest::RanWithStationSettings(dir, StationTest::RegistryKey))
            return false;
        // Places the demo scheme file in dir; Start then reads it as "demo.scheme".
        StationTest::InstallScheme(dir);
        EXPECT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE,
                                       CString("SOFTWARE\\") + StationTest::RegistryKey +
                                           "\\Global Settings\\Внутреннее использование",
                                       3L));
        // Profile reads use this key from here on; TearDown sets it back to an empty CString so
        // later tests do not see it.
        Profile::SetRegistryKey(StationTest::RegistryKey);
        schemes = std::make_unique<FileSchemes>(dir.Text("demo.scheme"));
        CString error;
        // InitPointers runs only after LoadData has filled the scheme.
        EXPECT_TRUE(schemes->LoadData(&error)) << error.GetString();
        EXPECT_TRUE(schemes->InitPointers(&error)) << error.GetString();
        EXPECT_EQ(schemes->IsInnerUseMode(), 1);
        // context stores pointers to members of this fixture, so it is valid only while the
        // fixture lives.
        context.schemes = schemes.get();
        context.view = &view;
        context.list = &list;
        context.status = &status;
        return !HasFailure();
    }
    void TearDown() override { Profile::SetRegistryKey(CString()); }

    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    std::unique_ptr<FileSchemes> schemes;
    StationTest::FormViewRecorder view;
    StationTest::FormListRecorder list;
    StationTest::StatusRecorder status;
    DocumentContext context;
};

TEST_F(InnerUseDocTest, CreateDialogListsEveryDepartmentAndSelectsThePresetOne) {
    if (!Start())
        return;
    // The presets are tried in both orders, which shows that the selection follows
    // m_strDepartmentCode and not the position in the list.
    for (const char* preset : {"7702", "7701"}) {
        CCreateDlg dialog(*schemes);
        dialog.m_strDepartmentCode = preset;
        ASSERT_TRUE(dialog.OnInitDialog());
        auto* departments = qobject_cast<QComboBox*>(dialog.GetDlgItem(CCreateDlg::IdDepartment));
        ASSERT_NE(departments, nullptr);
        EXPECT_EQ(departments->count(), 2);
        EXPECT_TRUE(departments->currentText().startsWith(Station::ToQt(preset))) << preset;
        EXPECT_EQ(dialog.m_strDepartmentCode, preset);
    }
}

TEST_F(InnerUseDocTest, NewDocumentTakesItsDepartmentFromTheProfile) {
    if (!Start())
        return;
    // The code is written to the profile before the document is built, and the document already
    // reports it before OnNewDocument.
    StationProfile::Values codes;
    codes.departmentCode = "7702";
    StationProfile::WriteCodes(codes);
    StationTest::TestDoc doc(context);
    EXPECT_EQ(doc.GetDepartmentCode(), "7702");
    doc.fillDialog = StationTest::FillRussian;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPackage().GetHeader().DepartmentCode, "7702");
    // The title starts with the department code: its first four characters are "7702".
    EXPECT_EQ(doc.GetTitle().Left(4), "7702");
    doc.OnCloseDocument();
}

}  // namespace
}  // namespace InnerUseTest
