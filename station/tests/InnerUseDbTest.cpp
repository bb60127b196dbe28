// The station in the inner use mode against the test server: the operator types a login and
// password of the test's own into the log-in dialog, and start-up leaves neither a connection
// nor an open session behind, whatever happens, and shows no password anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CMainFrame.h"
#include "CQuillet.h"
#include "CScheme.h"
#include "CRecordset.h"
#include "CSettingsDB.h"
#include "DbTestServer.h"
#include "LoginDialogAnswer.h"
#include "OperatorLogin.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "UtilRegistry.h"

namespace {

constexpr char Key[] = "QorStationInnerUseDbTest";

class InnerUseDbTest : public DbFixture {
protected:
    /// The demo station in the inner use mode with the test server's connection settings, in
    /// the relocated copy, and an operator of the test's own; false in the program that only ran
    /// the copy or when the server is missing.
    bool Start() {
        QorTest::App();
        if (QorTest::RanWithStationSettings(dir, Key))
            return false;
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return false;
        EXPECT_TRUE(Registry::SetValue(
            HKEY_LOCAL_MACHINE,
            CString("SOFTWARE\\") + Key + "\\Global Settings\\Внутреннее использование", 3L));
        Profile::SetRegistryKey(Key);
        CSettingsDB settings;
        DbTest::FillSettings(settings);
        CString error;
        EXPECT_EQ(settings.SaveRegistry(&error), 1) << error.GetString();
        data = std::make_unique<QorTest::EnvGuard>("XDG_DATA_HOME", dir.File("data"));
        user.Create(db, "qor_station", 1000000000L + long(getpid()), "Оператор Станции");
        return !HasFailure();
    }
    void SetUp() override {}
    void TearDown() override {
        if (db.IsOpen())
            user.Drop();
    }

    /// Start-up with `password` typed into the log-in dialog; the texts of the boxes shown.
    std::vector<CString> StartStation(const CString& password, BOOL ready) {
        Platform::RecordingNotifier boxes;
        {
            QorTest::AnswerLoginDialog(true, user.login, password);
            CQuillet quillet;
            EXPECT_EQ(quillet.InitInstance(), ready);
        }
        std::vector<CString> texts;
        for (const auto& box : boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    /// Every byte the station's log files hold.
    std::string Logs() const {
        std::string bytes;
        const std::filesystem::path folder = dir.File("data");
        if (!std::filesystem::exists(folder))
            return bytes;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                bytes += QorTest::ReadBytes(entry.path().string());
        return bytes;
    }

    /// The operator's session rows: how many, and how many of them are closed.
    std::pair<long, long> Sessions() {
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(1000000000L + long(getpid()))});
        rs.Open(CRecordset::forwardOnly,
                "SELECT COUNT(*), COUNT(DisconnectTime) FROM rt_Sessions WHERE OperatorCode = ?",
                CRecordset::readOnly);
        CString all, closed;
        rs.GetFieldValue(short(0), all);
        rs.GetFieldValue(short(1), closed);
        rs.Close();
        return {atol(all), atol(closed)};
    }

    void ExpectNoPassword(const std::vector<CString>& boxes, const CString& password) {
        for (const CString& text : boxes)
            EXPECT_EQ(text.Find(password), -1) << text.GetString();
        EXPECT_EQ(Logs().find(password.GetString()), std::string::npos);
        EXPECT_EQ(Logs().find(user.password.GetString()), std::string::npos);
    }

    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    std::unique_ptr<QorTest::EnvGuard> data;
    QorTest::OperatorLogin user;
};

TEST_F(InnerUseDbTest, OperatorLogsInAndTheSchemeLoadsOverAClosedSession) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    {
        QorTest::AnswerLoginDialog(true, user.login, user.password);
        CQuillet quillet;
        ASSERT_EQ(quillet.InitInstance(), TRUE);
        EXPECT_TRUE(quillet.GetMainFrame()->isVisible());
        EXPECT_EQ(quillet.GetSchemes().IsInnerUseMode(), 1);
        EXPECT_EQ(quillet.GetSchemes().GetScheme()->GetSchemeTypeCode(), 3);
        // Start-up keeps neither the client's connections nor the scheme's.
        EXPECT_EQ(user.Connections(), 0);
    }
    const auto sessions = Sessions();
    EXPECT_EQ(sessions.first, 1);
    EXPECT_EQ(sessions.second, 1);
    std::vector<CString> texts;
    for (const auto& box : boxes.Boxes())
        texts.push_back(box.text);
    EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts[0].GetString());
    ExpectNoPassword(texts, user.password);
}

TEST_F(InnerUseDbTest, WrongPasswordEndsStartUpWithoutShowingIt) {
    if (!Start())
        return;
    const CString wrong = user.password + "x";
    const std::vector<CString> boxes = StartStation(wrong, FALSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Find("Ошибка авторизации:\r\n:Код [2]: "), 0) << boxes[0].GetString();
    ExpectNoPassword(boxes, wrong);
    EXPECT_EQ(user.Connections(), 0);
    EXPECT_EQ(Sessions().first, 0);
}

TEST_F(InnerUseDbTest, SchemeThatCannotLoadEndsStartUpAfterTheSessionCloses) {
    if (!Start())
        return;
    // The operator may log in but not read the departments, the last table of the load.
    ASSERT_TRUE(DbTest::Exec(db, "REVOKE SELECT ON sca_Departments FROM " + user.login));
    const std::vector<CString> boxes = StartStation(user.password, FALSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Find("Ошибка загрузки данных.\n"), 0) << boxes[0].GetString();
    ExpectNoPassword(boxes, user.password);
    EXPECT_EQ(user.Connections(), 0);
    const auto sessions = Sessions();
    EXPECT_EQ(sessions.first, 1);
    EXPECT_EQ(sessions.second, 1);
}

}  // namespace
