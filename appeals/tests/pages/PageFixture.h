#pragma once

// The pages' world on the test server: the fixture region with results and appeals on the
// appeal scheme's exams, loaded as a dialog loads them, and a host that keeps the stored-change
// flag, in which a page is created as its dialog creates it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "AppealFrame.h"
#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealDataPage.h"
#include "CConnectionDB.h"
#include "CReportCtrl.h"
#include "CSettingsDB.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "RecordingNotifier.h"
#include "TestApp.h"

namespace PageTest {

/// A dialog's stand-in: it holds one page and the stored-change flag.
class Host : public QDialog, public CStoredChangeFlag {
public:
    Host() { new QVBoxLayout(this); }
    template <class Page>
    Page* Show(std::unique_ptr<Page> made, UINT templateId, const CAppeal* appeal,
               long windowType = 1) {
        Page* page = made.release();
        page->SetWindowType(windowType);
        page->Create(templateId, this);
        layout()->addWidget(page);
        page->UpdatePage(appeal);
        return page;
    }
};

/// The report list `id` of a page.
inline CReportCtrl* List(const QWidget* page, UINT id) {
    return static_cast<CReportCtrl*>(QorControl::GetDlgItem(page, id));
}

/// The texts of one column of list `id`, row by row.
inline std::vector<CString> Column(const QWidget* page, UINT id, int column) {
    std::vector<CString> texts;
    for (int row = 0; row < List(page, id)->GetItemCount(); ++row)
        texts.push_back(List(page, id)->GetItemText(row, column));
    return texts;
}

/// Presses the dialog's OK button.
inline void ClickOk(const QWidget* dialog) {
    static_cast<QPushButton*>(QorControl::GetDlgItem(dialog, IDOK))->click();
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        QorTest::App();
        QOR_REQUIRE_TEST_DB();
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        CString error;
        ASSERT_TRUE(connection->Open(&error)) << error.GetString();
        region = std::make_unique<AppealTest::RegionFixture>(Db());
        ASSERT_TRUE(region->Build());
        scheme = AppealTest::AppealScheme::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        results = std::make_unique<AppealTest::AppealResults>(*region, Db());
        ASSERT_NE(results->Register().Size(), 0u);
    }
    void TearDown() override {
        // The region fixture leaves the complects to us.
        if (region)
            AppealTest::Exec(Db(), "DELETE FROM dbo.sht_Complects WHERE REGION = ?",
                             {CDatabaseParam(region->withAreas)});
        appeals.clear();
        results.reset();
        region.reset();
    }

    CDatabase& Db() { return connection->GetConnection(); }

    /// A new appeal of `appealType` on a new result of `examId`, loaded and initialised; null
    /// (with a failure) when that fails.
    CAppeal* Appeal(long appealType, long examId, long condition = 11) {
        const auto result = results->AddResult(examId, "Смирнова", "Анна", "Сергеевна");
        if (result.humanTestId.IsEmpty())
            return nullptr;
        const CString id = results->AddAppeal(result, appealType, condition);
        if (id.IsEmpty())
            return nullptr;
        return Load(result.humanTestId, appealType);
    }

    /// The appeals of `appealType` on the result, loaded afresh; the first of them.
    CAppeal* Load(const CString& humanTestId, long appealType) {
        CAppealArray loaded;
        CString error;
        if (!loaded.LoadAppealArray(CGuid(humanTestId), AppealUtils::ConvertToMask(appealType),
                                    Db(), &error) ||
            loaded.Size() == 0 || !loaded.InitAppealArray(*scheme, results->Register(), &error)) {
            ADD_FAILURE() << "the appeal does not load: " << error.GetString();
            return nullptr;
        }
        appeals.push_back(loaded.Get(0ul));
        return appeals.back().get();
    }

    /// A registration sheet of the result in a complect, with its reserves 5 and 6 (the
    /// columns Reserve06 and Reserve07: "Удалён" and "Не завершил").
    bool AddSheetR(const CString& humanTestId, const char* reserve5, const char* reserve6) {
        const CString sheet = CGuid::New().AsText();
        return AppealTest::Exec(Db(),
                                "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, HumanTestFK, "
                                "Reserve06, Reserve07) VALUES (?, ?, ?, ?, ?)",
                                {CDatabaseParam(sheet), CDatabaseParam(region->withAreas),
                                 CDatabaseParam(humanTestId), CDatabaseParam(reserve5),
                                 CDatabaseParam(reserve6)}) &&
               AppealTest::Exec(
                   Db(),
                   "INSERT INTO dbo.sht_Complects (REGION, ComplectID, HumanTestFK, "
                   "SheetFK_R) VALUES (?, ?, ?, ?)",
                   {CDatabaseParam(region->withAreas), CDatabaseParam(CGuid::New().AsText()),
                    CDatabaseParam(humanTestId), CDatabaseParam(sheet)});
    }

    /// The oral part's answer sheet (sheet D) of the result in a complect, of the oral subject.
    bool AddOralSheet(const CString& humanTestId, long testTypeCode, long subjectCode) {
        const CString sheet = CGuid::New().AsText();
        return AppealTest::Exec(Db(),
                                "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, HumanTestFK, "
                                "TestTypeCode, SubjectCode) VALUES (?, ?, ?, ?, ?)",
                                {CDatabaseParam(sheet), CDatabaseParam(region->withAreas),
                                 CDatabaseParam(humanTestId), CDatabaseParam(testTypeCode),
                                 CDatabaseParam(subjectCode)}) &&
               AppealTest::Exec(
                   Db(),
                   "INSERT INTO dbo.sht_Complects (REGION, ComplectID, HumanTestFK, "
                   "SheetFK_D) VALUES (?, ?, ?, ?)",
                   {CDatabaseParam(region->withAreas), CDatabaseParam(CGuid::New().AsText()),
                    CDatabaseParam(humanTestId), CDatabaseParam(sheet)});
    }

    long Count(const char* sql, const CString& id) {
        return AppealTest::CountRows(Db(), sql, {CDatabaseParam(id)});
    }

    /// First, so that the QApplication exists before any widget of the tests.
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    std::unique_ptr<AppealTest::RegionFixture> region;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    std::unique_ptr<AppealTest::AppealResults> results;
    std::vector<_smart_ptr_t<CAppeal>> appeals;
};

}  // namespace PageTest
