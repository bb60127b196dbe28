// An appeal's road through the station's dialogs on the fixture database: created in the
// creation dialog and stored as a host stores it (10), its sheets printed from the list through
// the appeals manager (11), a changed task entered and the input completed (12), then shown in
// the view dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "AppealDialogFixture.h"
#include "AppealsManagerDouble.h"
#include "CAppealAddTaskDlg.h"
#include "CAppealCreateDlg.h"
#include "CAppealInputDlg.h"
#include "CAppealMultiInputDlg.h"
#include "CAppealSelectDlg.h"
#include "CAppealTaskPage.h"
#include "CAppealViewDlg.h"
#include "CKorvaneSettings.h"
#include "CReportCtrl.h"
#include "EnvGuard.h"
#include "ModalRun.h"
#include "NextModal.h"
#include "Profile.h"
#include "StationSessions.h"
#include "TempDir.h"

namespace AppealRoadTest {
namespace {

using QorControl::GetWindowText;
namespace Scheme = AppealTest::AppealScheme;

/// Picks the entry whose text starts with `start` (or whose item data is `data`) and runs the
/// list's handler as the operator's choice does.
void Choose(QWidget* dialog, UINT id, const CString& start, long data = -1) {
    auto* combo = static_cast<QComboBox*>(QorControl::GetDlgItem(dialog, id));
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (data >= 0 ? combo->itemData(i).toLongLong() == data
                      : combo->itemText(i).startsWith(QorControl::ToQt(start)))
            index = i;
    ASSERT_GE(index, 0) << id << " has no entry " << start.GetString() << " " << data;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

/// The dialog's page of type T (the pages declare no meta-object, so findChild cannot tell).
template <class T>
T* FindPage(QWidget* dialog) {
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (auto* page = dynamic_cast<T*>(child))
            return page;
    return nullptr;
}

void Click(QWidget* dialog, UINT id) {
    static_cast<QPushButton*>(QorControl::GetDlgItem(dialog, id))->click();
}

class AppealRoad : public AppealDialogTest::AppealDb {
protected:
    void SetUp() override {
        AppealDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QorTest::StartStation(client, 1, 0);
    }
    void TearDown() override {
        if (db.IsOpen())
            QorTest::EndStation(db, client);
        AppealDb::TearDown();
    }
    long Condition(const CString& id) {
        return AppealTest::CountRows(
            db, "SELECT AppealCondition FROM dbo.ac_Appeals WHERE AppealID = ?",
            {CDatabaseParam(id)});
    }

    QorTest::TempDir folder{"appeal-road"};
    QorTest::RegistryDirGuard registry{folder.Path().string()};
    CQORClient client;
    CKorvaneSettings station;
};

TEST_F(AppealRoad, CreatedPrintedEnteredAndViewed) {
    const CString surname = "Путников";
    const auto result = results->AddResult(Scheme::LanguageExamID, surname);
    ASSERT_FALSE(result.humanTestId.IsEmpty());

    // Created: the profile leads the lists to the participant, whose one result is taken.
    Profile::WriteProfileString(CAppealCreateDlg::AppSection, CAppealCreateDlg::AreaIdentifier,
                                region->areas[1].id);
    Profile::WriteProfileString(CAppealCreateDlg::AppSection, CAppealCreateDlg::SchoolIdentifier,
                                region->areas[1].schools[0].id);
    Profile::WriteProfileString(CAppealCreateDlg::AppSection,
                                CAppealCreateDlg::ParticipantIdentifier, result.participantId);
    CAppeal created;
    CHumanTest test;
    {
        CAppealCreateDlg create;
        create.appeal = &created;
        create.humanTest = &test;
        create.scheme = &Scheme();
        create.regionArray = &Register();
        create.connection = connection.get();
        create.InitDialog();
        Choose(&create, CAppealCreateDlg::IdResult, "", -1);
        EXPECT_EQ(QorTest::RunModal(create, [&] { Click(&create, IDOK); }), IDOK);
    }
    ASSERT_EQ(created.GetHumanTestFK(), CGuid(result.humanTestId));
    ASSERT_EQ(created.GetConditionCode(), 10);
    // Stored as the host stores the record the dialog completed.
    const CString id = results->AddAppeal(result, created.GetAppealTypeCode(), 10);
    ASSERT_FALSE(id.IsEmpty());
    ASSERT_EQ(created.GetHumanTestOld(), CGuid(result.humanTestId));

    AppealsManagerTest::AppealsManagerDouble manager;
    CAppealMultiInputDlg list;
    list.SetScheme(&Scheme());
    list.SetRegionArray(&Register());
    list.SetConnectionDB(connection.get());
    list.SetSettings(&station);
    list.SetClient(&client);
    // The selection opens as the list starts: the fixture region and the participant's name.
    QorTest::OnNextModalOf<CAppealSelectDlg>([&](CAppealSelectDlg& select) {
        Choose(&select, CAppealSelectDlg::IdRegion, FormatWithInt("%d - ", region->withAreas));
        QorControl::SetWindowText(QorControl::GetDlgItem(&select, CAppealSelectDlg::IdSurname),
                                  surname);
        Click(&select, IDOK);
    });
    QorTest::RunModal(list, [&] {
        auto* rows = static_cast<CReportCtrl*>(list.GetDlgItem(CAppealMultiInputDlg::IdList));
        ASSERT_EQ(rows->GetItemCount(), 1);
        EXPECT_EQ(CGuid(rows->GetItemText(0, CAppealMultiInputDlg::ColId)), CGuid(id));

        // Printed: the manager prints every sheet.
        rows->SetCheck(0, TRUE);
        Click(&list, CAppealMultiInputDlg::IdPrintSheets);
        EXPECT_EQ(notifier.Boxes().back().text, "Печать бланков завершена.");
        EXPECT_EQ(Condition(id), 11);
        EXPECT_EQ(manager.Get().processing.size(), 1u);

        // Entered: a changed task through the task page, then the input completed.
        rows->SetSelectionMark(0);
        bool entered = false;
        QorTest::OnNextModalOf<CAppealInputDlg>([&](CAppealInputDlg& shown) {
            entered = true;
            CAppealInputDlg* input = &shown;
            auto* page = FindPage<CAppealTaskPage>(input);
            ASSERT_TRUE(page);
            QorTest::OnNextModalOf<CAppealAddTaskDlg>([](CAppealAddTaskDlg& task) {
                // The second detailed answer, which was not given, to its key.
                Choose(&task, CAppealAddTaskDlg::IdTaskType, "", 2);
                Choose(&task, CAppealAddTaskDlg::IdTaskNumber, "", 2);
                QorControl::SetWindowText(task.GetDlgItem(CAppealAddTaskDlg::IdNewValue), "1");
                Click(&task, IDOK);
            });
            Click(page, CAppealTaskPage::IdAdd);
            notifier.Answer(IDYES);
            Click(input, CAppealInputDlg::IdComplete);
            EXPECT_FALSE(input->isVisible());
        });
        Click(&list, CAppealMultiInputDlg::IdOpen);
        EXPECT_TRUE(entered);
        EXPECT_EQ(notifier.Boxes().back().text, "Ввод данных для апелляции завершен");
        EXPECT_EQ(Condition(id), 12);
        EXPECT_EQ(AppealTest::CountRows(db,
                                        "SELECT COUNT(*) FROM dbo.ac_AppealTasks WHERE AppealFK = "
                                        "CAST(? AS uuid) AND NewValue = '1'",
                                        {CDatabaseParam(id)}),
                  1);
        EXPECT_EQ(rows->GetItemText(0, CAppealMultiInputDlg::ColCondition),
                  AppealUtils::GetConditionString(created.GetAppealTypeCode(), 12));

        // Viewed: condition 12 opens the view dialog on the appeal with its changed task.
        ASSERT_EQ(Condition(id), 12);
        bool viewed = false;
        QorTest::OnNextModalOf<CAppealViewDlg>([&](CAppealViewDlg& shown) {
            viewed = true;
            CAppealViewDlg* view = &shown;
            EXPECT_EQ(CGuid(GetWindowText(view->GetDlgItem(CAppealViewDlg::IdId))), CGuid(id));
            auto* page = FindPage<CAppealTaskPage>(view);
            ASSERT_TRUE(page);
            auto* tasks = static_cast<CReportCtrl*>(page->GetDlgItem(CAppealTaskPage::IdList));
            ASSERT_EQ(tasks->GetItemCount(), 1);
            EXPECT_EQ(tasks->GetItemText(0, 2), "1");
        });
        Click(&list, CAppealMultiInputDlg::IdOpen);
        EXPECT_TRUE(viewed);
        Click(&list, IDCANCEL);
    });
    EXPECT_EQ(list.GetIsModified(), 1);
    std::vector<CString> boxes;
    for (const auto& box : notifier.Boxes())
        boxes.push_back(box.text);
    EXPECT_EQ(boxes, (std::vector<CString>{"Печать бланков завершена.",
                                           "Вы уверены, что хотите изменить апелляцию?",
                                           "Ввод данных для апелляции завершен"}));
}

}  // namespace
}  // namespace AppealRoadTest
