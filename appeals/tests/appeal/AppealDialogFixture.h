#pragma once

// What the tests of the appeal dialogs share: the fixture region with the appeal scheme stored,
// results and appeals on its exams, an appeal loaded as a host loads it, and small pages that
// count themselves.
#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <vector>

#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealDataPage.h"
#include "CConnectionDB.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "RecordingNotifier.h"
#include "TestApp.h"

namespace AppealDialogTest {

/// A page that counts its live copies and its refreshes; `active` is its PageActive answer.
class CountedPage : public CAppealDataPage {
public:
    CountedPage(const char* name, int active)
        : CAppealDataPage(nullptr, nullptr, nullptr, 1), m_name(name), m_active(active) {
        ++Live();
    }
    ~CountedPage() override { --Live(); }
    void UpdatePage(const CAppeal* shown) override {
        ++updates;
        CAppealDataPage::UpdatePage(shown);
    }
    int PageActive() override { return m_active; }
    CString PageName() override { return m_name; }

    static int& Live() {
        static int live = 0;
        return live;
    }
    int updates = 0;

private:
    CString m_name;
    int m_active;
};

/// The entries of a combo box as shown.
inline std::vector<CString> Entries(QWidget* combo) {
    std::vector<CString> texts;
    auto* box = static_cast<QComboBox*>(combo);
    for (int i = 0; i < box->count(); ++i)
        texts.push_back(QorControl::FromQt(box->itemText(i)));
    return texts;
}

/// The fixture region with the appeal scheme stored, and appeals loaded as a host loads them.
class AppealDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        appealScheme = std::make_unique<AppealTest::AppealSchemeFixture>(db);
        ASSERT_TRUE(appealScheme->Build());
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        CString error;
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
    }
    void TearDown() override {
        connection.reset();
        results.reset();
        appealScheme.reset();
        region.reset();
    }

    SCHEME::CScheme& Scheme() { return appealScheme->Scheme(); }
    RBD::CRegionArray& Register() { return results->Register(); }

    /// A new appeal of `type` in `condition` on a new result of `examId`, loaded and initialised.
    _smart_ptr_t<CAppeal> NewAppeal(long examId, long type, long condition,
                                    const CString& surname = "Иванов") {
        const AppealTest::AppealResults::Result result = results->AddResult(examId, surname);
        const CString id = results->AddAppeal(result, type, condition);
        return Load(result.humanTestId, id);
    }
    /// The appeal `id` of the human test, as the host loads it; empty when not found.
    _smart_ptr_t<CAppeal> Load(const CString& humanTestId, const CString& id) {
        CAppealArray appeals;
        CString error;
        EXPECT_EQ(appeals.LoadAppealArray(CGuid(humanTestId), 0xFF, db, &error), 1)
            << error.GetString();
        EXPECT_EQ(appeals.InitAppealArray(Scheme(), Register(), &error), 1) << error.GetString();
        for (const auto& appeal : appeals)
            if (appeal->GetAppealID() == CGuid(id))
                return appeal;
        ADD_FAILURE() << "appeal " << id.GetString() << " not loaded";
        return _smart_ptr_t<CAppeal>();
    }

    /// Another station moves the stored appeal to `condition` with `thread` as its comment,
    /// through its own copy of the appeal on its own connection.
    void MoveElsewhere(const CAppeal& appeal, long condition, const CString& thread) {
        const _smart_ptr_t<CAppeal> other =
            Load(appeal.GetHumanTestFK().AsText(), appeal.GetAppealID().AsText());
        ASSERT_TRUE(other);
        APPEALRESULT result;
        result.ResultCode = static_cast<int>(condition);
        result.Comment = thread;
        CString error;
        ASSERT_EQ(other->DoAction(result, db, &error), 1) << error.GetString();
    }
    /// Another station deletes the stored appeal.
    void DeleteElsewhere(const CAppeal& appeal) {
        ASSERT_TRUE(DbTest::Exec(db, "DELETE FROM dbo.ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                                 {CDatabaseParam(appeal.GetAppealID().AsText())}));
    }

    /// What an action refused for another station's change says.
    static constexpr const char* kChangedElsewhere =
        "Апелляция изменена или удалена другой станцией.";

    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::AppealSchemeFixture> appealScheme;
    std::unique_ptr<AppealTest::AppealResults> results;
    CSettingsDB settings;
    /// The dialogs' own connection: another session than `db`.
    std::unique_ptr<CConnectionDB> connection;
};

}  // namespace AppealDialogTest
