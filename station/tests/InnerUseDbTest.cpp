// The station in the inner use mode against the test server: the operator types a login and
// password of the test's own into the log-in dialog, the demo scheme stored in the scheme tables
// loads, and start-up leaves neither a connection nor an open session behind, whatever happens,
// and shows no password anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QComboBox>

#include "CCreateDlg.h"
#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CMainFrame.h"
#include "CQuillet.h"
#include "CRecordset.h"
#include "CScheme.h"
#include "CSettingsDB.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "LoginDialogAnswer.h"
#include "OperatorLogin.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "StationText.h"
#include "StoredDemoScheme.h"
#include "UtilRegistry.h"

namespace InnerUseDbTest {
namespace {

constexpr char Key[] = "QorStationInnerUseDbTest";

namespace Demo = QorTest::Demo;
using StoredKey = QorTest::StoredDemoScheme::Key;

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
        stored = std::make_unique<QorTest::StoredDemoScheme>(db);
        CString stores;
        EXPECT_TRUE(stored->Store(&stores)) << stores.GetString();
        return !HasFailure();
    }
    void SetUp() override {}
    void TearDown() override {
        stored.reset();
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
    std::unique_ptr<QorTest::StoredDemoScheme> stored;
};

TEST_F(InnerUseDbTest, OperatorLogsInAndTheStoredSchemeLoadsOverAClosedSession) {
    if (!Start())
        return;
    // A second department of the test's own beside the demo's, so the list has a choice.
    using Stored = QorTest::StoredDemoScheme;
    const CString second = Stored::DepartmentKey(Stored::kRange - 1);
    SCHEME::CDepartment department;
    department.SetDepartmentCode(second);
    department.SetDepartmentName("Второй центр");
    department.SetRegionCode(stored->Moved(StoredKey::Region, Demo::OtherRegionCode));
    department.SetCuratorCode(stored->Moved(StoredKey::Curator, Demo::CuratorCode));
    CString error;
    ASSERT_TRUE(department.InsertDB(db, &error)) << error.GetString();
    const auto demo = Demo::MakeScheme(&error);
    ASSERT_TRUE(demo) << error.GetString();

    Platform::RecordingNotifier boxes;
    {
        QorTest::AnswerLoginDialog(true, user.login, user.password);
        CQuillet quillet;
        ASSERT_EQ(quillet.InitInstance(), TRUE);
        EXPECT_TRUE(quillet.GetMainFrame()->isVisible());
        EXPECT_EQ(quillet.GetSchemes().IsInnerUseMode(), 1);
        const SCHEME::CScheme& scheme = *quillet.GetSchemes().GetScheme();
        EXPECT_EQ(scheme.GetSchemeTypeCode(), 3);
        // Start-up keeps neither the client's connections nor the scheme's.
        EXPECT_EQ(user.Connections(), 0);

        // Every demo test type with its subjects, and each subject's answer forms bound to
        // their layouts.
        for (const auto& demoType : *demo->GetTestTypes()) {
            const auto testType = scheme.GetTestTypes()->GetByCode(
                stored->Moved(StoredKey::TestTypeCode, demoType->GetTestTypeCode()));
            ASSERT_TRUE(testType) << demoType->GetTestTypeName().GetString();
            EXPECT_EQ(testType->GetTestTypeName(), demoType->GetTestTypeName());
            ASSERT_EQ(testType->GetSubjects()->Size(), demoType->GetSubjects()->Size());
            for (const auto& demoSubject : *demoType->GetSubjects()) {
                const auto subject =
                    testType->GetSubjects()->GetByCode(demoSubject->GetSubjectCode());
                ASSERT_TRUE(subject) << demoSubject->GetSubjectName().GetString();
                EXPECT_EQ(subject->GetSubjectName(), demoSubject->GetSubjectName());
                EXPECT_EQ(subject->GetVariants()->Size(), demoSubject->GetVariants()->Size());
                ASSERT_EQ(subject->GetSheets()->Size(), demoSubject->GetSheets()->Size());
                for (const auto& demoSheet : *demoSubject->GetSheets()) {
                    const auto sheet = subject->GetSheets()->GetByCode(demoSheet->GetSheetCode());
                    ASSERT_TRUE(sheet && sheet->GetSheet())
                        << demoSheet->GetSheetName().GetString();
                    EXPECT_EQ(sheet->GetSheet()->GetFields()->Size(),
                              demoSheet->GetSheet()->GetFields()->Size());
                    EXPECT_EQ(sheet->GetSheet()->GetSheetName(),
                              demoSheet->GetSheet()->GetSheetName());
                }
            }
        }
        const auto mathematics =
            scheme.GetTestTypes()
                ->GetByCode(stored->Moved(StoredKey::TestTypeCode, Demo::UnifiedTestTypeCode))
                ->GetSubjects()
                ->GetByCode(Demo::MathematicsSubjectCode);
        EXPECT_EQ(mathematics->GetTasksConfig()->ExerciseCount(), 2u);

        const auto own =
            scheme.GetDepartments()->GetByCode(stored->DepartmentCode(Demo::DepartmentCode));
        ASSERT_TRUE(own);
        EXPECT_EQ(own->GetDepartmentName(), Demo::DepartmentName);
        EXPECT_EQ(own->GetRegionCode(), stored->Moved(StoredKey::Region, Demo::RegionCode));
        ASSERT_TRUE(scheme.GetDepartments()->GetByCode(second));

        // The new-package dialog lists every department of the loaded scheme, in its order,
        // with the preset one selected.
        CCreateDlg dialog(quillet.GetSchemes());
        dialog.m_strDepartmentCode = second;
        ASSERT_TRUE(dialog.OnInitDialog());
        auto* list = qobject_cast<QComboBox*>(dialog.GetDlgItem(CCreateDlg::IdDepartment));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), int(scheme.GetDepartments()->Size()));
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->itemData(i).value<quintptr>(),
                      reinterpret_cast<quintptr>(scheme.GetDepartments()->Get(i).get()))
                << i;
        EXPECT_TRUE(list->currentText().startsWith(Station::ToQt(second)));
        EXPECT_EQ(dialog.m_strDepartmentCode, second);
        dialog.reject();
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
}  // namespace InnerUseDbTest
