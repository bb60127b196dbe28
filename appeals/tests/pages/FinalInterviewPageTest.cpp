// The interview protocol page on interview results of the test server: the changed criteria
// shown in its boxes and fields, or the stored answers, and the sheet's marks.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "CAppealFinalInterviewTaskPage.h"
#include "PageFixture.h"

namespace FinalInterviewPageTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;

// Each test starts from a composition appeal on the interview exam.
class FinalInterviewPage : public PageTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        appeal = Appeal(AppealUtils::Composition, Scheme::InterviewExamID);
        ASSERT_TRUE(appeal);
    }

    // With showStoredAnswers set to 1, the page fills its controls from the result's stored
    // answers instead of the changed values.
    CAppealFinalInterviewTaskPage* Page(int showStoredAnswers = 0) {
        return host.Show(
            std::make_unique<CAppealFinalInterviewTaskPage>(scheme.get(), &results->Register(),
                                                            connection.get(), showStoredAnswers),
            CAppealFinalInterviewTaskPage::IDD, appeal);
    }
    // Builds the task as a plain APPEALTASK with a new id, assigns it into a CAppealTask and
    // appends it to the appeal's tasks, where the page reads the changes.
    void Change(long type, long number, const char* value) {
        APPEALTASK plain;
        plain.AppealTaskID = CGuid::New();
        plain.TaskTypeCode = type;
        plain.TaskNumber = number;
        plain.NewValue = value;
        _smart_ptr_t<CAppealTask> task(new CAppealTask());
        *task = plain;
        appeal->GetTasks()->Add(task);
    }
    static bool Checked(QWidget* page, UINT id) {
        return static_cast<QCheckBox*>(QorControl::GetDlgItem(page, id))->isChecked();
    }
    static CString Text(QWidget* page, UINT id) {
        return QorControl::GetWindowText(QorControl::GetDlgItem(page, id));
    }

    PageTest::Host host;
    CAppeal* appeal = nullptr;
};

TEST_F(FinalInterviewPage, ChangedCriteriaInTheirControls) {
    // Where opposite is nonzero, the value picks which box of a pair is checked. For type 3 number
    // 1, "2" checks 1095 and "0" checks 1129. Otherwise the value is shown as text.
    struct Case {
        long type, number;
        const char* value;
        UINT control;   // a box checked, or a field showing the value
        UINT opposite;  // the box left clear (0: a field)
    };
    // clang-format off
    const Case cases[] = {
        {3, 1,  "2", 1095, 1129},
        {3, 1,  "0", 1129, 1095},
        {3, 8,  "1", 1113, 1140},
        {3, 13, "0", 1211, 1212},
        {3, 4,  "3", 1231, 0},
        {3, 12, "1", 1236, 0},
        {2, 1,  "3", 1153, 0},
        {2, 5,  "2", 1225, 0},
        {1, 1,  "9", 1228, 0},
        {0, 1,  "1", 1078, 1079},
        {0, 1,  "0", 1079, 1078},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The tasks are cleared so that each page sees only one change, and each page is deleted
        // before the next is shown.
        appeal->GetTasks()->Clear();
        Change(c.type, c.number, c.value);
        CAppealFinalInterviewTaskPage* page = Page();
        if (c.opposite) {
            EXPECT_TRUE(Checked(page, c.control)) << c.type << "/" << c.number << " " << c.value;
            EXPECT_FALSE(Checked(page, c.opposite)) << c.type << "/" << c.number;
        } else {
            EXPECT_EQ(Text(page, c.control), c.value) << c.type << "/" << c.number;
        }
        delete page;
    }
}

TEST_F(FinalInterviewPage, NumbersOutsideTheProtocolAreIgnored) {
    // Number 6 of type 2, number 14 of type 3 and type 4 fall outside the protocol. No control
    // picks them up, yet the page still reports itself active.
    Change(2, 6, "3");
    Change(3, 14, "1");
    Change(4, 1, "1");
    CAppealFinalInterviewTaskPage* page = Page();
    for (UINT id : {1153u, 1217u, 1221u, 1223u, 1225u, 1228u})
        EXPECT_EQ(Text(page, id), "") << id;
    for (UINT id : {1095u, 1129u, 1212u, 1211u, 1078u, 1079u})
        EXPECT_FALSE(Checked(page, id)) << id;
    EXPECT_EQ(page->PageName(), "Измененные критерии");
    EXPECT_EQ(page->PageActive(), 1);
}

TEST_F(FinalInterviewPage, StoredAnswersWithTheFlag) {
    // The result holds the answers 1 of tasks and criteria, each "1".
    Change(3, 1, "0");
    Change(3, 2, "0");
    Change(2, 1, "3");
    Change(0, 1, "1");
    CAppealFinalInterviewTaskPage* page = Page(1);
    EXPECT_TRUE(Checked(page, 1095));
    EXPECT_FALSE(Checked(page, 1129));
    // Without a stored answer the value is empty: a criterion passes, the result fails.
    EXPECT_TRUE(Checked(page, 1131));
    EXPECT_EQ(Text(page, 1153), "1");
    EXPECT_TRUE(Checked(page, 1079));
    EXPECT_FALSE(Checked(page, 1078));
}

// Reserve 5 set to "1" marks the sheet as removed and leaves not-completed clear, even with
// reserve 6 set. Reserve 6 alone marks not completed, and empty or "0" marks set neither box.
TEST_F(FinalInterviewPage, SheetMarksRemovedBeforeNotCompleted) {
    struct Case {
        const char* reserve5;
        const char* reserve6;
        bool removed, notCompleted;
    };
    // clang-format off
    const Case cases[] = {
        {"1", "1", true,  false},
        {"0", "1", false, true},
        {"0", "0", false, false},
        {"",  "",  false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case makes its own result, sheet and appeal, and the appeal it loads replaces the
        // fixture's appeal for the page.
        const auto result = results->AddResult(Scheme::InterviewExamID, "Зайцев");
        ASSERT_FALSE(result.humanTestId.IsEmpty());
        ASSERT_TRUE(AddSheetR(result.humanTestId, c.reserve5, c.reserve6));
        ASSERT_FALSE(results->AddAppeal(result, AppealUtils::Composition, 11).IsEmpty());
        appeal = Load(result.humanTestId, AppealUtils::Composition);
        // The appeal must carry a sheet (the complect) for the marks to be read.
        ASSERT_TRUE(appeal && appeal->GetHumanTest()->GetComplect());
        CAppealFinalInterviewTaskPage* page = Page();
        EXPECT_EQ(Checked(page, 1081), c.removed) << c.reserve5 << c.reserve6;
        EXPECT_EQ(Checked(page, 1080), c.notCompleted) << c.reserve5 << c.reserve6;
        delete page;
    }
}

}  // namespace
}  // namespace FinalInterviewPageTest
