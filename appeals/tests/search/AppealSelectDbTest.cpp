// The appeal filter on the test server: what the operator types lower case finds the fixture
// appeal, and a surname holding an apostrophe, which the dialog refuses, is still found by the
// loader as a prefix of its own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include <memory>

#include "AppealFrame.h"
#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealSelectDlg.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "TypeText.h"

namespace AppealSelectDbTest {
namespace {

class AppealSelectDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        const auto result = results->AddResult(region->examId, "Д'Артаньян", "Шарль", "");
        ASSERT_FALSE(result.humanTestId.IsEmpty());
        appeal = results->AddAppeal(result, AppealUtils::AppealOnResult, 10);
        ASSERT_FALSE(appeal.IsEmpty());
        CString error;
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
    }
    void TearDown() override {
        results.reset();
        region.reset();
    }

    /// The identifiers of the appeals the filter loads.
    std::vector<CString> Load(const CAppealSelector& selector) {
        CAppealArray appeals;
        CString error;
        EXPECT_EQ(appeals.LoadAppealArray(selector, db, &error), 1) << error.GetString();
        std::vector<CString> ids;
        for (const auto& a : appeals)
            ids.push_back(a->GetAppealID().AsText());
        return ids;
    }

    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::AppealResults> results;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    CString appeal;
};

TEST_F(AppealSelectDb, ALowerCaseSurnameFindsTheFixtureAppeal) {
    CAppealSelectDlg dialog;
    dialog.scheme = scheme.get();
    dialog.regionArray = &results->Register();
    dialog.selector.SetRegionCode(region->withAreas);
    dialog.selector.SetAppealTypeMask(AppealFrame::WindowTypeMask(1));
    auto type = [&](const char* text) {
        QWidget* edit = dialog.GetDlgItem(CAppealSelectDlg::IdSurname);
        static_cast<QLineEdit*>(edit)->clear();
        edit->setFocus();
        QorTest::TypeText(edit, QorTest::ToQt(text));
        QTest::mouseClick(static_cast<QWidget*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
    };
    // The dialog keeps the apostrophe out; the operator types the letters before it.
    EXPECT_EQ(QorTest::RunModal(dialog, [&] { type("д'арт"); }), QorTest::LeftOpen);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Поле <Фамилия> должно состоять из алфавита '- а-яё'.");
    ASSERT_EQ(QorTest::RunModal(dialog, [&] { type("д"); }), IDOK);
    EXPECT_EQ(dialog.selector.GetRegionCode(), region->withAreas);
    EXPECT_EQ(Load(dialog.selector), std::vector<CString>{appeal});

    // A filter holding the apostrophe (bound, never spliced into the statement) finds it too.
    CAppealSelector selector = dialog.selector;
    selector.SetSurname("д'арт");
    EXPECT_EQ(Load(selector), std::vector<CString>{appeal});
    selector.SetSurname("д'%");
    EXPECT_TRUE(Load(selector).empty());
}

}  // namespace
}  // namespace AppealSelectDbTest
